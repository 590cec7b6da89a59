// Sets one environment variable for the life of a test and puts back what was there.
#pragma once

#include <optional>
#include <string>

namespace kavrik::test {

class ScopedEnvironmentValue {
 public:
  ScopedEnvironmentValue(const char* name, const char* value);
  ~ScopedEnvironmentValue();
  ScopedEnvironmentValue(const ScopedEnvironmentValue&) = delete;
  ScopedEnvironmentValue& operator=(const ScopedEnvironmentValue&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;  // empty when the variable was unset
};

}  // namespace kavrik::test

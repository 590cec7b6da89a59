/*
 * Saves a variable's previous value or its absence, then restores or unsets it when the object is
 * destroyed.
 */
#include "tests/support/scoped_environment.h"

#include <cstdlib>

namespace kavrik::test {

ScopedEnvironmentValue::ScopedEnvironmentValue(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) previous_ = old;
  setenv(name, value, 1);
}

ScopedEnvironmentValue::~ScopedEnvironmentValue() {
  if (previous_)
    setenv(name_.c_str(), previous_->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

}  // namespace kavrik::test

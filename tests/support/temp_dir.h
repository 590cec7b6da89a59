// A fresh temporary directory that a test works in; removed with everything in it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kavrik::test {

class TempDir {
 public:
  // With enter set, the current directory moves there until the TempDir goes away.
  explicit TempDir(bool enter = true);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(std::string_view name) const { return (path_ / name).string(); }

  // Small helpers for fixtures made on the spot.
  void write(std::string_view name, std::string_view bytes) const;
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
  bool entered_;
};

}  // namespace kavrik::test

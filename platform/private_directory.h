// A directory of the program's own inside another, for what must not land there unchecked
// (an archive from a stranger is unpacked into one, and only what passes leaves it). Made
// with mode 0700 under a name that tells whose it is, and removed with everything in it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PrivateDirectory {
 public:
  // Makes "prefix.PID.XXXXXX" in the parent directory; made() tells whether it worked.
  PrivateDirectory(std::string_view parentDosPath, std::string_view prefix);
  ~PrivateDirectory();
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;

  bool made() const { return !path_.empty(); }
  // The host path of the directory, absolute.
  const std::string& path() const { return path_; }

  // Removes the directories of this prefix that a run killed before it could remove its own
  // left behind: those whose process is gone. A running program's directory stays.
  static void clearStale(std::string_view parentDosPath, std::string_view prefix);

 private:
  std::string path_;
};

// One entry of a directory as it stands, links not followed.
struct DirectoryEntry {
  std::string name;
  // A plain file with a single name: no link, device, pipe, directory or second hard link.
  bool plainFile = false;
};

// The entries of a host directory (without "." and ".."), sorted by name.
std::vector<DirectoryEntry> listDirectory(const std::string& hostDirectory);

}  // namespace platform

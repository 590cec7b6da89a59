// DOS file names on a Linux file system: "\" and "/" both separate, a drive prefix such as
// "C:" means the root, and every existing path component is found without regard to case
// (the exact name first, else the first case-insensitive match in sorted order).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The host path for a DOS-style path. Components that exist are resolved without regard
// to case; the first component that does not exist, and everything after it, keep the
// spelling given (so a new file gets the case the program gives it).
std::string hostPath(std::string_view dosPath);

// Joins a directory and a name with "/"; an empty directory gives the name alone, and a
// trailing separator of the directory is not doubled.
std::string joinPath(std::string_view directory, std::string_view name);

// The name part after the last separator.
std::string_view baseName(std::string_view path);

bool fileExists(std::string_view dosPath);  // a regular file
bool directoryExists(std::string_view dosPath);
// Creates the directory and those above it that are missing; true when it exists after.
bool createDirectories(std::string_view dosPath);
// Whether two host paths name one existing file: the same device and inode, however the
// paths are spelled (links, "..", other names of a hard link).
bool sameHostFile(const std::string& hostA, const std::string& hostB);
// 0 on success, else an errno value.
int removeFile(std::string_view dosPath);
int renameFile(std::string_view fromDosPath, std::string_view toDosPath);

struct FileInfo {
  std::string name;  // the name as it stands on disk
  std::uint64_t size = 0;
  // Local time of the last change.
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

std::optional<FileInfo> fileInfo(std::string_view dosPath);

// DOS wildcard match of one file name: the mask's name part and extension are matched
// separately against the name's (the extension being what follows the last dot), "*"
// matches any run and "?" one character or none at the end of a part; case is ignored.
// "*.*" matches every name and "*." names without an extension.
bool matchesMask(std::string_view mask, std::string_view name);

// The regular files of a directory that match a mask, sorted without regard to case.
std::vector<FileInfo> findFiles(std::string_view dosDirectory, std::string_view mask);

// Free bytes for an unprivileged user on the file system holding the path, in 64 bits.
std::uint64_t freeSpace(std::string_view dosPath);

}  // namespace platform

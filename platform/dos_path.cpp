#include "platform/dos_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/file_name.h"

namespace platform {

namespace {

char foldCase(char c);
bool equalFolded(std::string_view a, std::string_view b);
bool lessFolded(std::string_view a, std::string_view b);
bool isSeparator(char c) {
  return c == '/' || c == '\\';
}
bool hasDrivePrefix(std::string_view path);
bool pathExists(const std::string& path);
std::optional<std::string> findFolded(const std::string& directory, std::string_view name);
bool matchesPart(std::string_view mask, std::string_view part);
void splitAtLastDot(std::string_view name, std::string_view& part, std::string_view& extension);
FileInfo makeInfo(std::string name, const struct stat& status);

}  // namespace

std::string hostPath(std::string_view dosPath) {
  std::string result;
  if (hasDrivePrefix(dosPath)) {
    dosPath.remove_prefix(2);
    result = "/";
  } else if (!dosPath.empty() && isSeparator(dosPath.front())) {
    result = "/";
  }
  const bool trailingSeparator = !dosPath.empty() && isSeparator(dosPath.back());

  // Most lookups name a file exactly as it lies on disk, so the whole path is tried as
  // given first; only a miss pays for resolving component by component.
  std::string given = result;
  for (char c : dosPath) {
    const char slash = isSeparator(c) ? '/' : c;
    if (slash == '/' && !given.empty() && given.back() == '/') continue;
    given.push_back(slash);
  }
  if (given.empty() || pathExists(given)) return given;

  bool resolving = true;
  std::size_t start = 0;
  while (start < dosPath.size()) {
    std::size_t end = start;
    while (end < dosPath.size() && !isSeparator(dosPath[end])) ++end;
    const std::string_view component = dosPath.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;

    const std::string directory = result.empty() ? std::string(".") : result;
    if (!result.empty() && result.back() != '/') result.push_back('/');
    const std::size_t componentStart = result.size();
    result.append(component);
    if (!resolving || component == "." || component == "..") continue;
    if (pathExists(result)) continue;
    if (auto found = findFolded(directory, component)) {
      result.replace(componentStart, std::string::npos, *found);
    } else {
      // Nothing below a missing component can exist; the rest keeps its spelling.
      resolving = false;
    }
  }
  if (trailingSeparator && !result.empty() && result.back() != '/') result.push_back('/');
  return result;
}

std::string joinPath(std::string_view directory, std::string_view name) {
  std::string joined(directory);
  if (!joined.empty() && !isSeparator(joined.back())) joined.push_back('/');
  joined.append(name);
  return joined;
}

std::string_view baseName(std::string_view path) {
  if (hasDrivePrefix(path)) path.remove_prefix(2);
  std::size_t start = path.size();
  while (start > 0 && !isSeparator(path[start - 1])) --start;
  return path.substr(start);
}

bool fileExists(std::string_view dosPath) {
  struct stat status {};
  const std::string path = hostPath(dosPath);
  return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool directoryExists(std::string_view dosPath) {
  struct stat status {};
  const std::string path = hostPath(dosPath);
  return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool createDirectories(std::string_view dosPath) {
  std::error_code error;
  std::filesystem::create_directories(hostPath(dosPath), error);
  return directoryExists(dosPath);
}

bool sameHostFile(const std::string& hostA, const std::string& hostB) {
  struct stat a {};
  struct stat b {};
  return stat(hostA.c_str(), &a) == 0 && stat(hostB.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

int removeFile(std::string_view dosPath) {
  const std::string path = hostPath(dosPath);
  if (path.empty()) return ENOENT;
  return unlink(path.c_str()) == 0 ? 0 : errno;
}

int renameFile(std::string_view fromDosPath, std::string_view toDosPath) {
  const std::string from = hostPath(fromDosPath);
  std::string to = hostPath(toDosPath);
  if (from.empty() || to.empty()) return ENOENT;

  // A rename that only changes the case of a name finds the source itself as the
  // case-insensitive match of the target; the name given is meant then.
  struct stat fromStatus {
  }, toStatus{};
  if (stat(from.c_str(), &fromStatus) == 0 && stat(to.c_str(), &toStatus) == 0 &&
      fromStatus.st_dev == toStatus.st_dev && fromStatus.st_ino == toStatus.st_ino) {
    const std::string_view given = baseName(toDosPath);
    to.replace(to.size() - baseName(to).size(), std::string::npos, given);
  }
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::optional<FileInfo> fileInfo(std::string_view dosPath) {
  const std::string path = hostPath(dosPath);
  struct stat status {};
  if (path.empty() || stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  return makeInfo(std::string(baseName(path)), status);
}

// "*" alone stands for every file, as a user typing it expects (plain DOS would list
// only the names without an extension). Every other mask without a dot names files
// without an extension. A "*" matches any run of characters wherever it stands.
bool matchesMask(std::string_view mask, std::string_view name) {
  if (mask == "*") return true;
  std::string_view maskPart, maskExtension, namePart, nameExtension;
  splitAtLastDot(mask, maskPart, maskExtension);
  splitAtLastDot(name, namePart, nameExtension);
  return matchesPart(maskPart, namePart) && matchesPart(maskExtension, nameExtension);
}

std::vector<FileInfo> findFiles(std::string_view dosDirectory, std::string_view mask) {
  std::vector<FileInfo> found;
  const std::string directory = hostPath(dosDirectory);
  DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
  if (!listing) return found;
  const int directoryFd = dirfd(listing);
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !matchesMask(mask, name)) continue;
    struct stat status {};
    if (fstatat(directoryFd, entry->d_name, &status, 0) != 0 || !S_ISREG(status.st_mode)) continue;
    found.push_back(makeInfo(std::string(name), status));
  }
  closedir(listing);
  std::sort(found.begin(), found.end(), [](const FileInfo& a, const FileInfo& b) {
    if (lessFolded(a.name, b.name)) return true;
    if (lessFolded(b.name, a.name)) return false;
    return a.name < b.name;
  });
  return found;
}

std::uint64_t freeSpace(std::string_view dosPath) {
  const std::string path = hostPath(dosPath);
  struct statvfs info {};
  if (statvfs(path.empty() ? "." : path.c_str(), &info) != 0) return 0;
  return static_cast<std::uint64_t>(info.f_bavail) * static_cast<std::uint64_t>(info.f_frsize);
}

namespace {

char foldCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (foldCase(a[i]) != foldCase(b[i])) return false;
  }
  return true;
}

// Byte-wise order after folding, so the outcome does not depend on the locale.
bool lessFolded(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(foldCase(a[i]));
    const auto y = static_cast<unsigned char>(foldCase(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

bool hasDrivePrefix(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

bool pathExists(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

// The first entry of the directory, in folded-then-raw byte order, whose name equals the
// given one without regard to case.
std::optional<std::string> findFolded(const std::string& directory, std::string_view name) {
  DIR* listing = opendir(directory.c_str());
  if (!listing) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(listing)) {
    const std::string_view candidate = entry->d_name;
    if (!equalFolded(candidate, name)) continue;
    // All matches fold alike, so the raw bytes decide between them.
    if (!best || candidate < *best) best = std::string(candidate);
  }
  closedir(listing);
  return best;
}

// A DOS "?" may also match nothing, but only where the rest of the mask could match
// nothing as well: "A?.TXT" finds "A.TXT", while "A?B" does not find "AB".
bool matchesPart(std::string_view mask, std::string_view part) {
  std::size_t m = 0, p = 0;
  std::size_t starMask = std::string_view::npos, starPart = 0;
  while (p < part.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starPart = p;
    } else if (m < mask.size() && (mask[m] == '?' || foldCase(mask[m]) == foldCase(part[p]))) {
      ++m;
      ++p;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      p = ++starPart;
    } else {
      return false;
    }
  }
  while (m < mask.size() && (mask[m] == '*' || mask[m] == '?')) ++m;
  return m == mask.size();
}

void splitAtLastDot(std::string_view name, std::string_view& part, std::string_view& extension) {
  part = namePartOf(name);
  extension = extensionOf(name);
  if (!extension.empty()) extension.remove_prefix(1);
}

FileInfo makeInfo(std::string name, const struct stat& status) {
  FileInfo info;
  info.name = std::move(name);
  info.size = static_cast<std::uint64_t>(status.st_size);
  std::tm local{};
  const std::time_t when = status.st_mtime;
  if (localtime_r(&when, &local)) {
    info.year = local.tm_year + 1900;
    info.month = local.tm_mon + 1;
    info.day = local.tm_mday;
    info.hour = local.tm_hour;
    info.minute = local.tm_min;
    info.second = local.tm_sec;
  }
  return info;
}

}  // namespace

}  // namespace platform

/*
 * Makes a per-process directory "prefix.PID.XXXXXX" under a parent given as a DOS path, and
 * removes it with everything in it when the object goes. The parent is turned into an absolute,
 * normalized host path first, so path() is absolute. clearStale reads the process number back from
 * such names with ownerOf and removes only directories whose process no longer exists.
 * listDirectory judges entries without following links.
 */
#include "platform/private_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/dos_path.h"

namespace platform {

namespace {

std::string absoluteDirectory(std::string_view dosPath);
void removeTree(const std::string& path);
// The process number in "prefix.PID.XXXXXX", or 0 when the name is not of that form.
pid_t ownerOf(std::string_view name, std::string_view prefix);

}  // namespace

PrivateDirectory::PrivateDirectory(std::string_view parentDosPath, std::string_view prefix) {
  std::string pattern = joinPath(absoluteDirectory(parentDosPath), prefix);
  // With parent "/tmp", prefix "unz" and process 4321 this is "/tmp/unz.4321.XXXXXX", and mkdtemp
  // replaces the six X in place.
  pattern += "." + std::to_string(getpid()) + ".XXXXXX";
  // mkdtemp gives mode 0700 and never reuses an existing name.
  if (mkdtemp(pattern.data()) != nullptr) path_ = std::move(pattern);
}

PrivateDirectory::~PrivateDirectory() {
  // When mkdtemp failed, path_ stayed empty and nothing is removed.
  if (made()) removeTree(path_);
}

void PrivateDirectory::clearStale(std::string_view parentDosPath, std::string_view prefix) {
  const std::string parent = absoluteDirectory(parentDosPath);
  for (const DirectoryEntry& entry : listDirectory(parent)) {
    const pid_t owner = ownerOf(entry.name, prefix);
    if (owner <= 0) continue;
    // Signal 0 only tests that the process exists; EPERM means it exists under another user, and
    // only a missing process lets the directory go.
    if (kill(owner, 0) == 0 || errno == EPERM) continue;  // still running
    removeTree(joinPath(parent, entry.name));
  }
}

std::vector<DirectoryEntry> listDirectory(const std::string& hostDirectory) {
  std::vector<DirectoryEntry> entries;
  DIR* directory = opendir(hostDirectory.c_str());
  if (directory == nullptr) return entries;
  while (const dirent* found = readdir(directory)) {
    const std::string_view name(found->d_name);
    if (name == "." || name == "..") continue;
    struct stat status {};
    // Without following links a link is judged as the link itself; when fstatat fails the entry is
    // not a plain file.
    const bool known = fstatat(dirfd(directory), found->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0;
    entries.push_back(
        {std::string(name), known && S_ISREG(status.st_mode) && status.st_nlink == 1});
  }
  closedir(directory);
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return entries;
}

namespace {

std::string absoluteDirectory(std::string_view dosPath) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(hostPath(dosPath), error);
  // When no absolute path can be made, the unnormalized host path is used.
  return error ? hostPath(dosPath) : path.lexically_normal().string();
}

void removeTree(const std::string& path) {
  std::error_code error;
  // remove_all reports failure by returning the all-ones count.
  if (std::filesystem::remove_all(path, error) != static_cast<std::uintmax_t>(-1) && !error) {
    return;
  }
  // An archive may have made a directory we cannot enter or empty: open everything up
  // (only what lies inside our own directory, links not followed) and try again.
  std::error_code ignored;
  const auto openUp = [&ignored](const std::filesystem::path& directory) {
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  };
  openUp(path);
  error.clear();
  for (auto it = std::filesystem::recursive_directory_iterator(path, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // Permissions are added before the iterator's next increment descends into the directory, and
    // links are skipped so nothing outside the tree is changed.
    if (!it->is_symlink(ignored) && it->is_directory(ignored)) openUp(it->path());
  }
  std::filesystem::remove_all(path, ignored);
}

pid_t ownerOf(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() + 1 || name.substr(0, prefix.size()) != prefix ||
      name[prefix.size()] != '.') {
    return 0;
  }
  name.remove_prefix(prefix.size() + 1);
  const std::size_t dot = name.find('.');
  // The number must not be empty, and exactly six characters must follow its dot.
  if (dot == 0 || dot == std::string_view::npos || name.size() - dot - 1 != 6) return 0;
  pid_t owner = 0;
  for (const char c : name.substr(0, dot)) {
    // Checking before multiplying keeps owner at most 100000009, inside an int.
    if (c < '0' || c > '9' || owner > 10'000'000) return 0;
    owner = owner * 10 + (c - '0');
  }
  // A name such as "unz.0.Ab3xYz" gives 0, which clearStale skips.
  return owner;
}

}  // namespace

}  // namespace platform

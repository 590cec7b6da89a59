/*
 * Builds the list of data directories to search, with the user's XDG directory before the one
 * installed beside the program, and finds a file in the first directory that holds it.
 */
#include "platform/data_directories.h"

#include <filesystem>
#include <system_error>

#include "platform/dos_path.h"
#include "platform/host.h"
#include "platform/process.h"

namespace platform {

std::vector<std::string> dataDirectories(std::string_view programName) {
  std::vector<std::string> directories;
  // The base directory specification ignores a relative value.
  const std::string xdg = environmentValue("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') {
    directories.push_back(joinPath(xdg, programName));
  } else if (const std::string home = homeDirectory(); !home.empty()) {
    directories.push_back(joinPath(joinPath(home, ".local/share"), programName));
  }
  // Found from the program's own place, so an install under any prefix finds its data.
  if (const std::string program = executablePath(); !program.empty()) {
    // Two levels up from the executable: /opt/x/bin/tool gives /opt/x, so share/NAME sits beside
    // bin.
    const std::filesystem::path prefix = std::filesystem::path(program).parent_path().parent_path();
    directories.push_back((prefix / "share" / programName).string());
  }
  return directories;
}

std::string findInDirectories(std::string_view name, const std::vector<std::string>& directories) {
  for (const std::string& directory : directories) {
    std::string path = joinPath(directory, name);
    // fileExists resolves the name without regard to case and accepts only a regular file.
    if (fileExists(path)) return path;
  }
  return {};
}

std::string executablePath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // A host without /proc, or a failed read, gives an empty path, which dataDirectories skips.
  return error ? std::string() : self.string();
}

}  // namespace platform

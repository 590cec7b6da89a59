/*
 * Answers host questions for a Linux build: the host kind is always none, the kernel version comes
 * from uname, free memory from /proc/meminfo with a sysconf fallback, and the directories from the
 * environment, the password database and getcwd. The functions share no state and may be called in
 * any order.
 */
#include "platform/host.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/dos_path.h"

namespace platform {

namespace {

std::uint64_t memAvailable();

}  // namespace

HostKind detectHostKind() {
  return HostKind::HostNone;
}

SystemVersion systemVersion() {
  SystemVersion version;
  utsname names{};
  if (uname(&names) != 0) return version;
  // A release such as "6.8.0-generic" gives major 6 and minor 8; whatever sscanf cannot read keeps
  // its 0.
  std::sscanf(names.release, "%d.%d", &version.major, &version.minor);
  return version;
}

std::uint64_t availableMemory() {
  if (const std::uint64_t available = memAvailable(); available > 0) return available;
  // Used only when /proc gave 0: free pages times page size, so 1000 pages of 4096 bytes give
  // 4096000 bytes, without the cache the kernel could drop.
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

std::string homeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
  return {};
}

std::string currentDirectory() {
  std::vector<char> buffer(256);
  // getcwd fails with ERANGE while the buffer is too short; it grows 256, 512, 1024 and so on, and
  // any other error gives an empty string.
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

bool changeDirectory(const std::string& path) {
  const std::string target = hostPath(path);
  // An empty host path counts as failure, and chdir is not called.
  return !target.empty() && chdir(target.c_str()) == 0;
}

namespace {

// What the kernel counts as available, page cache that can be dropped included; 0 when
// /proc does not tell.
std::uint64_t memAvailable() {
  std::FILE* meminfo = std::fopen("/proc/meminfo", "re");
  if (!meminfo) return 0;
  std::uint64_t kibibytes = 0;
  char line[256];
  while (std::fgets(line, sizeof line, meminfo)) {
    unsigned long long value = 0;
    if (std::sscanf(line, "MemAvailable: %llu kB", &value) == 1) {
      kibibytes = value;
      break;
    }
  }
  std::fclose(meminfo);
  // The value is in kibibytes; 0 when no MemAvailable line was found.
  return kibibytes * 1024;
}

}  // namespace

}  // namespace platform

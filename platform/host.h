// Questions about the host: what runs below us, the system version, memory.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// No Windows or DESQview ever runs below a Linux program.
enum class HostKind {
  HostNone = 0,
  HostWindowsStandard = 1,
  HostWindowsEnhanced = 2,
  HostDesqview = 5
};

HostKind detectHostKind();

struct SystemVersion {
  int major = 0;
  int minor = 0;
};
SystemVersion systemVersion();  // the kernel's major.minor

// Memory the host can still give us, in bytes.
std::uint64_t availableMemory();

std::string homeDirectory();
std::string currentDirectory();
bool changeDirectory(const std::string& path);

}  // namespace platform

// Preparing the process, then the main menu.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/host.h"

namespace kavrik {

struct Kavrik;

enum class AllocationResult { Success = 0, NotEnoughMemory = 1, AllocationFailed = 2 };

// The whole run: start-up, then the main menu until the user leaves, after a session on
// the packet when one is named. Ends by throwing ProgramExit.
[[noreturn]] void runKavrik(Kavrik& k, std::string_view packet = {});

[[nodiscard]] AllocationResult allocateSessionBuffers(Kavrik& k);
void releaseSessionBuffers(Kavrik& k);

// Makes sure SHELL names the command interpreter that external commands run in; ends the
// program when none can be found.
void findInterpreter(Kavrik& k);

platform::HostKind detectHost();

// True when the user chose to abort because the disk is nearly full.
bool checkDiskSpace(Kavrik& k);
// The same for a known number of free bytes.
bool checkDiskSpace(Kavrik& k, std::uint64_t freeBytes);
void warnLowMemory(Kavrik& k);

// The download, upload and script directories of the live record, made where missing, so
// that a first session finds them.
void createWorkDirectories(const Kavrik& k);

// "Thank you for using Kavrik." at the cursor, and in the user's terminal after the end.
void sayFarewell(Kavrik& k);

}  // namespace kavrik

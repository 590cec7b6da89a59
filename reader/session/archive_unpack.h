// Unpacking an archive from a stranger without letting it replace the user's files: the
// configured unpacker runs in a private directory, and only plain files under names a packet
// may carry move on into the current directory. Used for downloaded packets and for old
// return and reply packets alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reader/ui/run_program.h"

namespace kavrik {

struct UiContext;

struct ArchiveUnpack {
  // Empty when the unpacker ran; else what tells the user why not (an exec error text).
  std::string error;
  // With an exec error: the program that could not be started, for the status line.
  std::string notStarted;
  // The entries of the archive left out, sorted by name.
  std::vector<std::string> refused;
};

// Runs the unpack call (its archive argument an absolute path) with the screen saved, in a
// new private directory, then moves what may come in into the current directory. padBase
// names the pad this archive becomes, whose index files it must not bring.
ArchiveUnpack unpackArchive(UiContext& k, ProgramCall call, std::string_view padBase);

// Whether an unpacked file of this name may take its place in the current directory.
bool mayComeFromPacket(std::string_view name, std::string_view padBase);

// Tells the user once which files were left out, with a key wait; nothing when none were.
void reportRefusedFiles(UiContext& k, const std::vector<std::string>& refused);

}  // namespace kavrik

// Unpacking a downloaded packet into the current directory: the archive kind is told by the
// packet's first bytes, never by its name, and the unpacker configured for that kind runs
// (through archive_unpack.h, so that the archive cannot replace the user's files). A packet
// that is no archive is a pad downloaded as plain text and is copied.
#pragma once

#include <string_view>

#include "reader/packets/archive_kind.h"

namespace kavrik {

struct Kavrik;

// The kind whose signature the first bytes of a file carry (letters without regard to case).
ArchiveKind archiveKindOf(std::string_view firstBytes);

// What unpackPacket tells the session chain and the analysis of old return packets.
enum class UnpackResult {
  Done = 0,
  Failed = 1,         // the packet could not be read or the unpacker failed
  PadNotCreated = 2,  // a plain-text pad could not be copied; the session goes on
};

// The step of the session chain that unpacks packetPath: only Failed stops the chain.
[[nodiscard]] UnpackResult unpackPacket(Kavrik& k, std::string_view packetPath);

// Copies a plain-text pad to padName in the current directory, DOS text mode both ways:
// Failed when the packet cannot be opened, PadNotCreated when the pad cannot be created or
// written.
[[nodiscard]] UnpackResult copyPlainPad(std::string_view packetPath, std::string_view padName);

// Whether two paths name one existing file (on this host, whatever their case).
bool sameFile(std::string_view a, std::string_view b);

}  // namespace kavrik

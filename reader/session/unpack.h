// Unpacking a downloaded packet into the current directory: the archive kind is told by the
// packet's first bytes, never by its name, and the unpacker configured for that kind runs
// (through archive_unpack.h, so that the archive cannot replace the user's files). A packet
// that is no archive is a pad downloaded as plain text and is copied.
#pragma once

#include <cstdint>
#include <string_view>

namespace kavrik {

struct Kavrik;

// The kinds in the order they are tested; the number is what archiveKind keeps.
enum class ArchiveKind : std::uint8_t { None = 0, Zip = 1, Arj = 2, Lzh = 3, Zoo = 4, Arc = 5 };

// The kind whose signature the first bytes of a file carry (letters without regard to case).
ArchiveKind archiveKindOf(std::string_view firstBytes);

// What unpackPacket tells the session chain and the analysis of old return packets.
inline constexpr int unpackDone = 0;
inline constexpr int unpackFailed = 1;
inline constexpr int unpackPadNotCreated = 2;

// The step of the session chain that unpacks packetPath: 1 failure; 0 and 2 go on.
int unpackPacket(Kavrik& k, std::string_view packetPath);

// Copies a plain-text pad to padName in the current directory, DOS text mode both ways:
// 0 copied, 1 the packet cannot be opened, 2 the pad cannot be created or written.
int copyPlainPad(std::string_view packetPath, std::string_view padName);

// Whether two paths name one existing file (on this host, whatever their case).
bool sameFile(std::string_view a, std::string_view b);

}  // namespace kavrik

// The state of the current session, shared by every step of the session chain.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kavrik {

// The most messages one pad index holds.
inline constexpr int maxMessages = 10000;
// Room of the offset table, set aside once at start-up.
inline constexpr int messageOffsetCapacity = 10240;

// One bit per message, 1 = read; bit (n % 8) of byte n / 8 for message n (0-based).
using ReadFlags = std::array<std::uint8_t, maxMessages / 8>;

struct SessionState {
  std::string padBase;      // upper case, no directory or extension
  std::string padFile;      // the pad of a GRAB or QWK session
  std::string omenId;       // the "xy" of the OMEN file names
  std::string omenPadFile;  // "NEWMSG" + omenId + ".TXT"
  bool isOmen = false;
  bool isQwk = false;
  std::uint8_t archiveKind = 0;  // what the unpacker found; 0 when nothing was unpacked
  std::int16_t messageCount = 0;
  std::vector<std::uint32_t> messageOffsets;  // sized messageOffsetCapacity at start-up
  ReadFlags readFlags{};
  bool allRead = false;
  std::string packetPath;  // empty for a continued session
};

}  // namespace kavrik

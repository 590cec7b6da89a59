// The state of the current session, shared by every step of the session chain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reader/packets/archive_kind.h"
#include "reader/pad/read_flags.h"

namespace kavrik {

struct SessionState {
  std::string padBase;      // upper case, no directory or extension
  std::string padFile;      // the pad of a GRAB or QWK session
  std::string omenId;       // the "xy" of the OMEN file names
  std::string omenPadFile;  // "NEWMSG" + omenId + ".TXT"
  bool isOmen = false;
  bool isQwk = false;
  ArchiveKind archiveKind = ArchiveKind::None;  // what the unpacker found
  int messageCount = 0;
  std::vector<std::uint32_t> messageOffsets;  // one per indexed message
  ReadFlags readFlags{};
  bool allRead = false;
  std::string packetPath;  // empty for a continued session
};

}  // namespace kavrik

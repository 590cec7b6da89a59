// What carries the replies back to the BBS. The session end calls these; each shows its own
// progress and failures.
#pragma once

#include <cstdint>
#include <string_view>

#include "reader/packets/archive_kind.h"

namespace kavrik {

struct Kavrik;

// The RETURNxy archive of an OMEN session (and of a GRAB session with omenFromGrab on).
void buildOmenReturn(Kavrik& k, std::string_view uploadDir, std::string_view padBase,
                     std::string_view omenId, ArchiveKind archiveKind, bool swapping);

// The PADBASE.REP reply packet of a QWK session.
void buildQwkReply(Kavrik& k, std::string_view uploadDir, std::string_view padBase,
                   std::string_view yourName, ArchiveKind archiveKind, bool swapping);

// The upload script of a GRAB session, compiled for the terminal program.
void buildGrabScript(Kavrik& k, std::string_view scriptDir, std::string_view padBase,
                     std::uint8_t terminalProgram, bool swapping);

}  // namespace kavrik

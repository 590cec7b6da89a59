// What carries the replies back to the BBS, and the restoring of a return packet that an
// earlier session built but never sent. The session end and the packet intake call these;
// each shows its own progress and failures.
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

// Turns an old return packet (the bare name of an uploadDir RETURNxy.* file) or reply packet
// (uploadDir PADBASE.REP) back into reply files and a reply index: 0 success, else failure.
int analyseOldReturn(Kavrik& k, std::string_view returnFile, std::string_view omenId,
                     std::string_view uploadDir);
int analyseOldReplyPacket(Kavrik& k, std::string_view padBase, std::string_view uploadDir);

}  // namespace kavrik

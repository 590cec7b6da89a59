// Choosing what a session reads, recognising its message system from the name, and the
// questions about what an earlier session left behind. The steps themselves are declared
// in session_steps.h; these are the name rules they follow.
#pragma once

#include <string>
#include <string_view>

namespace kavrik {

// A packet whose extension begins with ".QW" (.QWK, .QW1, ...) is a QWK packet.
bool isQwkPacketName(std::string_view name);

// A packet whose name begins with "OMEN" is an OMEN packet; omenId gets the "xy" between
// "OMEN" and the first ".". More than three characters there, or no "." at all, is TooLong.
enum class OmenName { NotOmen, Valid, TooLong };
OmenName omenIdOfPacket(std::string_view name, std::string& omenId);

// "PADBASE.N" with N all digits: a reply file of the pad (names compared without regard to
// case).
bool isReplyFileName(std::string_view name, std::string_view padBase);

}  // namespace kavrik

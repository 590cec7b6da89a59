// Choosing what a session reads, recognising its message system from the name, and the
// questions about what an earlier session left behind: the steps of the session chain that
// come before read mode, and the name rules they follow. Each step answers whether the chain
// goes on; false sends the user back to the main menu.
#pragma once

#include <string>
#include <string_view>

namespace kavrik {

struct Kavrik;

// What to read: a packet just downloaded, or a pad unpacked in an earlier session.
bool startNewSession(Kavrik& k);
// A new session on a packet already chosen, as if picked in that directory.
bool startNewSessionOn(Kavrik& k, std::string_view directory, std::string_view fileName);
bool continueSession(Kavrik& k);

// Unsent replies of an earlier session.
bool checkOldReplies(Kavrik& k, bool newSession);

// Opens the pad and reads or builds its index and read flags.
bool openPad(Kavrik& k);

// A packet whose extension begins with ".QW" (.QWK, .QW1, ...) is a QWK packet.
bool isQwkPacketName(std::string_view name);

// A packet whose name begins with "OMEN" is an OMEN packet; omenId gets the "xy" between
// "OMEN" and the first ".". More than three characters there, or no "." at all, is TooLong.
enum class OmenName { NotOmen, Valid, TooLong };
[[nodiscard]] OmenName omenIdOfPacket(std::string_view name, std::string& omenId);

// "PADBASE.N" with N all digits: a reply file of the pad (names compared without regard to
// case).
bool isReplyFileName(std::string_view name, std::string_view padBase);

}  // namespace kavrik

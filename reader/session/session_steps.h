// The steps of a session, in the order the main menu runs them. Each answers whether the
// chain goes on; false sends the user back to the main menu.
#pragma once

#include <string_view>

namespace kavrik {

struct Kavrik;

// What to read: a packet just downloaded, or a pad unpacked in an earlier session.
bool startNewSession(Kavrik& k);
bool continueSession(Kavrik& k);

// 1 failure; 0 and 2 go on.
int unpackPacket(Kavrik& k, std::string_view packetPath);

// Turns the unpacked QWK packet into the pad padFile.
void convertQwkPacket(Kavrik& k, std::string_view padFile);

// Unsent replies of an earlier session.
bool checkOldReplies(Kavrik& k, bool newSession);

// Opens the pad and reads or builds its index and read flags.
bool openPad(Kavrik& k);

// Read mode; true when no unread message is left.
bool runReadMode(Kavrik& k, std::string_view padFileName);

// Saves the read flags, builds the return packet, deletes files on request.
void endSession(Kavrik& k);

}  // namespace kavrik

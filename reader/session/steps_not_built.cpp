// The session steps that this version does not have yet. Each leaves the chain the way a
// user would least notice: nothing to read means straight back to the main menu.
#include "reader/session/session_steps.h"

namespace kavrik {

bool startNewSession(Kavrik& /*k*/) {
  return false;
}
bool continueSession(Kavrik& /*k*/) {
  return false;
}
int unpackPacket(Kavrik& /*k*/, std::string_view /*packetPath*/) {
  return 1;
}
bool checkOldReplies(Kavrik& /*k*/, bool /*newSession*/) {
  return false;
}
bool openPad(Kavrik& /*k*/) {
  return false;
}
bool runReadMode(Kavrik& /*k*/, std::string_view /*padFileName*/) {
  return false;
}
void endSession(Kavrik& /*k*/) {}

}  // namespace kavrik

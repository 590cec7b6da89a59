// The analysis of an old return or reply packet that this version does not have yet. It
// reports failure, so the user decides what happens to the old packet.
#include "reader/packets/return_packets.h"

namespace kavrik {

int analyseOldReturn(Kavrik& /*k*/, std::string_view /*returnFile*/, std::string_view /*omenId*/,
                     std::string_view /*uploadDir*/) {
  return 1;
}

int analyseOldReplyPacket(Kavrik& /*k*/, std::string_view /*padBase*/,
                          std::string_view /*uploadDir*/) {
  return 1;
}

}  // namespace kavrik

// The return-packet builders and the old-packet analysis that this version does not have
// yet. Building nothing keeps every reply file and the reply index on disk for a later
// version to pack; the analysis reports failure, so the user decides what happens to the
// old packet.
#include "reader/packets/return_packets.h"

namespace kavrik {

void buildOmenReturn(Kavrik& /*k*/, std::string_view /*uploadDir*/, std::string_view /*padBase*/,
                     std::string_view /*omenId*/, ArchiveKind /*archiveKind*/, bool /*swapping*/) {}

void buildQwkReply(Kavrik& /*k*/, std::string_view /*uploadDir*/, std::string_view /*padBase*/,
                   std::string_view /*yourName*/, ArchiveKind /*archiveKind*/, bool /*swapping*/) {}

void buildGrabScript(Kavrik& /*k*/, std::string_view /*scriptDir*/, std::string_view /*padBase*/,
                     std::uint8_t /*terminalProgram*/, bool /*swapping*/) {}

int analyseOldReturn(Kavrik& /*k*/, std::string_view /*returnFile*/, std::string_view /*omenId*/,
                     std::string_view /*uploadDir*/) {
  return 1;
}

int analyseOldReplyPacket(Kavrik& /*k*/, std::string_view /*padBase*/,
                          std::string_view /*uploadDir*/) {
  return 1;
}

}  // namespace kavrik

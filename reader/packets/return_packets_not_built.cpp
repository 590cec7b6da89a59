// The return-packet builders that this version does not have yet. Building nothing keeps
// every reply file and the reply index on disk for a later version to pack.
#include "reader/packets/return_packets.h"

namespace kavrik {

void buildOmenReturn(Kavrik& /*k*/, std::string_view /*uploadDir*/, std::string_view /*padBase*/,
                     std::string_view /*omenId*/, std::uint8_t /*archiveKind*/, bool /*swapping*/) {
}

void buildQwkReply(Kavrik& /*k*/, std::string_view /*uploadDir*/, std::string_view /*padBase*/,
                   std::string_view /*yourName*/, std::uint8_t /*archiveKind*/, bool /*swapping*/) {
}

void buildGrabScript(Kavrik& /*k*/, std::string_view /*scriptDir*/, std::string_view /*padBase*/,
                     std::uint8_t /*terminalProgram*/, bool /*swapping*/) {}

}  // namespace kavrik

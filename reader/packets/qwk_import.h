// The QWK import: right after unpacking, the binary packet (CONTROL.DAT, MESSAGES.DAT and
// one index file per conference) becomes a pad of the usual layout, and from then on the
// session is a pad session. CONTROL.DAT is kept as PADBASE.CTL for the reply packet.
#pragma once

#include <string_view>

#include "reader/packets/qwk_message.h"

namespace kavrik {

struct Kavrik;

enum class QwkImportResult {
  Converted = 0,
  // MESSAGES.DAT or the pad could not be opened, or a conference is missing from
  // CONTROL.DAT.
  PacketFailed = 1,
  // CONTROL.DAT could not be opened or the conference file could not be created.
  ControlFailed = 2,
};

// Converts the packet in the current directory into the pad padName. Failures have been
// shown to the user when it returns; what was converted before a failure stays in the pad.
[[nodiscard]] QwkImportResult convertQwk(Kavrik& k, std::string_view padName);

// The step of the session chain that turns the unpacked QWK packet into the pad padFile.
void convertQwkPacket(Kavrik& k, std::string_view padFile);

}  // namespace kavrik

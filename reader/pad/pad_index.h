// The message index of a pad: the offset table and read flags of the session, kept between
// sessions in PADBASE.IDX (with the pad stamp) and PADBASE.NDX (one summary per message).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kavrik {

struct Kavrik;
class PadReader;

// Step 5 of the session chain. True: messageOffsets, messageCount and the read flags are
// ready and every file is closed. False: a message was shown; back to the main menu.
bool openPadIndex(Kavrik& k);

// hours + minutes + month + day + (year - 1980) of the pad's last change; 0 when the file
// cannot be examined.
std::uint16_t padStamp(std::string_view padName);

// Whether PADBASE.IDX carries this stamp and, when indexOnDisk is set, PADBASE.NDX exists.
bool savedIndexFits(const Kavrik& k, std::uint16_t stamp);

// Reads PADBASE.IDX into the offset table and read flags. False when it cannot be opened,
// its offsets do not increase or do not fit.
bool readIndex(Kavrik& k);

// Writes PADBASE.IDX with the stamp and every flag 0.
bool saveIndex(Kavrik& k, std::uint16_t stamp);

// Writes PADBASE.IDX with the stamp and, with withFlags set, the read flags; a failure is
// shown ("Could not open %s for writing", or "Could not write to %s") and gives false.
bool writeIndexReporting(Kavrik& k, std::uint16_t stamp, bool withFlags);

enum class PadIdentity { Index, MainMenu };

// GRAB and QWK: looks for a first header line in the first 21 lines; without one asks what
// to do. On Index the pad (possibly replaced by the default pad) stands at its start.
PadIdentity identifyPad(Kavrik& k, PadReader& pad, std::string_view padName);

// Writes the default message over the file; false when it cannot be written.
bool createEmptyPad(Kavrik& k, std::string_view padName);

// Builds the offset table (and PADBASE.NDX when indexOnDisk is set) from the pad; the
// number of messages, or nullopt after a message was shown.
std::optional<int> buildIndex(Kavrik& k, std::string_view padName);

}  // namespace kavrik

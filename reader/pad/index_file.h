// PADBASE.IDX, the index and pointer file: the pad stamp, then one line per message with
// its read flag and offset. Written in binary mode, lines end with a single LF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_file.h"

namespace kavrik {

struct SessionState;

enum class IndexWrite { Written, NotCreated, NotWritten };

// Writes the stamp and the first messageCount entries of session as the new PADBASE.IDX;
// with withFlags clear every flag is written as 0. The old file, with the read flags of
// every earlier session, is replaced only by a complete new one.
IndexWrite writeIndexFile(const SessionState& session, std::uint16_t stamp, bool withFlags);

// The entry lines of an index file, after its stamp line, into the offset table and read
// flags of session, which grow to hold them. False when the offsets do not increase or do
// not fit 32 bits; the number of messages otherwise.
std::optional<int> readIndexEntries(platform::LineReader& lines, SessionState& session);

std::string indexFileName(const SessionState& session);    // PADBASE.IDX
std::string summaryFileName(const SessionState& session);  // PADBASE.NDX

}  // namespace kavrik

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

// Writes the stamp and the first messageCount entries of session into file (created at path
// for binary writing) and closes it; with withFlags clear every flag is written as 0. A file
// that could not be written completely is removed, so that a later session never trusts a
// truncated index.
bool writeIndexFile(platform::FilePtr file, std::string_view path, std::uint16_t stamp,
                    const SessionState& session, bool withFlags);

// The entry lines of an index file, after its stamp line, into the offset table and read
// flags of session (whose table must hold maxMessages entries). False when the offsets do
// not increase or do not fit 32 bits, or there are more than maxMessages entries; the
// number of messages otherwise.
std::optional<int> readIndexEntries(platform::LineReader& lines, SessionState& session);

std::string indexFileName(const SessionState& session);    // PADBASE.IDX
std::string summaryFileName(const SessionState& session);  // PADBASE.NDX

}  // namespace kavrik

// The summary file PADBASE.NDX: one record of 222 bytes per message, record n at byte
// n * 222, written by the index build and read by the lists and reply navigation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "reader/pad/message_header.h"

namespace kavrik {

inline constexpr std::size_t summaryRecordSize = 222;
using SummaryRecord = std::array<std::uint8_t, summaryRecordSize>;

// Each text field is NUL-terminated and filled with NULs to its width; longer texts are cut.
SummaryRecord makeSummaryRecord(const MessageHeader& header);
// The same record into out, every byte of it written: a writer builds it in its buffer.
void writeSummaryRecord(const MessageHeader& header,
                        std::span<std::uint8_t, summaryRecordSize> out);

// The texts of a record (each up to its first NUL, never past its width) and its
// has-replies byte. The fields the record does not hold stay empty.
MessageHeader readSummaryRecord(const SummaryRecord& record);

}  // namespace kavrik

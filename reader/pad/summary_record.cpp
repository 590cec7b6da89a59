#include "reader/pad/summary_record.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace kavrik {
namespace {

struct Field {
  std::size_t offset;
  std::size_t width;  // the area, its terminating NUL included
};

constexpr Field kConference{0, 80};
constexpr Field kSender{80, 31};
constexpr Field kReceiver{111, 31};
constexpr Field kSubject{142, 61};
constexpr Field kNumber{203, 9};
constexpr Field kReplyTo{212, 9};
constexpr std::size_t kHasReplies = 221;

void put(std::span<std::uint8_t, summaryRecordSize> record, Field field, std::string_view text) {
  const std::size_t n = std::min(text.size(), field.width - 1);
  std::copy_n(text.begin(), n, record.begin() + static_cast<std::ptrdiff_t>(field.offset));
}

std::string take(const SummaryRecord& record, Field field) {
  const auto begin = record.begin() + static_cast<std::ptrdiff_t>(field.offset);
  // A record from elsewhere may lack the NUL; the text then ends one short of the width.
  const auto end = std::find(begin, begin + static_cast<std::ptrdiff_t>(field.width - 1), 0);
  return std::string(begin, end);
}

}  // namespace

SummaryRecord makeSummaryRecord(const MessageHeader& header) {
  SummaryRecord record;
  writeSummaryRecord(header, record);
  return record;
}

void writeSummaryRecord(const MessageHeader& header,
                        std::span<std::uint8_t, summaryRecordSize> out) {
  // The buffer holds the record before; a fill of known size is a few stores.
  std::ranges::fill(out, 0);
  put(out, kConference, header.conference);
  put(out, kSender, header.sender);
  put(out, kReceiver, header.receiver);
  put(out, kSubject, header.subject);
  put(out, kNumber, header.number);
  put(out, kReplyTo, header.replyTo);
  out[kHasReplies] = header.hasReplies ? 1 : 0;
}

MessageHeader readSummaryRecord(const SummaryRecord& record) {
  MessageHeader header;
  header.conference = take(record, kConference);
  header.sender = take(record, kSender);
  header.receiver = take(record, kReceiver);
  header.subject = take(record, kSubject);
  header.number = take(record, kNumber);
  header.replyTo = take(record, kReplyTo);
  header.hasReplies = record[kHasReplies] != 0;
  return header;
}

}  // namespace kavrik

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

void put(SummaryRecord& record, Field field, std::string_view text) {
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
  SummaryRecord record{};
  put(record, kConference, header.conference);
  put(record, kSender, header.sender);
  put(record, kReceiver, header.receiver);
  put(record, kSubject, header.subject);
  put(record, kNumber, header.number);
  put(record, kReplyTo, header.replyTo);
  record[kHasReplies] = header.hasReplies ? 1 : 0;
  return record;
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

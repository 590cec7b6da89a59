// A PADBASE.NDX record of any 222 bytes: its texts stay inside their fields, and writing
// them back gives a record that reads the same.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "reader/pad/summary_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kavrik::SummaryRecord record{};
  std::copy_n(data, std::min(size, record.size()), record.begin());
  const kavrik::MessageHeader header = kavrik::readSummaryRecord(record);
  if (header.conference.size() > 79 || header.sender.size() > 30 || header.receiver.size() > 30 ||
      header.subject.size() > 60 || header.number.size() > 8 || header.replyTo.size() > 8) {
    std::abort();
  }
  if (kavrik::readSummaryRecord(kavrik::makeSummaryRecord(header)) != header) std::abort();
  return 0;
}

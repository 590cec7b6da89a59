#include "reader/pad/summary_writer.h"

#include <cstdint>
#include <span>

#include "reader/pad/summary_record.h"

namespace kavrik {
namespace {
// Whole records, about 256 KiB: the file grows by 222 bytes per message.
constexpr std::size_t kSummaryBuffer = 1180 * summaryRecordSize;
}  // namespace

bool SummaryWriter::create(std::string_view name) {
  file_ = std::make_unique<platform::BufferedReplacement>(name, kSummaryBuffer);
  if (!file_->isOpen()) {
    file_.reset();
    return false;
  }
  return true;
}

bool SummaryWriter::write(const MessageHeader& header) {
  // Records are built in place, in the writer's own buffer.
  auto* record = reinterpret_cast<std::uint8_t*>(file_->room(summaryRecordSize));
  writeSummaryRecord(header, std::span<std::uint8_t, summaryRecordSize>(record, summaryRecordSize));
  file_->commit(summaryRecordSize);
  return file_->ok();
}

bool SummaryWriter::finish() {
  const bool committed = file_->close();
  file_.reset();
  return committed;
}

}  // namespace kavrik

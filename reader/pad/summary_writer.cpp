#include "reader/pad/summary_writer.h"

#include <cstdio>
#include <span>
#include <utility>

#include "reader/pad/summary_record.h"

namespace kavrik {
namespace {
// Whole records, about 256 KiB: the file grows by 222 bytes per message.
constexpr std::size_t kSummaryBuffer = 1180 * summaryRecordSize;
}  // namespace

bool SummaryWriter::create(std::string_view name) {
  file_ = std::make_unique<platform::FileReplacement>(name);
  if (file_->file() == nullptr) {
    file_.reset();
    return false;
  }
  std::setvbuf(file_->file(), nullptr, _IONBF, 0);
  buffer_.resize(kSummaryBuffer);
  used_ = 0;
  return true;
}

bool SummaryWriter::write(const MessageHeader& header) {
  if (used_ == buffer_.size() && !flush()) return false;
  writeSummaryRecord(header, std::span<std::uint8_t, summaryRecordSize>(buffer_.data() + used_,
                                                                        summaryRecordSize));
  used_ += summaryRecordSize;
  return true;
}

bool SummaryWriter::finish() {
  const bool committed = flush() && file_->commit();
  file_.reset();
  return committed;
}

bool SummaryWriter::flush() {
  const std::size_t gathered = std::exchange(used_, 0);
  if (gathered == 0) return true;
  if (std::fwrite(buffer_.data(), 1, gathered, file_->file()) != gathered) return false;
  file_->wrote(gathered);
  return true;
}

}  // namespace kavrik

#include "reader/pad/summary_writer.h"

#include <cstdio>

#include "reader/pad/summary_record.h"

namespace kavrik {
namespace {
constexpr std::size_t kSummaryBuffer = 256 * 1024;
}  // namespace

bool SummaryWriter::create(std::string_view name) {
  file_ = std::make_unique<platform::FileReplacement>(name);
  if (file_->file() == nullptr) {
    file_.reset();
    return false;
  }
  // Whole records in large writes: the file grows by 222 bytes per message.
  file_->bufferWrites(kSummaryBuffer);
  return true;
}

bool SummaryWriter::write(const MessageHeader& header) {
  const SummaryRecord record = makeSummaryRecord(header);
  if (std::fwrite(record.data(), 1, record.size(), file_->file()) != record.size()) return false;
  file_->wrote(record.size());
  return true;
}

bool SummaryWriter::finish() {
  const bool committed = file_->commit();
  file_.reset();
  return committed;
}

}  // namespace kavrik

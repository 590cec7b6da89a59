// PADBASE.NDX as an index build writes it: one summary record per message, as the build
// goes. The file is written beside the old one: a partial summary file must never pass for
// the summary of an older, still valid index.
#pragma once

#include <memory>
#include <string_view>

#include "platform/buffered_replacement.h"
#include "reader/pad/message_header.h"

namespace kavrik {

class SummaryWriter {
 public:
  // False when the file cannot be created.
  bool create(std::string_view name);
  bool active() const { return file_ != nullptr; }
  // False when the record could not be written; the caller reports it once, at the end.
  bool write(const MessageHeader& header);
  // Puts the file in place; false when it did not reach the disk whole.
  bool finish();
  void discard() { file_.reset(); }

 private:
  std::unique_ptr<platform::BufferedReplacement> file_;
};

}  // namespace kavrik

// PADBASE.NDX as an index build writes it: one summary record per message, as the build
// goes. The file is written beside the old one: a partial summary file must never pass for
// the summary of an older, still valid index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/replace_file.h"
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
  // Writes the records gathered; false when they did not all go out.
  bool flush();

  std::unique_ptr<platform::FileReplacement> file_;
  // Records are built here in place and go out in large writes, without stdio's copy.
  std::vector<std::uint8_t> buffer_;
  std::size_t used_ = 0;
};

}  // namespace kavrik

#include "reader/packets/qwk_messages_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "reader/packets/qwk_message.h"

namespace kavrik {

namespace {
constexpr std::size_t kWindow = 64 * 1024;
}  // namespace

QwkMessagesFile::QwkMessagesFile(std::string_view name)
    : file_(platform::openFile(name, "rb")), window_(kWindow) {}

std::size_t QwkMessagesFile::readBlock(std::uint64_t offset, char* out) {
  const std::string_view bytes = block(offset);
  std::memcpy(out, bytes.data(), bytes.size());
  return bytes.size();
}

std::string_view QwkMessagesFile::block(std::uint64_t offset) {
  const bool inWindow =
      offset >= windowStart_ && offset - windowStart_ < windowLength_ &&
      (windowLength_ - (offset - windowStart_) >= qwkBlockSize || windowLength_ < window_.size());
  if (!inWindow) {
    windowStart_ = offset;
    windowLength_ = 0;
    if (!file_ || fseeko(file_.get(), static_cast<off_t>(offset), SEEK_SET) != 0) return {};
    windowLength_ = std::fread(window_.data(), 1, window_.size(), file_.get());
  }
  const std::size_t at = std::min(static_cast<std::size_t>(offset - windowStart_), windowLength_);
  return {window_.data() + at, std::min(qwkBlockSize, windowLength_ - at)};
}

}  // namespace kavrik

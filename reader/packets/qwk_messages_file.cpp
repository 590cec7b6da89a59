#include "reader/packets/qwk_messages_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "reader/packets/qwk_message.h"

namespace kavrik {

namespace {
constexpr std::size_t kWindow = 256 * 1024;
}  // namespace

QwkMessagesFile::QwkMessagesFile(std::string_view name)
    : file_(platform::openFile(name, "rb")), window_(kWindow) {
  // The window is the only buffer needed: reads go straight into it.
  if (file_) std::setvbuf(file_.get(), nullptr, _IONBF, 0);
}

std::size_t QwkMessagesFile::readBlock(std::uint64_t offset, char* out) {
  const std::string_view bytes = block(offset);
  std::memcpy(out, bytes.data(), bytes.size());
  return bytes.size();
}

std::string_view QwkMessagesFile::block(std::uint64_t offset) {
  // A window shorter than its room ends where the file ends.
  const bool inWindow =
      offset >= windowStart_ && offset - windowStart_ < windowLength_ &&
      (windowLength_ - (offset - windowStart_) >= qwkBlockSize || windowLength_ < window_.size());
  if (!inWindow) fill(offset);
  const std::size_t at = std::min(static_cast<std::size_t>(offset - windowStart_), windowLength_);
  return {window_.data() + at, std::min(qwkBlockSize, windowLength_ - at)};
}

// Moves the window so that it holds the block at offset, starting at the held blocks when
// they fit; what the old window already holds of it is kept rather than read again.
void QwkMessagesFile::fill(std::uint64_t offset) {
  std::uint64_t start = offset;
  if (held_ <= offset && offset - held_ <= window_.size() - qwkBlockSize) start = held_;
  const std::uint64_t windowEnd = windowStart_ + windowLength_;
  std::size_t kept = 0;
  if (start >= windowStart_ && start < windowEnd) {
    kept = static_cast<std::size_t>(windowEnd - start);
    std::memmove(window_.data(), window_.data() + (start - windowStart_), kept);
  }
  windowStart_ = start;
  windowLength_ = kept;
  const std::uint64_t readFrom = start + kept;
  if (!file_) return;
  if (readFrom != filePosition_) {
    if (fseeko(file_.get(), static_cast<off_t>(readFrom), SEEK_SET) != 0) {
      filePosition_ = UINT64_MAX;
      return;
    }
    filePosition_ = readFrom;
  }
  const std::size_t got = std::fread(window_.data() + kept, 1, window_.size() - kept, file_.get());
  windowLength_ += got;
  filePosition_ += got;
}

}  // namespace kavrik

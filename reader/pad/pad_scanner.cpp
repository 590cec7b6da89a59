#include "reader/pad/pad_scanner.h"

#include <cstring>

namespace kavrik {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

PadScanner::PadScanner(std::FILE* file) : file_(file), buffer_(kBufferSize) {
  // The scanner's buffer is the only one needed: reads go straight into it.
  if (file_) std::setvbuf(file_, nullptr, _IONBF, 0);
  const long start = file_ ? std::ftell(file_) : -1;
  bufferStart_ = start > 0 ? static_cast<std::uint64_t>(start) : 0;
}

void PadScanner::keepAhead(std::size_t bytes) {
  if (length_ - position_ < bytes && !ended_) refill();
}

bool PadScanner::next(std::string_view& piece, std::size_t maxBytes) {
  keepAhead(maxBytes);
  const std::size_t available = length_ - position_;
  if (available == 0 || maxBytes == 0) return false;
  const char* const data = buffer_.data() + position_;
  const std::size_t take = available < maxBytes ? available : maxBytes;
  const auto* newline = static_cast<const char*>(std::memchr(data, '\n', take));
  const std::size_t length = newline ? static_cast<std::size_t>(newline - data) + 1 : take;
  piece = std::string_view(data, length);
  position_ += length;
  return true;
}

void PadScanner::skip(int count, std::size_t maxBytes) {
  std::string_view piece;
  for (int i = 0; i < count && next(piece, maxBytes); ++i) {
  }
}

void PadScanner::rewind(std::uint64_t offset) {
  if (offset >= bufferStart_ && offset <= bufferStart_ + length_) {
    position_ = static_cast<std::size_t>(offset - bufferStart_);
  }
}

// Moves what is left unread to the front of the buffer and fills the rest.
void PadScanner::refill() {
  const std::size_t kept = length_ - position_;
  if (kept > 0 && position_ > 0) std::memmove(buffer_.data(), buffer_.data() + position_, kept);
  bufferStart_ += position_;
  position_ = 0;
  length_ = kept;
  if (!file_) {
    ended_ = true;
    return;
  }
  while (length_ < buffer_.size() && !ended_) {
    const std::size_t got =
        std::fread(buffer_.data() + length_, 1, buffer_.size() - length_, file_);
    length_ += got;
    if (got == 0) ended_ = true;
  }
}

}  // namespace kavrik

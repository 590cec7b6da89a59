/*
 * Gathers bytes in buffer_ and passes them to the FileReplacement's stdio file in buffer-sized
 * writes. flush adds every byte to flushed_, even after a failed write, so written() keeps giving
 * offsets; close commits the replacement only while ok_ holds.
 */
#include "platform/buffered_replacement.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

BufferedReplacement::BufferedReplacement(std::string_view dosPath, std::size_t bufferBytes)
    : replacement_(dosPath), buffer_(bufferBytes) {
  // The writer buffers; a second buffer in stdio would only copy everything once more.
  if (isOpen()) std::setvbuf(replacement_.file(), nullptr, _IONBF, 0);
}

void BufferedReplacement::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t piece = std::min(bytes.size(), buffer_.size());
    // Pieces are no larger than the buffer, because room can offer no more than that.
    std::memcpy(room(piece), bytes.data(), piece);
    commit(piece);
    bytes.remove_prefix(piece);
  }
}

char* BufferedReplacement::room(std::size_t bytes) {
  if (buffer_.size() - used_ < bytes) flush();
  return buffer_.data() + used_;
}

bool BufferedReplacement::close() {
  flush();
  ok_ = ok_ && replacement_.commit();
  return ok_;
}

void BufferedReplacement::flush() {
  if (used_ > 0 && ok_ && isOpen()) {
    ok_ = std::fwrite(buffer_.data(), 1, used_, replacement_.file()) == used_;
    replacement_.wrote(used_);
  }
  flushed_ += used_;
  used_ = 0;
}

}  // namespace platform

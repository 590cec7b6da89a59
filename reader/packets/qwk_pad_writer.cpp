#include "reader/packets/qwk_pad_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kavrik {

namespace {
// Few and large writes: the system's work per write outweighs copying on this scale.
constexpr std::size_t kBuffer = 256 * 1024;
}  // namespace

std::size_t withCrLf(std::string_view text, char* out, char lineEnd) {
  std::size_t length = 0;
  while (!text.empty()) {
    const std::size_t newline = std::min(text.find(lineEnd), text.size());
    std::memcpy(out + length, text.data(), newline);
    length += newline;
    if (newline == text.size()) break;
    out[length++] = '\r';
    out[length++] = '\n';
    text.remove_prefix(newline + 1);
  }
  return length;
}

QwkPadWriter::QwkPadWriter(std::string_view padName) : replacement_(padName), buffer_(kBuffer) {
  // The writer buffers; a second buffer in stdio would only copy everything once more.
  if (isOpen()) std::setvbuf(replacement_.file(), nullptr, _IONBF, 0);
}

void QwkPadWriter::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t piece = std::min(bytes.size(), largestRoom);
    std::memcpy(room(piece), bytes.data(), piece);
    commit(piece);
    bytes.remove_prefix(piece);
  }
}

char* QwkPadWriter::room(std::size_t bytes) {
  if (buffer_.size() - used_ < bytes) flush();
  return buffer_.data() + used_;
}

bool QwkPadWriter::close() {
  flush();
  ok_ = ok_ && replacement_.commit();
  return ok_;
}

void QwkPadWriter::flush() {
  if (used_ > 0 && ok_ && isOpen()) {
    ok_ = std::fwrite(buffer_.data(), 1, used_, replacement_.file()) == used_;
    replacement_.wrote(used_);
  }
  flushed_ += used_;
  used_ = 0;
}

}  // namespace kavrik

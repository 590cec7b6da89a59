#include "reader/packets/qwk_pad_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kavrik {

namespace {
constexpr std::size_t kBuffer = 64 * 1024;
}  // namespace

QwkPadWriter::QwkPadWriter(std::string_view padName) : replacement_(padName), buffer_(kBuffer) {
  // The writer buffers; a second buffer in stdio would only copy everything once more.
  if (isOpen()) std::setvbuf(replacement_.file(), nullptr, _IONBF, 0);
}

void QwkPadWriter::writeText(std::string_view text) {
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::size_t run = newline == std::string_view::npos ? text.size() : newline;
    // A line longer than the buffer goes in pieces.
    const std::size_t piece = std::min(run, buffer_.size() - 2);
    char* out = room(piece + 2);
    std::memcpy(out, text.data(), piece);
    std::size_t length = piece;
    std::size_t consumed = piece;
    if (piece == run && newline != std::string_view::npos) {
      out[length++] = '\r';
      out[length++] = '\n';
      ++consumed;
    }
    commit(length);
    text.remove_prefix(consumed);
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
  used_ = 0;
}

}  // namespace kavrik

#include "reader/packets/qwk_pad_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kavrik {

namespace {
constexpr std::size_t kBuffer = 64 * 1024;
}  // namespace

QwkPadWriter::QwkPadWriter(platform::FilePtr file) : file_(std::move(file)), buffer_(kBuffer) {
  // The writer buffers; a second buffer in stdio would only copy everything once more.
  if (file_) std::setvbuf(file_.get(), nullptr, _IONBF, 0);
}

QwkPadWriter::~QwkPadWriter() {
  if (file_) close();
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
  if (!file_) return false;
  ok_ = std::fclose(file_.release()) == 0 && ok_;
  return ok_;
}

void QwkPadWriter::flush() {
  if (used_ > 0 && ok_ && file_) {
    ok_ = std::fwrite(buffer_.data(), 1, used_, file_.get()) == used_;
  }
  used_ = 0;
}

}  // namespace kavrik

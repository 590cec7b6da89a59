#include "reader/pad/pad_scanner.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kavrik {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::size_t kBlockSize = 4096;
constexpr std::size_t kBlock = 64;

#if defined(__SSE2__)
// Bit i set when bytes[i] is a line feed.
std::uint64_t lineFeedMask(const char* bytes, std::size_t n) {
  if (n == kBlock) {
    const __m128i lineFeed = _mm_set1_epi8('\n');
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < kBlock; i += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
      const auto found =
          static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lineFeed)));
      mask |= static_cast<std::uint64_t>(found) << i;
    }
    return mask;
  }
  std::uint64_t mask = 0;
  for (std::size_t i = 0; i < n; ++i) mask |= static_cast<std::uint64_t>(bytes[i] == '\n') << i;
  return mask;
}
#endif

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

// Most of a pad is passed over here, so the line feeds are found a block at a time rather
// than with one search per line; the pieces come out exactly as next() would take them.
void PadScanner::skip(int count, std::size_t maxBytes) {
#if !defined(__SSE2__)
  std::string_view piece;
  for (int i = 0; i < count && next(piece, maxBytes); ++i) {
  }
#else
  if (maxBytes == 0) return;
  while (count > 0) {
    keepAhead(maxBytes);
    if (position_ == length_) return;
    std::size_t piece = position_;  // where the piece being passed over begins
    // Pieces of maxBytes bytes that end before limit, for as many as count allows.
    const auto passOverFullPieces = [&](std::size_t limit) {
      while (count > 0 && limit - piece >= maxBytes) {
        piece += maxBytes;
        --count;
      }
    };
    for (std::size_t at = position_; at < length_ && count > 0; at += kBlock) {
      const std::size_t block = std::min(kBlock, length_ - at);
      for (std::uint64_t feeds = lineFeedMask(buffer_.data() + at, block); feeds != 0 && count > 0;
           feeds &= feeds - 1) {
        const std::size_t lineFeed = at + static_cast<std::size_t>(std::countr_zero(feeds));
        passOverFullPieces(lineFeed);
        if (count > 0) {
          piece = lineFeed + 1;
          --count;
        }
      }
    }
    passOverFullPieces(length_);
    if (count > 0 && ended_) {
      // What is left is the last piece of the file.
      position_ = length_;
      return;
    }
    // Either done, or the piece begun here ends in what the next read brings.
    position_ = piece;
  }
#endif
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
  // Whole blocks keep every read aligned in the file, which the page cache serves fastest.
  std::size_t wanted = (buffer_.size() - length_) / kBlockSize * kBlockSize;
  if (wanted == 0) wanted = buffer_.size() - length_;
  while (wanted > 0 && !ended_) {
    const std::size_t got = std::fread(buffer_.data() + length_, 1, wanted, file_);
    length_ += got;
    wanted -= got;
    if (got == 0) ended_ = true;
  }
}

}  // namespace kavrik

// The pad as the index build reads it: binary, in pieces of at most a given size, a line
// feed ending the piece that holds it. Pieces are views into one buffer, so that a header
// found by the scan is taken apart where it lies instead of being read a second time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace kavrik {

class PadScanner {
 public:
  // Reads file from where it stands; the file stays the caller's.
  explicit PadScanner(std::FILE* file);

  // Makes sure that bytes bytes, or the rest of the file, lie ahead in the buffer: the
  // pieces taken until that many bytes have been consumed stay valid and can be gone back
  // to.
  void keepAhead(std::size_t bytes);
  // The next piece of at most maxBytes bytes. False at the end of the file.
  bool next(std::string_view& piece, std::size_t maxBytes);
  // Passes over count pieces, fewer when the file ends first.
  void skip(int count, std::size_t maxBytes);
  // Offset in the file of the next byte to be read.
  std::uint64_t tell() const { return bufferStart_ + position_; }
  // Goes back to an offset read since the last keepAhead.
  void rewind(std::uint64_t offset);

 private:
  void refill();

  std::FILE* file_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  std::uint64_t bufferStart_ = 0;
  bool ended_ = false;
};

}  // namespace kavrik

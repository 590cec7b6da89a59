// The pad as the QWK import writes it: a DOS text file streamed out in large pieces. The
// text blocks of the messages are converted straight into the output buffer, so a packet's
// bytes are copied once on their way to the disk. The pad is written beside the old one and
// takes its name only when it is whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/replace_file.h"

namespace kavrik {

class QwkPadWriter {
 public:
  explicit QwkPadWriter(std::string_view padName);
  // A pad that was not closed is dropped.
  ~QwkPadWriter() = default;
  QwkPadWriter(const QwkPadWriter&) = delete;
  QwkPadWriter& operator=(const QwkPadWriter&) = delete;

  // The most that room can give.
  static constexpr std::size_t largestRoom = 64 * 1024;

  // Bytes as they stand.
  void write(std::string_view bytes);
  // Room for at most bytes bytes (largestRoom at most) at the end of the pad, filled by
  // the caller and then taken with commit.
  char* room(std::size_t bytes);
  void commit(std::size_t bytes) { used_ += bytes; }
  // The size of the pad so far: the offset of the next byte written.
  std::uint64_t written() const { return flushed_ + used_; }

  // Whether the new pad could be created.
  bool isOpen() const { return replacement_.file() != nullptr; }
  // False once something could not be written: the pad is incomplete.
  bool ok() const { return ok_; }
  // Writes what is left and puts the pad in place; true when the whole pad reached the
  // disk. A full disk often shows only here.
  bool close();

 private:
  void flush();

  platform::FileReplacement replacement_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::uint64_t flushed_ = 0;
  bool ok_ = true;
};

// Text as a DOS text file holds it, every line end (LF, or 0xE3 in a QWK text) as CR LF,
// into out (which has room for twice its size); the length written.
std::size_t withCrLf(std::string_view text, char* out, char lineEnd = '\n');

}  // namespace kavrik

// A large file rewritten whole (see FileReplacement) and written from a buffer of its own:
// the caller builds its bytes in place, in room taken from the buffer, and they reach the
// system in a few large writes without a copy through stdio.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/replace_file.h"

namespace platform {

class BufferedReplacement {
 public:
  BufferedReplacement(std::string_view dosPath, std::size_t bufferBytes);
  // A file that was not closed is dropped.
  ~BufferedReplacement() = default;
  BufferedReplacement(const BufferedReplacement&) = delete;
  BufferedReplacement& operator=(const BufferedReplacement&) = delete;

  // Whether the new file could be created.
  bool isOpen() const { return replacement_.file() != nullptr; }
  // False once something could not be written: the file is incomplete.
  bool ok() const { return ok_; }

  // Bytes as they stand.
  void write(std::string_view bytes);
  // Room for bytes bytes (at most the buffer's size) at the end of the file, filled by the
  // caller and then taken with commit.
  char* room(std::size_t bytes);
  void commit(std::size_t bytes) { used_ += bytes; }
  // The size of the file so far: the offset of the next byte written.
  std::uint64_t written() const { return flushed_ + used_; }

  // Writes what is left and puts the file in place; true when the whole file reached the
  // disk. A full disk often shows only here.
  bool close();

 private:
  void flush();

  FileReplacement replacement_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::uint64_t flushed_ = 0;
  bool ok_ = true;
};

}  // namespace platform

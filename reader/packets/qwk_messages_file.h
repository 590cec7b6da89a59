// MESSAGES.DAT read block by block at any offset. The import reads each message twice
// (to count its lines, then to copy it) and mostly in file order, so one window of the file
// kept in memory serves nearly every read without a seek; the message being read is kept in
// it when the window moves on, so that its second reading finds it there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/dos_file.h"

namespace kavrik {

class QwkMessagesFile {
 public:
  explicit QwkMessagesFile(std::string_view name);

  bool isOpen() const { return file_ != nullptr; }
  void close() { file_.reset(); }

  // The block of 128 bytes that starts at offset; shorter (or empty) where the file ends.
  // It stays valid until the next call.
  std::string_view block(std::uint64_t offset);
  // Copies the block into out; the bytes copied.
  std::size_t readBlock(std::uint64_t offset, char* out);
  // The blocks from offset on will be read again: while they fit, the window keeps them.
  void holdFrom(std::uint64_t offset) { held_ = offset; }

 private:
  void fill(std::uint64_t offset);

  platform::FilePtr file_;
  std::vector<char> window_;
  std::uint64_t windowStart_ = 0;
  std::size_t windowLength_ = 0;
  std::uint64_t held_ = 0;
  // Where the next read from the file starts, so that reading on needs no seek.
  std::uint64_t filePosition_ = 0;
};

}  // namespace kavrik

// The line reader over any bytes, in both modes and any buffer size, checked piece by piece
// against fgets on a DOS stream modelled one byte at a time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/dos_file.h"

namespace {

struct ModelStream {
  std::string_view disk;
  bool text;
  std::size_t position = 0;

  // The next character of the stream and the disk offset after it; false at its end.
  bool next(char& c, std::size_t& after) {
    if (position >= disk.size() || (text && disk[position] == 0x1A)) return false;
    if (text && disk[position] == '\r' && position + 1 < disk.size() &&
        disk[position + 1] == '\n') {
      position += 2;
      c = '\n';
    } else {
      c = disk[position++];
    }
    after = position;
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool text = (data[0] & 1) == 0;
  const std::size_t bufferSize = 2 + data[1];
  std::string disk(reinterpret_cast<const char*>(data) + 2, size - 2);
  // Fuzzers shrink inputs; a repeated tail carries short cases over the 64 KiB buffer edge.
  if (data[0] & 2) disk = std::string(64 * 1024 - 1 - data[1] % 4, 'x') + disk;

  if (disk.empty()) return 0;
  std::FILE* file = fmemopen(disk.data(), disk.size(), "rb");
  if (!file) return 0;
  platform::LineReader reader(
      file, text ? platform::LineReader::Mode::Text : platform::LineReader::Mode::Binary);
  ModelStream model{disk, text};
  std::string line, expected;
  for (;;) {
    expected.clear();
    std::size_t tell = model.position;
    char c;
    while (expected.size() < bufferSize - 1 && model.next(c, tell)) {
      expected.push_back(c);
      if (c == '\n') break;
    }
    const bool got = reader.readLine(line, bufferSize);
    if (got != !expected.empty()) std::abort();
    if (!got) break;
    if (line != expected || reader.tell() != tell) std::abort();
  }
  std::fclose(file);
  return 0;
}

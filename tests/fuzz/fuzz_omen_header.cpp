// The OMEN header reader over any bytes, from the start and from an offset inside; the
// fields never break their limits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos_file.h"
#include "reader/pad/message_header.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // The first grammar field set to true fixes the OMEN grammar. Bits 0 and 1 of the first byte
  // fill the other two fields.
  const kavrik::HeaderGrammar grammar{true, (data[0] & 1) != 0, (data[0] & 2) != 0};
  // Bit 2 of the first byte chooses text or binary reading.
  const auto mode =
      (data[0] & 4) ? platform::LineReader::Mode::Text : platform::LineReader::Mode::Binary;
  // The pad is everything after the first two bytes. Since size is at least 3, the pad is never
  // empty, so the modulo below never divides by zero.
  std::string pad(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::FILE* file = fmemopen(pad.data(), pad.size(), "rb");
  if (!file) return 0;
  platform::LineReader lines(file, mode);

  // The header is read twice with the same reader: first from the start, then from data[1] modulo
  // the pad size. For example, data[1] = 200 with a 7-byte pad gives offset 4.
  for (const std::uint32_t offset : {0u, static_cast<std::uint32_t>(data[1] % pad.size())}) {
    kavrik::MessageHeader header;
    if (kavrik::readHeader(lines, offset, grammar, header) == kavrik::HeaderResult::Ok) {
      check(header.number.size() <= 9);
      check(header.conference.size() <= 80);
      check(header.day.size() <= 2 && header.month.size() <= 3 && header.year.size() <= 2);
      check(header.hour.size() <= 2 && header.minute.size() <= 2);
      check(header.replyTo.size() <= 10);
      check(header.subject.size() <= 60);
      // An accepted OMEN header always reports the fixed line count omenLineCount.
      check(header.lineCount == kavrik::omenLineCount);
    }
  }
  std::fclose(file);
  return 0;
}

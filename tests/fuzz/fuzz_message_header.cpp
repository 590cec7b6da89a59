// The header reader over any bytes, in both grammars (pad and OMEN): read from the start and
// from an offset inside; the fields never break their limits, and a pad header leaves the
// reader where the message text can be read on.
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

void checkPadFields(const kavrik::MessageHeader& header) {
  check(header.conference.size() <= 80);
  check(header.number.size() <= 9);
  check(header.sender.size() <= 49);
  check(header.subject.size() <= 60);
  check(header.replyTo.size() <= 8);
  check(header.receiver.size() <= 119);
}

void checkOmenFields(const kavrik::MessageHeader& header) {
  check(header.number.size() <= 9);
  check(header.conference.size() <= 80);
  check(header.day.size() <= 2 && header.month.size() <= 3 && header.year.size() <= 2);
  check(header.hour.size() <= 2 && header.minute.size() <= 2);
  check(header.replyTo.size() <= 10);
  check(header.subject.size() <= 60);
  check(header.lineCount == kavrik::omenLineCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const bool omen = (data[0] & 8) != 0;
  const kavrik::HeaderGrammar grammar{omen, (data[0] & 1) != 0, (data[0] & 2) != 0};
  const auto mode =
      (data[0] & 4) ? platform::LineReader::Mode::Text : platform::LineReader::Mode::Binary;
  std::string pad(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::FILE* file = fmemopen(pad.data(), pad.size(), "rb");
  if (!file) return 0;
  platform::LineReader lines(file, mode);

  for (const std::uint32_t offset : {0u, static_cast<std::uint32_t>(data[1] % pad.size())}) {
    kavrik::MessageHeader header;
    if (kavrik::readHeader(lines, offset, grammar, header) != kavrik::HeaderResult::Ok) continue;
    if (omen) {
      checkOmenFields(header);
    } else {
      checkPadFields(header);
      std::string line;
      lines.readLine(line, 120);
    }
  }
  std::fclose(file);
  return 0;
}

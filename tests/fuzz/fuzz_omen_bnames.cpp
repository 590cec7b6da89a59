// A BNAMESxy.BBS line with any colon window, and the SYSTEMxy.BBS head and record readers.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "reader/pad/omen_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte gives the colon window, from 0 to 255. The remaining bytes are the line.
  const std::size_t colonWithin = data[0];
  const std::string_view line(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (const auto parsed = kavrik::parseConferenceNameLine(line, colonWithin)) {
    // The number text must stay shorter than the window and hold no colon.
    if (parsed->numberText.size() >= colonWithin ||
        parsed->numberText.find(':') != std::string::npos) {
      std::abort();
    }
    // number() is called only to run it over whatever text was parsed.
    static_cast<void>(parsed->number());
  }
  if (kavrik::omenBbsName(line, colonWithin).size() > 40) std::abort();
  // The rights-record reader is given at most the first 20 bytes.
  static_cast<void>(kavrik::parseOmenRightsRecord(line.substr(0, 20)));
  return 0;
}

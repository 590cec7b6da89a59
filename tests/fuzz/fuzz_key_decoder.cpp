// The key decoder over arbitrary terminal input, arriving in arbitrary pieces with
// arbitrary pauses. Beyond memory safety it checks what the reader relies on: every code is
// a byte, and 0 is always followed by one of the scan codes the reader knows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"

namespace {

bool knownScanCode(int code) {
  switch (code) {
    case 15:
    case 71:
    case 72:
    case 73:
    case 75:
    case 77:
    case 79:
    case 80:
    case 81:
    case 82:
    case 83:
      return true;
    default:
      return false;
  }
}

void check(const std::vector<int>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] < 0 || keys[i] > 255) std::abort();
    if (keys[i] == 0) {
      if (i + 1 == keys.size() || !knownScanCode(keys[i + 1])) std::abort();
      ++i;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::KeyDecoder decoder;
  std::size_t i = 0;
  while (i < size) {
    // Each piece starts with a byte that gives its length and the pause after it.
    const std::uint8_t control = data[i++];
    const std::size_t length = std::min<std::size_t>(control & 0x0F, size - i);
    check(decoder.push(std::string_view(reinterpret_cast<const char*>(data + i), length)));
    i += length;
    check(decoder.tick((control >> 4) * 7));
    const int left = decoder.msUntilResolved();
    if (left < -1 || left > platform::KeyDecoder::kEscapeTimeoutMs) std::abort();
  }
  check(decoder.tick(platform::KeyDecoder::kEscapeTimeoutMs));
  if (decoder.msUntilResolved() != -1) std::abort();
  return 0;
}

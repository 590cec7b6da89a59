// The entry lines of PADBASE.IDX over any bytes: an accepted index has one strictly
// increasing offset per entry.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos_file.h"
#include "reader/pad/index_file.h"
#include "reader/session/session_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // fmemopen reads the copied bytes as a stream without a file on disk. Empty inputs were already
  // skipped above.
  std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
  if (!file) return 0;
  platform::LineReader lines(file, platform::LineReader::Mode::Binary);
  kavrik::SessionState session;
  // An empty result means the index was rejected. Otherwise the count must equal the number of
  // offsets, and the offsets must rise strictly, as in 0, 120, 340.
  const std::optional<int> count = kavrik::readIndexEntries(lines, session);
  if (count) {
    if (*count < 0 || static_cast<std::size_t>(*count) != session.messageOffsets.size()) {
      std::abort();
    }
    for (int i = 1; i < *count; ++i) {
      if (session.messageOffsets[i] <= session.messageOffsets[i - 1]) std::abort();
    }
  }
  std::fclose(file);
  return 0;
}

// The whole index of a pad of any bytes, GRAB or OMEN: built, saved and read back. The
// scratchpad question is answered "Continue anyway", so every pad gets indexed; an accepted
// index holds strictly increasing offsets inside the pad.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/pad/pad_index.h"
#include "tests/fuzz/fuzz_console.h"

namespace {

char tempDir[] = "/tmp/kavrik-fuzz-pad-XXXXXX";

void removeTempDir() {
  for (const char* name : {"FUZZ", "FUZZ.IDX", "FUZZ.NDX"}) platform::removeFile(name);
  if (chdir("/") == 0) rmdir(tempDir);
}

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool inTempDir = [] {
    if (!mkdtemp(tempDir) || chdir(tempDir) != 0) return false;
    std::atexit(removeTempDir);
    return true;
  }();
  if (!inTempDir || size < 1) return 0;

  platform::FixedClock clock;
  kavrik::fuzz::FuzzConsole console('1');
  kavrik::Kavrik k(console, clock);
  k.session.isOmen = (data[0] & 1) != 0;
  k.session.padBase = "FUZZ";
  k.session.padFile = "FUZZ";
  k.session.omenPadFile = "FUZZ";
  k.config.set(kavrik::cfg::indexOnDisk, (data[0] & 2) ? 1 : 0);
  k.config.set(kavrik::cfg::introCompat, (data[0] & 4) ? 1 : 0);
  const std::string_view pad(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (!platform::writeWholeFile("FUZZ", pad)) return 0;
  // Whatever an earlier input left must not pass for this pad's index.
  platform::removeFile("FUZZ.IDX");
  platform::removeFile("FUZZ.NDX");

  for (int pass = 0; pass < 2; ++pass) {
    check(kavrik::openPadIndex(k));
    const int count = k.session.messageCount;
    check(count >= 0 && static_cast<std::size_t>(count) <= k.session.messageOffsets.size());
    for (int i = 0; i < count; ++i) {
      check(k.session.messageOffsets[i] < pad.size());
      if (i > 0) check(k.session.messageOffsets[i] > k.session.messageOffsets[i - 1]);
    }
  }
  return 0;
}

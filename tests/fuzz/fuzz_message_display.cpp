// The message display over any pad bytes, in both layouts and with any settings that shape
// it: tabs, conversion, colours, paging with scripted answers. The screen stays in shape and
// the display always ends.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos_file.h"
#include "reader/config/config_file.h"
#include "reader/kavrik.h"
#include "reader/reading/message_display.h"
#include "tests/fuzz/fuzz_console.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

const std::string& padPath() {
  static const std::string path = [] {
    char directory[] = "/tmp/fuzz_display_XXXXXX";
    check(mkdtemp(directory) != nullptr);
    return std::string(directory) + "/PAD";
  }();
  return path;
}

}  // namespace

// Input: 6 bytes of settings, 2 bytes of keys' length, the keys, then the pad.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const std::size_t keyLength = data[6] % 8;
  if (size < 8 + keyLength) return 0;
  const std::string keys(reinterpret_cast<const char*>(data) + 8, keyLength);
  const std::string pad(reinterpret_cast<const char*>(data) + 8 + keyLength, size - 8 - keyLength);
  if (!platform::writeWholeFile(padPath(), pad)) return 0;

  platform::FixedClock clock;
  // "--more--" is answered from the fuzz input, then with Q for ever.
  kavrik::fuzz::FuzzConsole console('q', keys, false);
  kavrik::Kavrik k(console, clock);
  kavrik::applyDefaultConfig(k);
  k.session.isOmen = (data[0] & 1) != 0;
  k.config.set(kavrik::cfg::introCompat, (data[0] & 2) ? 1 : 0);
  k.config.set(kavrik::cfg::cleanSubjects, (data[0] & 4) ? 1 : 0);
  k.config.set(kavrik::cfg::useColors, (data[0] & 8) ? 1 : 0);
  k.config.set(kavrik::cfg::clearBeforeMessage, (data[0] & 16) ? 1 : 0);
  k.config.set(kavrik::cfg::clearBeforePage, (data[0] & 32) ? 1 : 0);
  k.config.set(kavrik::cfg::tabSize, static_cast<std::uint8_t>(data[1] % 10));
  k.config.set(kavrik::cfg::incomingConversion, static_cast<std::uint8_t>(data[2] % 8));
  k.config.set(kavrik::cfg::yourName, "Sysop");
  k.pager.pageLength = static_cast<std::int16_t>(data[3] % 30);
  k.screen().moveCursor(1 + data[4] % 80, 1 + data[5] % 25);

  if (!k.padFiles.pad.open(padPath(), platform::LineReader::Mode::Text)) return 0;
  k.session.messageOffsets = {0,
                              static_cast<std::uint32_t>(pad.empty() ? 0 : data[7] % pad.size())};
  k.session.messageCount = 2;
  for (int n = 0; n < 2; ++n) {
    k.pager.pagingOn = true;
    const kavrik::ShowResult result = kavrik::showMessage(k, n);
    check(result == kavrik::ShowResult::Ended || result == kavrik::ShowResult::Stopped ||
          result == kavrik::ShowResult::Damaged || result == kavrik::ShowResult::IndexMismatch);
    const platform::Screen& screen = k.screen();
    check(screen.cursorColumn() >= 1 && screen.cursorColumn() <= platform::Screen::kColumns);
    check(screen.cursorRow() >= 1 && screen.cursorRow() <= platform::Screen::kRows);
    check(k.pager.shownLines >= 0);
  }
  return 0;
}

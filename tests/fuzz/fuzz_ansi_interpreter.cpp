// Help files come from the user: any bytes must show without a crash, and the cursor must
// never leave the window whatever the sequences ask.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ansi_interpreter.h"
#include "platform/screen.h"

namespace {

void checkCursor(const platform::Screen& screen) {
  const platform::Rect window = screen.window();
  const int column = screen.absoluteCursorColumn();
  const int row = screen.absoluteCursorRow();
  if (column < window.left || column > window.right || row < window.top || row > window.bottom) {
    std::abort();
  }
  if (window.left < 1 || window.right > platform::Screen::kColumns || window.top < 1 ||
      window.bottom > platform::Screen::kRows) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first bytes choose a window and the size of the pieces the rest arrives in, so that
  // sequences cut between two feeds are explored too.
  if (size < 5) return 0;
  platform::Screen screen;
  screen.setWindow(data[0] % 82, data[1] % 27, data[2] % 82, data[3] % 27);
  const std::size_t piece = data[4] % 64 + 1;
  data += 5;
  size -= 5;

  platform::AnsiInterpreter ansi(screen);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    ansi.feed(bytes.substr(at, piece));
    checkCursor(screen);
  }
  return 0;
}

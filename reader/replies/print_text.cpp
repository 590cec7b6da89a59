/*
 * Writes text to the screen with every "\n" sent as "\r\n", so each line feed also returns to the
 * first column; a final piece without a line feed is written as it is.
 */
#include "reader/replies/print_text.h"

#include "reader/kavrik.h"

namespace kavrik {

void printText(Kavrik& k, std::string_view text) {
  platform::Screen& screen = k.screen();
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t lineFeed = text.find('\n', start);
    if (lineFeed == std::string_view::npos) {
      screen.writeText(text.substr(start));
      return;
    }
    screen.writeText(text.substr(start, lineFeed - start));
    screen.writeText("\r\n");
    start = lineFeed + 1;
  }
}

}  // namespace kavrik

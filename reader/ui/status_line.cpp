/*
 * Writes a message on the screen's bottom row, leaving the caller's window, colour and cursor
 * unchanged, and offers the usual press-any-key wait.
 */
#include "reader/ui/status_line.h"

#include <string>

#include "reader/ui/colors.h"
#include "reader/ui/keys.h"
#include "reader/ui/ui_context.h"

namespace kavrik {

void showStatus(UiContext& k, std::string_view text) {
  auto& screen = k.screen();
  const platform::TextState saved = screen.getTextState();
  screen.setWindow(1, 1, platform::Screen::kColumns, platform::Screen::kRows);
  screen.setAttribute(colour::white);
  screen.moveCursor(1, platform::Screen::kRows);
  // Text is cut to 79 characters and the rest of the row is cleared, so a short message leaves
  // nothing of a longer earlier one.
  screen.writeText(text.substr(0, 79));
  screen.clearToLineEnd();
  screen.setTextState(saved);
}

void pressAnyKey(UiContext& k) {
  showStatus(k, pressAnyKeyText);
  waitKey(k);
}

void pressAnyKey(UiContext& k, std::string_view detail) {
  // A detail of "disk full" shows the prompt followed by two blanks and "(disk full)".
  showStatus(k, std::string(pressAnyKeyText) + "  (" + std::string(detail) + ")");
  waitKey(k);
}

}  // namespace kavrik

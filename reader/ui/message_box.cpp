/*
 * Draws a double-framed notice of one or two text rows around a centre point, optionally waits,
 * and optionally puts back the covered cells. The window is the whole screen both before and after
 * the call.
 */
#include "reader/ui/message_box.h"

#include <cstdint>
#include <vector>

#include "reader/ui/colors.h"
#include "reader/ui/frame.h"
#include "reader/ui/status_line.h"
#include "reader/ui/ui_context.h"

namespace kavrik {

void messageBox(UiContext& k, std::string_view text, const MessageBoxOptions& options) {
  const int centreColumn = options.centreColumn;
  const int row = options.row;
  auto& screen = k.screen();
  screen.setWindow(1, 1, platform::Screen::kColumns, platform::Screen::kRows);

  const int length = static_cast<int>(text.size());
  int left = 0;
  int right = 0;
  const int top = row - 1;
  int bottom = row + 1;
  // Text of 30 characters at column 40 gives left 23 and right 57, an interior of 33 columns for
  // the leading space and the text. Longer text halves the width and adds a row: 100 characters
  // give left 13, right 67 and two rows of 53 columns, over which the text wraps.
  if (length <= 76) {
    left = centreColumn - length / 2 - 2;
    right = centreColumn + length / 2 + 2;
  } else {
    const int half = length / 2;
    left = centreColumn - half / 2 - 2;
    right = centreColumn + half / 2 + 2;
    bottom = row + 2;
  }

  std::vector<std::uint8_t> under;
  screen.saveRect(left, top, right, bottom, under);
  setColors(k, options.frameColour, options.background);
  frame::drawDouble(screen, left, top, right, bottom);

  screen.setWindow(left + 1, top + 1, right - 1, bottom - 1);
  setColors(k, options.textColour, options.background);
  screen.clearWindow();
  screen.writeText(" ");
  screen.writeText(text);

  // A key ends a timed notice early; it answers nothing that follows.
  if (options.delayMs > 0) k.console.pauseUnlessKey(options.delayMs);
  // Without restore the box stays on the screen after the call returns.
  if (options.restore) screen.restoreRect(left, top, right, bottom, under);
  screen.setWindow(1, 1, platform::Screen::kColumns, platform::Screen::kRows);
}

void messageBoxThenKey(UiContext& k, std::string_view text, const MessageBoxOptions& options) {
  messageBox(k, text, options);
  pressAnyKey(k);
}

}  // namespace kavrik

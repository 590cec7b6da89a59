/*
 * Draws a titled double frame in absolute coordinates; frameWindow then narrows the screen window
 * to the inside and clears it, so later writes stay inside.
 */
#include "reader/ui/frame_window.h"

#include "reader/ui/colors.h"
#include "reader/ui/frame.h"
#include "reader/ui/ui_context.h"

namespace kavrik {

void drawTitledFrame(UiContext& k, const FrameRect& rect, const FrameColours& colours,
                     std::string_view title, int titleColumn) {
  auto& screen = k.screen();
  // The full screen as window lets frame and title use absolute coordinates.
  screen.setWindow(1, 1, platform::Screen::kColumns, platform::Screen::kRows);
  setColors(k, colours.frame, colours.background);
  frame::drawDouble(screen, rect.left, rect.top, rect.right, rect.bottom);
  if (title.empty()) return;
  screen.moveCursor(titleColumn, rect.top);
  setColors(k, colours.title, colours.background);
  screen.writeText(" ");
  screen.writeText(title);
  screen.writeText(" ");
}

void frameWindow(UiContext& k, const FrameRect& rect, const FrameColours& colours,
                 std::string_view title) {
  drawTitledFrame(k, rect, colours, title, rect.left + 1);
  auto& screen = k.screen();
  // E.g. {30, 11, 50, 13} leaves columns 31 to 49 of row 12.
  screen.setWindow(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
  setColors(k, colours.frame, colours.background);
  screen.clearWindow();
}

}  // namespace kavrik

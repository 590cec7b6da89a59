/*
 * Draws a double-framed menu of numbered items centred on a given point and returns the user's
 * choice. C_MENU saves the cells the frame covers, draws the frame and the items, then loops: it
 * repaints the previously highlighted item plainly, shows the selected item's description on the
 * status line, highlights the selected item and reads a key. A digit puts back only the covered
 * cells and the cursor shape. Esc or Enter also restore the caller's window, colour and cursor
 * position. showMenu is C_MENU with the default options.
 */
#include "reader/ui/menu.h"

#include <algorithm>
#include <cstdint>

#include "reader/ui/colors.h"
#include "reader/ui/frame_window.h"
#include "reader/ui/keys.h"
#include "reader/ui/status_line.h"
#include "reader/ui/ui_context.h"

namespace kavrik {

int C_MENU(UiContext& k, std::string_view title, const std::vector<MenuItem>& items,
           int firstSelected, const MenuOptions& options) {
  const int background = options.background;
  auto& screen = k.screen();
  screen.setCursorShape(platform::CursorShape::Hidden);
  const platform::TextState noted = screen.getTextState();

  const int count = static_cast<int>(items.size());
  std::size_t widest = 0;
  for (const auto& item : items) widest = std::max(widest, item.label.size());
  const int width = static_cast<int>(widest);
  // The frame encloses exactly count rows. With 5 items and centre row 12, top is 9 and bottom 15,
  // so the items fill rows 10 to 14; with 4 items bottom is 14. A widest label of 22 at column 40
  // gives left 27 and right 53.
  const int top = options.centreRow - count / 2 - 1;
  const int bottom = options.centreRow + count / 2 + (count % 2);
  const int left = options.centreColumn - width / 2 - 2;
  const int right = options.centreColumn + width / 2 + 2;

  std::vector<std::uint8_t> under;
  screen.saveRect(left, top, right, bottom, under);
  drawTitledFrame(
      k, {left, top, right, bottom},
      {.frame = options.frameColour, .background = background, .title = options.titleColour}, title,
      (left + right) / 2 - static_cast<int>(title.size()) / 2 - 1);

  // The window reaches down to the frame's bottom row so that writing the last item never
  // scrolls the menu.
  screen.setWindow(left + 1, top + 1, right - 1, bottom - 1);
  setColors(k, options.itemColour, background);
  // The clear runs while the window still stops above the bottom frame row, so the frame's lower
  // edge survives.
  screen.clearWindow();
  screen.setWindow(left + 1, top + 1, right - 1, bottom);
  // Items start at window column 2; the highlight repaint writes a space at column 1 first, so a
  // label stays in the same place in both colours.
  for (int i = 1; i <= count; ++i) {
    screen.moveCursor(2, i);
    screen.writeText(items[i - 1].label);
  }

  // putBack serves the digit exit and leaves the window and colour as the menu set them;
  // restoreState serves Esc and Enter and also brings back the caller's window, attribute and
  // cursor position.
  const auto putBack = [&] {
    screen.setCursorShape(platform::CursorShape::Normal);
    screen.restoreRect(left, top, right, bottom, under);
  };
  const auto restoreState = [&] {
    screen.setCursorShape(platform::CursorShape::Normal);
    screen.setWindow(noted.window.left, noted.window.top, noted.window.right, noted.window.bottom);
    screen.setAttribute(noted.attribute);
    screen.restoreRect(left, top, right, bottom, under);
    screen.moveCursor(noted.column, noted.row);
  };

  // A first selection outside the list is pulled in: 0 becomes 1, and 9 with five items becomes 5.
  int selected = std::clamp(firstSelected, 1, std::max(count, 1));
  int previous = 0;
  for (;;) {
    // previous is 0 only on the first pass, and it equals selected when a key did not move the
    // highlight, so only a real move repaints the old row.
    if (previous != 0 && previous != selected) {
      screen.moveCursor(1, previous);
      setColors(k, options.itemColour, background);
      screen.writeText(" ");
      screen.writeText(items[previous - 1].label);
      screen.clearToLineEnd();
    }
    showStatus(k, count > 0 ? std::string_view(items[selected - 1].description) : "");
    if (count > 0) {
      screen.moveCursor(1, selected);
      setColors(k, options.selectedForeground, options.selectedBackground);
      screen.writeText(" ");
      screen.writeText(items[selected - 1].label);
      screen.clearToLineEnd();
    }

    // An extended key is judged by its scan code alone, so a typed "H" moves up as the Up
    // key does.
    int code = waitKey(k);
    if (code == 0) code = waitKey(k);

    // '3' with five items returns 3 at once; a digit beyond count falls through to the other keys.
    if (code - '0' >= 1 && code - '0' <= count) {
      putBack();
      return code - '0';
    }
    previous = selected;
    if (code == platform::key::kUp && selected > 1) --selected;
    if (code == platform::key::kDown && selected < count) ++selected;
    if (code == platform::key::kEscape) {
      restoreState();
      return 0;
    }
    if (code == platform::key::kEnter) break;
  }
  restoreState();
  return selected;
}

int showMenu(UiContext& k, std::string_view title, const std::vector<MenuItem>& items,
             int firstSelected) {
  return C_MENU(k, title, items, firstSelected, {});
}

}  // namespace kavrik

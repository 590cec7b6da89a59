#include "reader/ui/frame_window.h"

#include "reader/ui/colors.h"
#include "reader/ui/frame.h"
#include "reader/ui/ui_context.h"

namespace kavrik {

// The long run of positional colours and flags is the one exception to the parameter limit,
// until calls name what they ask for.
// NOLINTNEXTLINE(readability-function-size)
void frameWindow(UiContext& k, int left, int top, int right, int bottom, int frameColour,
                 int background, int titleColour, std::string_view title) {
  auto& screen = k.screen();
  screen.setWindow(1, 1, platform::Screen::kColumns, platform::Screen::kRows);
  setColors(k, frameColour, background);
  frame::drawDouble(screen, left, top, right, bottom);
  if (!title.empty()) {
    screen.moveCursor(left + 1, top);
    setColors(k, titleColour, background);
    screen.writeText(" ");
    screen.writeText(title);
    screen.writeText(" ");
  }
  screen.setWindow(left + 1, top + 1, right - 1, bottom - 1);
  setColors(k, frameColour, background);
  screen.clearWindow();
}

}  // namespace kavrik

#include "reader/ui/title_bar.h"

#include "reader/ui/colors.h"
#include "reader/ui/ui_context.h"

namespace kavrik {

namespace {

constexpr unsigned char topLeft = 0xDA, topRight = 0xBF, bottomLeft = 0xC0, bottomRight = 0xD9,
                        horizontal = 0xC4, vertical = 0xB3;

void put(UiContext& k, int column, int row, unsigned char character, int foreground) {
  setColors(k, foreground, colour::cyan);
  k.screen().setCell(column, row, {character, k.screen().attribute()});
}

}  // namespace

// The light top and left edges against the black bottom and right edges give the bar a
// raised look.
void drawTitleBar(UiContext& k) {
  auto& screen = k.screen();
  put(k, 1, 1, topLeft, colour::lightCyan);
  for (int column = 2; column <= 79; ++column) put(k, column, 1, horizontal, colour::lightCyan);
  put(k, 80, 1, topRight, colour::black);

  put(k, 1, 2, vertical, colour::lightCyan);
  for (int column = 2; column <= 79; ++column) put(k, column, 2, ' ', colour::black);
  put(k, 80, 2, vertical, colour::black);

  put(k, 1, 3, bottomLeft, colour::lightCyan);
  for (int column = 2; column <= 79; ++column) put(k, column, 3, horizontal, colour::black);
  put(k, 80, 3, bottomRight, colour::black);

  screen.setWindow(1, 1, platform::Screen::kColumns, platform::Screen::kRows);
  screen.moveCursor(5, 2);
  setColors(k, colour::yellow, colour::cyan);
  // Like any console output, the title leaves the cursor after it and its colour in force.
  screen.writeFormat("Kavrik v%s - GRAB/OMEN/QWK reader", versionText);
}

}  // namespace kavrik

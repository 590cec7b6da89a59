/*
 * Draws a double-line box glyph by glyph into screen cells, each clipped to the screen by a
 * private helper.
 */
#include "reader/ui/frame.h"

namespace kavrik::frame {

namespace {

void put(platform::Screen& screen, int column, int row, unsigned char character) {
  // A frame partly off screen still draws its visible cells.
  if (column < 1 || column > platform::Screen::kColumns || row < 1 ||
      row > platform::Screen::kRows) {
    return;
  }
  screen.setCell(column, row, {character, screen.attribute()});
}

}  // namespace

void drawDouble(platform::Screen& screen, int left, int top, int right, int bottom) {
  put(screen, left, top, topLeft);
  put(screen, right, top, topRight);
  put(screen, left, bottom, bottomLeft);
  put(screen, right, bottom, bottomRight);
  // Edges fill only between corners: left 10, right 12 draws one horizontal cell.
  for (int column = left + 1; column < right; ++column) {
    put(screen, column, top, horizontal);
    put(screen, column, bottom, horizontal);
  }
  for (int row = top + 1; row < bottom; ++row) {
    put(screen, left, row, vertical);
    put(screen, right, row, vertical);
  }
}

}  // namespace kavrik::frame

// Draws the screen model on an ANSI terminal. A pure function from what the terminal shows
// now (the last frame) to the bytes that make it show the next one: only cells that
// changed are sent, the cursor is moved only where the next changed cell is not where the
// last one left it, and colours are sent only where they change.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace platform {

struct Frame {
  std::array<Cell, Screen::kColumns * Screen::kRows> cells{};
  int cursorColumn = 1;  // absolute, 1-based
  int cursorRow = 1;
  CursorShape cursorShape = CursorShape::Normal;
  // The attribute the terminal's pen holds once this frame is drawn; render fills it in.
  std::uint8_t pen = 0x07;

  const Cell& at(int column, int row) const {
    return cells[static_cast<std::size_t>((row - 1) * Screen::kColumns + column - 1)];
  }
  Cell& at(int column, int row) {
    return cells[static_cast<std::size_t>((row - 1) * Screen::kColumns + column - 1)];
  }
};

struct RenderOptions {
  // Send the exact VGA colours as 24-bit colour instead of the terminal's own 16.
  bool trueColour = false;
  // Rows at the top of the frame that the terminal has no room for: frame row r is drawn on
  // the terminal's row r - hiddenRows, and the hidden rows are never sent.
  int hiddenRows = 0;
};

// The cells, cursor and cursor shape of the screen.
Frame captureFrame(const Screen& screen);

// The bytes that turn the terminal from showing last into showing next; with no last frame
// (a fresh, resized or handed-back terminal) the whole screen is cleared and drawn. Sets
// next.pen. The terminal must have autowrap off, which a full repaint sets, so that the
// bottom-right cell does not scroll the screen.
std::string render(const Frame* last, Frame& next, const RenderOptions& options = {});

// Whether COLORTERM announces 24-bit colour.
bool terminalHasTrueColour(const char* colorterm);

// What the terminal needs to be itself again: colours, cursor, autowrap.
inline constexpr std::string_view kRendererReset = "\x1b[0m\x1b[?25h\x1b[0 q\x1b[?7h";

}  // namespace platform

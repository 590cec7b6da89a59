// The 80x25 text screen: cells of a code page 437 byte and a colour attribute, an active
// window, a cursor and the output rules of a PC text console. Pure logic, no I/O: the
// terminal backend draws it, tests read it back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;  // background * 16 + foreground; bit 7 blinks
  bool operator==(const Cell&) const = default;
};

// A rectangle of absolute screen coordinates, 1-based and inclusive.
struct Rect {
  int left = 1;
  int top = 1;
  int right = 80;
  int bottom = 25;
  bool operator==(const Rect&) const = default;
};

enum class CursorShape { Hidden = 0, Block = 1, Normal = 2 };

// What a routine notes before it draws and puts back when it has finished.
struct TextState {
  Rect window;
  std::uint8_t attribute = 0x07;
  int column = 1;  // relative to the window
  int row = 1;
};

class Screen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  Screen();

  // Makes the rectangle the active window; out-of-range or inverted rectangles are ignored,
  // as the PC console does. The cursor goes to the window's top-left cell.
  void setWindow(int left, int top, int right, int bottom);
  Rect window() const { return window_; }

  // Column and row relative to the active window; positions outside it are ignored.
  void moveCursor(int column, int row);
  int cursorColumn() const { return column_; }
  int cursorRow() const { return row_; }

  // Both keep the other half of the attribute. A foreground of 16 or more (16..31, or 128
  // and up as with a BLINK flag) sets the blink bit; a smaller one clears it.
  void setForeground(int colour);  // 0..15 (16..31 blink)
  void setBackground(int colour);  // 0..7
  void setAttribute(std::uint8_t attribute);
  std::uint8_t attribute() const { return attribute_; }

  // Writes bytes at the cursor in the current attribute. LF moves one row down in the same
  // column, CR to column 1, BS one column back, BEL rings the bell; every other byte is a
  // glyph. Output wraps at the window's right edge and scrolls the window at its bottom.
  void writeText(std::string_view bytes);
  // printf-style formatting into writeText.
  void writeFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Puts one glyph at the cursor without interpreting control bytes (a 0x0A draws its glyph).
  void writeGlyph(std::uint8_t character);

  void clearWindow();     // blanks in the current attribute, cursor to (1, 1)
  void clearToLineEnd();  // cursor stays
  void insertLine();      // at the cursor row of the window; the bottom row is lost
  void deleteLine();      // the rows below move up; a blank row appears at the bottom
  // Blanks in the current attribute over a rectangle of absolute coordinates; the cursor
  // stays. An out-of-range or inverted rectangle is ignored.
  void clearRect(int left, int top, int right, int bottom);

  // Two bytes a cell (character, attribute), rows top to bottom: a whole screen is 4000 bytes.
  // saveRect sizes the buffer to fit (leaving it empty for an invalid rectangle);
  // restoreRect ignores an invalid rectangle and a buffer too short for it.
  void saveRect(int left, int top, int right, int bottom, std::vector<std::uint8_t>& buffer) const;
  void restoreRect(int left, int top, int right, int bottom,
                   const std::vector<std::uint8_t>& buffer);

  TextState getTextState() const;
  void setTextState(const TextState& state);

  void setCursorShape(CursorShape shape) { cursorShape_ = shape; }
  CursorShape cursorShape() const { return cursorShape_; }

  // Absolute cell access (1-based), for the renderer, the screen saver and tests. Reading
  // off the screen gives a blank cell; writing there is ignored.
  const Cell& cell(int column, int row) const;
  void setCell(int column, int row, Cell cell);
  int absoluteCursorColumn() const { return window_.left + column_ - 1; }
  int absoluteCursorRow() const { return window_.top + row_ - 1; }

  // Bells written since the last call; the terminal backend sounds them.
  int takeBells();

  // For tests: one screen row as its 80 bytes (empty for a row off the screen), the whole
  // screen as 25 lines of text joined by '\n', and the attributes as 25 lines of two upper
  // case hex digits a cell.
  std::string rowText(int row) const;
  std::string dump() const;
  std::string attributeDump() const;

 private:
  void scrollWindowUp();
  void lineFeed();
  int windowWidth() const { return window_.right - window_.left + 1; }
  int windowHeight() const { return window_.bottom - window_.top + 1; }
  Cell* cellAt(int column, int row) { return &cells_[(row - 1) * kColumns + (column - 1)]; }
  const Cell* cellAt(int column, int row) const {
    return &cells_[(row - 1) * kColumns + (column - 1)];
  }

  std::vector<Cell> cells_;
  Rect window_;
  int column_ = 1;
  int row_ = 1;
  std::uint8_t attribute_ = 0x07;
  CursorShape cursorShape_ = CursorShape::Normal;
  int bells_ = 0;
};

}  // namespace platform

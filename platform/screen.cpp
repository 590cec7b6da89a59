/*
 * Keeps the 80x25 cells row-major in one vector, with a window rectangle and a window-relative
 * cursor on top of it. Text goes through writeText, which handles four control bytes and passes
 * every other byte to writeGlyph; each glyph advances the cursor, wrapping into lineFeed, which
 * scrolls the window when the cursor is on its bottom row. Line inserts, deletes and scrolls copy
 * whole window-wide runs of cells, and every blank takes the current attribute. Public calls that
 * take coordinates check them first, because cellAt indexes without any bounds check.
 */
#include "platform/screen.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace platform {

namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kLineFeed = '\n';
constexpr std::uint8_t kCarriageReturn = '\r';
constexpr std::uint8_t kBackspace = '\b';
constexpr std::uint8_t kBell = '\a';

// Rejects rectangles that leave the screen or are inverted: (10,5,9,5) fails because left > right.
bool isValidRect(int left, int top, int right, int bottom) {
  return left >= 1 && top >= 1 && right <= Screen::kColumns && bottom <= Screen::kRows &&
         left <= right && top <= bottom;
}

// Two bytes a cell: the whole screen (1,1,80,25) gives 80 * 25 * 2 = 4000.
std::size_t rectBytes(int left, int top, int right, int bottom) {
  return static_cast<std::size_t>(right - left + 1) * static_cast<std::size_t>(bottom - top + 1) *
         2;
}

}  // namespace

Screen::Screen() : cells_(static_cast<std::size_t>(kColumns) * kRows) {}

void Screen::setWindow(int left, int top, int right, int bottom) {
  if (!isValidRect(left, top, right, bottom)) return;
  window_ = Rect{left, top, right, bottom};
  column_ = 1;
  row_ = 1;
}

void Screen::moveCursor(int column, int row) {
  // Checked against the window's size, not the screen's, because the cursor is window-relative: in
  // window (10,5,29,10) only columns 1..20 and rows 1..6 are accepted.
  if (column < 1 || column > windowWidth() || row < 1 || row > windowHeight()) return;
  column_ = column;
  row_ = row;
}

void Screen::setForeground(int colour) {
  // Masking with 0x70 keeps only the background, so the old blink bit is replaced. Example:
  // attribute 0x1F with colour 20 gives 0x10 | 0x04 | 0x80 = 0x94.
  const std::uint8_t blink = colour >= 16 ? 0x80 : 0x00;
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | (colour & 0x0F) | blink);
}

void Screen::setBackground(int colour) {
  // The 0x8F mask keeps blink and foreground; colour 9 keeps only its low three bits, giving
  // background 1.
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x8F) | ((colour & 0x07) << 4));
}

void Screen::setAttribute(std::uint8_t attribute) {
  attribute_ = attribute;
}

void Screen::writeText(std::string_view bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    switch (byte) {
      case kLineFeed:
        lineFeed();
        break;
      case kCarriageReturn:
        column_ = 1;
        break;
      // Backspace stops at column 1 and never moves up to the previous row.
      case kBackspace:
        if (column_ > 1) --column_;
        break;
      case kBell:
        ++bells_;
        break;
      default:
        writeGlyph(byte);
        break;
    }
  }
}

void Screen::writeFormat(const char* format, ...) {
  // Almost every text fits the stack buffer; only a longer one costs an allocation.
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  // The first vsnprintf consumes arguments, so the second pass needs its own copy.
  va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  if (length < 0) {
    va_end(again);
    return;
  }
  // The returned length excludes the terminator, so 511 still fits; 512 or more means the text was
  // cut and must be formatted again.
  if (static_cast<std::size_t>(length) < sizeof buffer) {
    va_end(again);
    writeText(std::string_view(buffer, static_cast<std::size_t>(length)));
    return;
  }
  // One byte more for the terminator vsnprintf writes, trimmed by the resize below.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  text.resize(static_cast<std::size_t>(length));
  writeText(text);
}

void Screen::writeGlyph(std::uint8_t character) {
  *cellAt(absoluteCursorColumn(), absoluteCursorRow()) = Cell{character, attribute_};
  // Like the PC console the cursor never rests beyond the edge: filling the last column
  // wraps at once, and filling the last cell of the window scrolls it at once.
  if (++column_ > windowWidth()) {
    column_ = 1;
    lineFeed();
  }
}

void Screen::clearWindow() {
  clearRect(window_.left, window_.top, window_.right, window_.bottom);
  column_ = 1;
  row_ = 1;
}

void Screen::clearToLineEnd() {
  const int row = absoluteCursorRow();
  // Clears only to the window's right edge, not the screen's.
  clearRect(absoluteCursorColumn(), row, window_.right, row);
}

void Screen::insertLine() {
  const int width = windowWidth();
  // Copies bottom-up so each row is moved before it is overwritten; top-down would repeat the
  // cursor row down the whole window.
  for (int row = window_.bottom; row > absoluteCursorRow(); --row) {
    const Cell* from = cellAt(window_.left, row - 1);
    std::copy(from, from + width, cellAt(window_.left, row));
  }
  const int row = absoluteCursorRow();
  clearRect(window_.left, row, window_.right, row);
}

void Screen::deleteLine() {
  const int width = windowWidth();
  // Top-down here for the same reason: each row is read before the copy reaches it.
  for (int row = absoluteCursorRow(); row < window_.bottom; ++row) {
    const Cell* from = cellAt(window_.left, row + 1);
    std::copy(from, from + width, cellAt(window_.left, row));
  }
  clearRect(window_.left, window_.bottom, window_.right, window_.bottom);
}

void Screen::clearRect(int left, int top, int right, int bottom) {
  if (!isValidRect(left, top, right, bottom)) return;
  const Cell blank{kBlank, attribute_};
  for (int row = top; row <= bottom; ++row) {
    Cell* first = cellAt(left, row);
    // Filled one row at a time because a rectangle narrower than the screen is not contiguous in
    // cells_.
    std::fill(first, first + (right - left + 1), blank);
  }
}

void Screen::saveRect(int left, int top, int right, int bottom,
                      std::vector<std::uint8_t>& buffer) const {
  if (!isValidRect(left, top, right, bottom)) {
    buffer.clear();
    return;
  }
  // Resized to exactly this rectangle, so a buffer reused for a smaller one shrinks.
  buffer.resize(rectBytes(left, top, right, bottom));
  auto out = buffer.begin();
  for (int row = top; row <= bottom; ++row) {
    const Cell* cell = cellAt(left, row);
    for (int column = left; column <= right; ++column, ++cell) {
      *out++ = cell->character;
      *out++ = cell->attribute;
    }
  }
}

void Screen::restoreRect(int left, int top, int right, int bottom,
                         const std::vector<std::uint8_t>& buffer) {
  if (!isValidRect(left, top, right, bottom)) return;
  // A longer buffer is accepted; only its leading bytes are read.
  if (buffer.size() < rectBytes(left, top, right, bottom)) return;
  auto in = buffer.begin();
  for (int row = top; row <= bottom; ++row) {
    Cell* cell = cellAt(left, row);
    for (int column = left; column <= right; ++column, ++cell) {
      cell->character = *in++;
      cell->attribute = *in++;
    }
  }
}

TextState Screen::getTextState() const {
  return TextState{window_, attribute_, column_, row_};
}

void Screen::setTextState(const TextState& state) {
  const Rect& w = state.window;
  // The window goes first because moveCursor checks against it; a rejected window leaves the old
  // window and cursor, and a rejected cursor leaves the one setWindow just reset.
  setWindow(w.left, w.top, w.right, w.bottom);
  attribute_ = state.attribute;
  moveCursor(state.column, state.row);
}

const Cell& Screen::cell(int column, int row) const {
  static const Cell kOffScreen{};
  // Off-screen reads all share one default cell: a space in attribute 0x07.
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return kOffScreen;
  return *cellAt(column, row);
}

void Screen::setCell(int column, int row, Cell cell) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  *cellAt(column, row) = cell;
}

int Screen::takeBells() {
  const int bells = bells_;
  // Reset on reading so each bell is reported once.
  bells_ = 0;
  return bells;
}

std::string Screen::rowText(int row) const {
  if (row < 1 || row > kRows) return {};
  std::string text(kColumns, ' ');
  const Cell* cell = cellAt(1, row);
  for (int column = 0; column < kColumns; ++column, ++cell) {
    // Raw code page bytes, with no translation.
    text[static_cast<std::size_t>(column)] = static_cast<char>(cell->character);
  }
  return text;
}

std::string Screen::dump() const {
  std::string text;
  text.reserve(static_cast<std::size_t>(kColumns + 1) * kRows);
  for (int row = 1; row <= kRows; ++row) {
    if (row > 1) text += '\n';
    text += rowText(row);
  }
  return text;
}

std::string Screen::attributeDump() const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(static_cast<std::size_t>(kColumns * 2 + 1) * kRows);
  for (int row = 1; row <= kRows; ++row) {
    if (row > 1) text += '\n';
    const Cell* cell = cellAt(1, row);
    for (int column = 1; column <= kColumns; ++column, ++cell) {
      // High nibble first: attribute 0x1F gives "1F".
      text += kHex[cell->attribute >> 4];
      text += kHex[cell->attribute & 0x0F];
    }
  }
  return text;
}

void Screen::scrollWindowUp() {
  const int width = windowWidth();
  // Only the window's columns move; cells beside the window stay as they are.
  for (int row = window_.top; row < window_.bottom; ++row) {
    const Cell* from = cellAt(window_.left, row + 1);
    std::copy(from, from + width, cellAt(window_.left, row));
  }
  clearRect(window_.left, window_.bottom, window_.right, window_.bottom);
}

void Screen::lineFeed() {
  // Compared with the window's height because row_ is window-relative.
  if (row_ < windowHeight()) {
    ++row_;
  } else {
    scrollWindowUp();
  }
}

}  // namespace platform

#include "platform/renderer.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"

namespace platform {
namespace {

// The cursor, the pen and the output of one render.
class Painter {
 public:
  Painter(std::string& out, const Frame& next, const RenderOptions& options)
      : out_(out), next_(next), options_(options) {}

  void startFromScratch();
  void startFrom(const Frame& last);
  void paint(int column, int row);
  void moveTo(int column, int row);
  void shapeCursor(const Frame* last);
  void scrollUp(int top, int bottom, int lines);
  std::uint8_t pen() const { return static_cast<std::uint8_t>(pen_); }
  int firstRow() const { return options_.hiddenRows + 1; }

 private:
  std::string horizontalMove(int fromColumn, int toColumn, int row) const;
  void appendColours(std::uint8_t attribute);

  std::string& out_;
  const Frame& next_;
  const RenderOptions& options_;
  int column_ = 0;  // where the terminal's cursor is; 0 when unknown
  int row_ = 0;
  int pen_ = -1;  // the terminal's colours as an attribute; -1 when unknown
};

int clampTo(int value, int high) {
  return std::clamp(value, 1, high);
}

// Rows top to bottom of the terminal move up by lines; what they show afterwards at the
// bottom of the region is repainted.
struct Scroll {
  int top = 0;
  int bottom = 0;
  int lines = 0;
};

Scroll findScroll(const Frame& last, const Frame& next);

}  // namespace

Frame captureFrame(const Screen& screen) {
  Frame frame;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      frame.at(column, row) = screen.cell(column, row);
    }
  }
  frame.cursorColumn = screen.absoluteCursorColumn();
  frame.cursorRow = screen.absoluteCursorRow();
  frame.cursorShape = screen.cursorShape();
  return frame;
}

std::string render(const Frame* last, Frame& next, const RenderOptions& options) {
  std::string out;
  Painter painter(out, next, options);
  if (last == nullptr) {
    painter.startFromScratch();
  } else {
    painter.startFrom(*last);
  }

  // Text that scrolled is moved by the terminal instead of being sent again; the terminal
  // then shows `shown`, and the rows the scroll uncovered must be painted whole.
  Frame shown;
  std::array<bool, Screen::kRows + 1> uncovered{};
  Scroll scroll = last != nullptr ? findScroll(*last, next) : Scroll{};
  // Only the rows the terminal shows can scroll.
  scroll.top = std::max(scroll.top, painter.firstRow());
  if (scroll.top + scroll.lines > scroll.bottom) scroll = Scroll{};
  if (scroll.lines > 0) {
    shown = *last;
    for (int row = scroll.top; row <= scroll.bottom; ++row) {
      const bool moved = row + scroll.lines <= scroll.bottom;
      for (int column = 1; column <= Screen::kColumns; ++column) {
        if (moved) shown.at(column, row) = last->at(column, row + scroll.lines);
      }
      uncovered[static_cast<std::size_t>(row)] = !moved;
    }
    painter.scrollUp(scroll.top, scroll.bottom, scroll.lines);
    last = &shown;
  }

  for (int row = painter.firstRow(); row <= Screen::kRows; ++row) {
    const bool wholeRow = last == nullptr || uncovered[static_cast<std::size_t>(row)];
    for (int column = 1; column <= Screen::kColumns; ++column) {
      if (wholeRow || last->at(column, row) != next.at(column, row)) painter.paint(column, row);
    }
  }
  painter.moveTo(clampTo(next.cursorColumn, Screen::kColumns),
                 std::clamp(next.cursorRow, painter.firstRow(), Screen::kRows));
  painter.shapeCursor(last);
  next.pen = painter.pen();
  return out;
}

bool terminalHasTrueColour(const char* colorterm) {
  return colorterm != nullptr &&
         (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
}

namespace {

// DOS colour numbers in the order of the ANSI colours: DOS blue 1 is ANSI blue 4.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::uint8_t kVgaPalette[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Moves that print through unchanged cells are worth it only for a few of them.
constexpr int kLongestReprint = 6;

// A scroll is worth its sequences and the repaint of the rows it uncovers only when it
// saves this many rows more than it uncovers.
constexpr int kLeastScrollGain = 2;

bool sameRow(const Frame& a, int rowA, const Frame& b, int rowB) {
  const Cell* first = &a.at(1, rowA);
  return std::equal(first, first + Screen::kColumns, &b.at(1, rowB));
}

// The scroll that saves the most rows: a run of rows of next that last shows `lines` rows
// further down, scrolled as the region from the run's top to its bottom plus `lines`.
Scroll findScroll(const Frame& last, const Frame& next) {
  std::array<bool, Screen::kRows + 1> unchanged{};
  for (int row = 1; row <= Screen::kRows; ++row) {
    unchanged[static_cast<std::size_t>(row)] = sameRow(last, row, next, row);
  }
  Scroll best;
  int bestGain = kLeastScrollGain - 1;
  for (int lines = 1; lines < Screen::kRows; ++lines) {
    int runTop = 0;
    int saved = 0;
    for (int row = 1; row <= Screen::kRows - lines + 1; ++row) {
      const bool inRun = row <= Screen::kRows - lines && sameRow(next, row, last, row + lines);
      if (inRun) {
        if (runTop == 0) runTop = row, saved = 0;
        if (!unchanged[static_cast<std::size_t>(row)]) ++saved;
        continue;
      }
      if (runTop != 0 && saved - lines > bestGain) {
        bestGain = saved - lines;
        best = {runTop, row - 1 + lines, lines};
      }
      runTop = 0;
    }
  }
  return best;
}

void appendNumber(std::string& out, int value) {
  out += std::to_string(value);
}

std::string csi(int count, char final) {
  std::string s = "\x1b[";
  if (count != 1) appendNumber(s, count);
  s.push_back(final);
  return s;
}

void Painter::startFromScratch() {
  // Autowrap off first, so that drawing the bottom-right cell cannot scroll the screen.
  out_ += "\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
  column_ = 1;
  row_ = firstRow();
  pen_ = -1;
}

void Painter::startFrom(const Frame& last) {
  column_ = clampTo(last.cursorColumn, Screen::kColumns);
  row_ = std::clamp(last.cursorRow, firstRow(), Screen::kRows);
  pen_ = last.pen;
}

void Painter::paint(int column, int row) {
  moveTo(column, row);
  const Cell& cell = next_.at(column, row);
  if (cell.attribute != pen_) appendColours(cell.attribute);
  out_ += cp437GlyphUtf8(cell.character);
  // With autowrap off the cursor stays on the last column.
  if (column < Screen::kColumns) column_ = column + 1;
}

void Painter::moveTo(int column, int row) {
  if (column == column_ && row == row_) return;
  std::string best = "\x1b[";
  const int terminalRow = row - options_.hiddenRows;
  if (terminalRow != 1 || column != 1) appendNumber(best, terminalRow);
  if (column != 1) {
    best.push_back(';');
    appendNumber(best, column);
  }
  best.push_back('H');
  if (column_ != 0) {
    auto consider = [&best](std::string candidate) {
      if (candidate.size() < best.size()) best = std::move(candidate);
    };
    std::string vertical;
    if (row < row_) vertical = csi(row_ - row, 'A');
    if (row > row_) vertical = csi(row - row_, 'B');
    consider(vertical + horizontalMove(column_, column, row));
    consider(vertical + "\r" + horizontalMove(1, column, row));
    if (row == row_ + 1) consider("\r\n" + horizontalMove(1, column, row));
  }
  out_ += best;
  column_ = column;
  row_ = row;
}

void Painter::scrollUp(int top, int bottom, int lines) {
  // Line feeds at the bottom margin of a scrolling region work on every VT100 descendant.
  out_ += "\x1b[";
  appendNumber(out_, top - options_.hiddenRows);
  out_ += ';';
  appendNumber(out_, bottom - options_.hiddenRows);
  out_ += "r\x1b[";
  appendNumber(out_, bottom - options_.hiddenRows);
  out_ += 'H';
  out_.append(static_cast<std::size_t>(lines), '\n');
  // Resetting the region homes the cursor on some terminals and not on others.
  out_ += "\x1b[r";
  column_ = 0;
  row_ = 0;
}

void Painter::shapeCursor(const Frame* last) {
  const CursorShape shape = next_.cursorShape;
  if (last != nullptr && last->cursorShape == shape) return;
  if (shape == CursorShape::Hidden) {
    out_ += "\x1b[?25l";
    return;
  }
  if (last == nullptr || last->cursorShape == CursorShape::Hidden) out_ += "\x1b[?25h";
  // Blinking, like the PC's cursor: block 1, underline 3.
  out_ += shape == CursorShape::Block ? "\x1b[1 q" : "\x1b[3 q";
}

// From fromColumn to toColumn on the row the cursor is on: a relative move, or printing the
// cells in between again when they are few and already in the pen's colours.
std::string Painter::horizontalMove(int fromColumn, int toColumn, int row) const {
  if (toColumn == fromColumn) return {};
  if (toColumn < fromColumn) return csi(fromColumn - toColumn, 'D');
  std::string move = csi(toColumn - fromColumn, 'C');
  if (toColumn - fromColumn > kLongestReprint || pen_ < 0) return move;
  std::string reprint;
  for (int column = fromColumn; column < toColumn; ++column) {
    const Cell& cell = next_.at(column, row);
    if (cell.attribute != pen_) return move;
    reprint += cp437GlyphUtf8(cell.character);
  }
  return reprint.size() <= move.size() ? reprint : move;
}

void Painter::appendColours(std::uint8_t attribute) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  const bool blink = (attribute & 0x80) != 0;
  const bool known = pen_ >= 0;
  std::string codes;
  auto add = [&codes](const std::string& code) {
    if (!codes.empty()) codes.push_back(';');
    codes += code;
  };
  auto rgb = [](int colour) {
    const auto* c = kVgaPalette[colour];
    return std::to_string(c[0]) + ';' + std::to_string(c[1]) + ';' + std::to_string(c[2]);
  };
  if (!known) add("0");
  if (known && (pen_ & 0x80) != 0 && !blink) add("25");
  if (!known || (pen_ & 0x0F) != foreground) {
    if (options_.trueColour) {
      add("38;2;" + rgb(foreground));
    } else {
      add(std::to_string((foreground < 8 ? 30 : 90) + kAnsiColour[foreground & 7]));
    }
  }
  if (!known || ((pen_ >> 4) & 0x07) != background) {
    add(options_.trueColour ? "48;2;" + rgb(background)
                            : std::to_string(40 + kAnsiColour[background]));
  }
  if (blink && (!known || (pen_ & 0x80) == 0)) add("5");
  out_ += "\x1b[" + codes + "m";
  pen_ = attribute;
}

}  // namespace

}  // namespace platform

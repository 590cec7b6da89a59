/*
 * Tests render, which turns the frame the terminal last showed (or nothing, for a full repaint)
 * into the bytes that make it show the next frame. Small cases compare bytes exactly. Larger ones
 * replay the output through ModelTerminal, an 80-column emulator that fails on any sequence it
 * does not model, and then ask shows() whether glyphs, colours, cursor and pen match the frame.
 * Frames are 80 by 25 cells addressed 1-based as at(column, row). With hiddenRows the top rows are
 * dropped and the rest move up on a shorter terminal.
 */
#include "platform/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/cp437.h"

namespace platform {
namespace {

// A model of the terminal the renderer writes to, as far as the renderer uses it: cursor
// moves, SGR colours, clearing, autowrap off, UTF-8 glyphs. Anything else fails the test,
// so the renderer cannot send what this model does not understand.
class ModelTerminal {
 public:
  // A fresh cell is a blank in the terminal's default colours, which no DOS attribute equals. A
  // repaint that skips a cell is therefore caught by shows().
  struct ModelCell {
    std::uint8_t character = ' ';
    int attribute = -1;  // -1: the terminal's default colours
  };

  // Bytes are consumed one token at a time: ESC starts a CSI sequence, CR and LF move the cursor,
  // and anything else is one UTF-8 character. That character is mapped back to CP437 and stored
  // with the current pen.
  void apply(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1B) {
        i = escape(bytes, i);
      } else if (byte == '\r') {
        column = 1, ++i;
      } else if (byte == '\n') {
        // A line feed on the region's bottom margin scrolls only the region. Anywhere else it
        // moves down, and the assert forbids doing so from the screen's last row.
        if (row == marginBottom) {
          scrollRegion();
        } else {
          ASSERT_LT(row, rows) << "a line feed on the bottom row scrolls the screen";
          ++row;
        }
        ++i;
      } else {
        ASSERT_GE(byte, 0x20) << "control byte " << int(byte) << " sent";
        ASSERT_FALSE(autowrap) << "text sent with autowrap on";
        char32_t codePoint = 0;
        i = decodeUtf8(bytes, i, codePoint);
        // A code point with no CP437 character fails here, so every glyph the renderer sends must
        // round-trip.
        const auto character = unicodeToCp437(codePoint);
        ASSERT_TRUE(character.has_value());
        // Cells are row-major with 80 per row. Column 3 of row 2 is index (2 - 1) * 80 + 3 - 1 =
        // 82.
        ModelCell& cell = cells[(row - 1) * 80 + column - 1];
        cell.character = *character;
        cell.attribute = pen();
        // With autowrap off the cursor stays on column 80 after writing there, and the next
        // character overwrites that cell.
        if (column < 80) ++column;
      }
    }
  }

  // Whether the terminal shows the frame: its glyphs in its colours and its cursor. A
  // terminal of fewer rows shows the frame's bottom rows.
  ::testing::AssertionResult shows(const Frame& frame) const {
    // On 24 rows hidden is 1, so terminal row r is compared with frame row r + 1, and frame row 1
    // is never checked.
    const int hidden = 25 - rows;
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= 80; ++c) {
        const Cell& want = frame.at(c, r + hidden);
        const ModelCell& got = cells[(r - 1) * 80 + c - 1];
        // A frame cell holding character 0 is expected to appear as a blank.
        const std::uint8_t wantCharacter = want.character == 0 ? ' ' : want.character;
        if (got.character != wantCharacter || got.attribute != want.attribute) {
          return ::testing::AssertionFailure()
                 << "cell " << c << "," << r << " shows " << int(got.character) << "/"
                 << got.attribute << ", wanted " << int(wantCharacter) << "/"
                 << int(want.attribute);
        }
      }
    }
    // A cursor in a hidden frame row is expected on the terminal's top row. For example, cursorRow
    // 1 with hidden 1 gives max(0, 1) = 1.
    const int cursorRow = std::max(frame.cursorRow - hidden, 1);
    if (column != frame.cursorColumn || row != cursorRow) {
      return ::testing::AssertionFailure() << "cursor at " << column << "," << row << ", wanted "
                                           << frame.cursorColumn << "," << cursorRow;
    }
    if (visible != (frame.cursorShape != CursorShape::Hidden)) {
      return ::testing::AssertionFailure() << "cursor visibility";
    }
    // Shape is checked only while the cursor is visible. Block must have been set with parameter
    // 1, and any other visible shape with 3.
    if (visible && shape != (frame.cursorShape == CursorShape::Block ? 1 : 3)) {
      return ::testing::AssertionFailure() << "cursor shape " << shape;
    }
    // The model's pen must equal frame.pen, the pen render records in the frame it was given, so
    // the next render starts from the true state.
    if (pen() != frame.pen) return ::testing::AssertionFailure() << "pen " << pen();
    return ::testing::AssertionSuccess();
  }

  // marginBottom is initialised from rows, which works only because rows is declared before it.
  explicit ModelTerminal(int terminalRows = 25) : rows(terminalRows), marginBottom(rows) {}

  int rows;
  // The array always holds 25 rows, but only the first rows rows are written and compared.
  ModelCell cells[80 * 25];
  int column = 1;
  int row = 1;
  int foreground = -1;
  int background = -1;
  bool blink = false;
  bool autowrap = true;
  bool visible = true;
  // 0 until a cursor-shape sequence arrives, so a shape check fails if the renderer never set one.
  int shape = 0;
  int marginTop = 1;
  int marginBottom;

 private:
  // What a terminal with background colour erase does at the bottom margin.
  void scrollRegion() {
    // Row r + 1 lives at cells[r * 80 ...], so each row from marginTop to marginBottom - 1 takes
    // the contents of the row below it.
    for (int r = marginTop; r < marginBottom; ++r) {
      for (int c = 1; c <= 80; ++c) cells[(r - 1) * 80 + c - 1] = cells[r * 80 + c - 1];
    }
    // The row that scrolls in is cleared in the current pen, so the renderer must set the pen it
    // wants before scrolling.
    for (int c = 1; c <= 80; ++c) cells[(marginBottom - 1) * 80 + c - 1] = {' ', pen()};
  }

  int pen() const {
    // Until both colours have been set by SGR, the pen is the default, -1.
    if (foreground < 0 || background < 0) return -1;
    // Blink is bit 7, background bits 4 to 6 and foreground bits 0 to 3. Foreground 14 on
    // background 1 gives 0x1E.
    return (blink ? 0x80 : 0) | background << 4 | foreground;
  }

  // Only CSI is modelled. Parameter and intermediate bytes run up to the final byte in 0x40 to
  // 0x7E, so the space in "1 q" stays in parameters. A leading '?' marks a private mode.
  std::size_t escape(const std::string& bytes, std::size_t i) {
    EXPECT_EQ(bytes.at(i + 1), '[');
    std::size_t end = i + 2;
    while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
    const std::string parameters = bytes.substr(i + 2, end - i - 2);
    const char final = bytes.at(end);
    std::vector<int> numbers;
    std::size_t start = 0;
    const bool isPrivate = !parameters.empty() && parameters[0] == '?';
    const std::string digits = isPrivate ? parameters.substr(1) : parameters;
    // Numbers are split on ';' with atoi. "5;10" yields 5 and 10 and then stops once start passes
    // the end. An empty string yields no numbers, and a trailing ';' adds a 0.
    while (start <= digits.size() && !digits.empty()) {
      const std::size_t semicolon = std::min(digits.find(';', start), digits.size());
      numbers.push_back(std::atoi(digits.substr(start, semicolon - start).c_str()));
      start = semicolon + 1;
    }
    // A missing or zero count or position is taken as 1, as the relative moves below use it.
    const int first = numbers.empty() ? 1 : std::max(1, numbers[0]);
    if (isPrivate && numbers == std::vector<int>{7}) {
      autowrap = final == 'h';
    } else if (isPrivate && numbers == std::vector<int>{25}) {
      visible = final == 'h';
    } else if (final == 'q') {
      // For "3 q" atoi stops at the space and gives 3.
      shape = std::atoi(parameters.c_str());
    } else if (final == 'H') {
      row = numbers.empty() ? 1 : std::max(1, numbers[0]);
      column = numbers.size() < 2 ? 1 : std::max(1, numbers[1]);
    } else if (final == 'A') {
      row -= first;
    } else if (final == 'B') {
      row += first;
    } else if (final == 'C') {
      column += first;
    } else if (final == 'D') {
      column -= first;
    } else if (final == 'r') {
      // With no parameters the region is the whole terminal, and a missing bottom means the last
      // row.
      marginTop = numbers.empty() ? 1 : first;
      marginBottom = numbers.size() < 2 ? rows : numbers[1];
      EXPECT_LT(marginTop, marginBottom) << "a scrolling region of one row";
      EXPECT_LE(marginBottom, rows);
      // The region sequence also moves the cursor home, so the renderer must position the cursor
      // again after setting a region.
      row = 1, column = 1;  // setting the region homes the cursor
    } else if (final == 'J' && parameters == "2") {
      // Only a whole-screen erase is modelled, and it fills every cell with the current pen.
      for (ModelCell& cell : cells) cell = {' ', pen()};
    } else if (final == 'm') {
      sgr(numbers.empty() ? std::vector<int>{0} : numbers);
    } else {
      ADD_FAILURE() << "unexpected sequence ESC[" << parameters << final;
    }
    // This is checked after every sequence, so a relative move that overshoots fails even if a
    // later move would correct it.
    EXPECT_TRUE(column >= 1 && column <= 80 && row >= 1 && row <= rows)
        << "cursor moved off the screen";
    return end + 1;
  }

  void sgr(const std::vector<int>& codes) {
    // ANSI colour order differs from DOS order. SGR 34 gives kDos[4] = 1, the attribute colour
    // sent as 34 in DosColoursBecomeAnsiColours.
    static constexpr int kDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (std::size_t k = 0; k < codes.size(); ++k) {
      const int code = codes[k];
      if (code == 0) {
        foreground = background = -1, blink = false;
      } else if (code == 5) {
        blink = true;
      } else if (code == 25) {
        blink = false;
      } else if (code >= 30 && code <= 37) {
        foreground = kDos[code - 30];
      } else if (code >= 90 && code <= 97) {
        foreground = 8 + kDos[code - 90];
      } else if (code >= 40 && code <= 47) {
        background = kDos[code - 40];
      } else if ((code == 38 || code == 48) && k + 4 < codes.size() && codes[k + 1] == 2) {
        const int colour = vgaColour(codes[k + 2], codes[k + 3], codes[k + 4]);
        (code == 38 ? foreground : background) = colour;
        k += 4;
      } else {
        ADD_FAILURE() << "unexpected SGR " << code;
      }
    }
  }

  static int vgaColour(int r, int g, int b) {
    // Only 0, 0x55 and 0xAA get their own levels, and any other value counts as 3. For example,
    // 255,255,85 gives the key "331", entry 14.
    auto level = [](int v) { return v == 0 ? 0 : v == 0x55 ? 1 : v == 0xAA ? 2 : 3; };
    static const char* const kPalette[16] = {"000", "002", "020", "022", "200", "202",
                                             "210", "222", "111", "113", "131", "133",
                                             "311", "313", "331", "333"};
    const std::string key = {char('0' + level(r)), char('0' + level(g)), char('0' + level(b))};
    for (int i = 0; i < 16; ++i) {
      if (key == kPalette[i]) return i;
    }
    ADD_FAILURE() << "not a VGA colour: " << r << "," << g << "," << b;
    return -1;
  }

  // Decoding does no validation. The lead byte gives the length, and the mask 0x7F >> length keeps
  // its payload bits (0x1F for two bytes). For example, C3 A4 gives (3 << 6) | 0x24 = 0xE4.
  static std::size_t decodeUtf8(const std::string& bytes, std::size_t i, char32_t& out) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    out = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) out = (out << 6) | (bytes.at(i + k) & 0x3F);
    return i + length;
  }
};

Frame blankFrame() {
  Frame frame;
  // The pen render compares against, so each case below counts only what differs from attribute
  // 0x07.
  frame.pen = 0x07;
  return frame;
}

TEST(Renderer, OneChangedCellIsOneMoveAndOneCharacter) {
  const Frame last = blankFrame();
  Frame next = last;
  next.at(10, 5).character = 'X';
  next.cursorColumn = 11;
  next.cursorRow = 5;
  // A single cursor position to row 5, column 10 and the character suffice, because writing X
  // leaves the cursor at 11,5, where next wants it.
  EXPECT_EQ(render(&last, next), "\x1b[5;10HX");

  // The cursor goes back where the screen has it.
  Frame stay = last;
  stay.at(10, 5).character = 'X';
  // The frame's cursor keeps its default, which the trailing ESC[H places at 1,1, so the renderer
  // must move it back after writing.
  EXPECT_EQ(render(&last, stay), "\x1b[5;10HX\x1b[H");
}

TEST(Renderer, NothingChangedSendsNothing) {
  Frame last = blankFrame();
  last.at(3, 3) = {'a', 0x1E};
  last.cursorShape = CursorShape::Hidden;
  Frame next = last;
  EXPECT_EQ(render(&last, next), "");
  // render writes the pen it leaves into next, so an empty output must leave the pen unchanged.
  EXPECT_EQ(next.pen, last.pen);
}

TEST(Renderer, NeighbouringAndNearbyCellsShareOneMove) {
  const Frame last = blankFrame();
  Frame next = last;
  next.at(10, 5).character = 'X';
  next.at(11, 5).character = 'Y';
  next.at(13, 5).character = 'Z';  // one unchanged blank between: printed, not skipped
  next.at(40, 5).character = 'W';  // far: a relative move
  next.cursorColumn = 41;
  next.cursorRow = 5;
  // After Z the cursor sits at column 14, and W is at 40, so a forward move of 40 - 14 = 26 is
  // sent.
  EXPECT_EQ(render(&last, next), "\x1b[5;10HXY Z\x1b[26CW");
}

TEST(Renderer, DosColoursBecomeAnsiColours) {
  struct Case {
    std::uint8_t attribute;
    const char* sgr;
  };
  // From grey on black, only what differs is sent.
  const Case cases[] = {
      {0x01, "\x1b[34m"}, {0x02, "\x1b[32m"}, {0x03, "\x1b[36m"},      {0x04, "\x1b[31m"},
      {0x05, "\x1b[35m"}, {0x06, "\x1b[33m"}, {0x00, "\x1b[30m"},      {0x08, "\x1b[90m"},
      {0x09, "\x1b[94m"}, {0x0B, "\x1b[96m"}, {0x0C, "\x1b[91m"},      {0x0E, "\x1b[93m"},
      {0x0F, "\x1b[97m"}, {0x17, "\x1b[44m"}, {0x37, "\x1b[46m"},      {0x67, "\x1b[43m"},
      {0x47, "\x1b[41m"}, {0x87, "\x1b[5m"},  {0x9F, "\x1b[97;44;5m"}, {0x1E, "\x1b[93;44m"},
  };
  for (const Case& c : cases) {
    const Frame last = blankFrame();
    Frame next = last;
    next.at(1, 1) = {'A', c.attribute};
    next.cursorColumn = 2;
    // 0x87 differs only in the blink bit, so only ESC[5m is sent, while 0x9F changes foreground,
    // background and blink at once.
    EXPECT_EQ(render(&last, next), std::string(c.sgr) + "A") << int(c.attribute);
    EXPECT_EQ(next.pen, c.attribute);
  }

  // Blink goes off by itself.
  Frame last = blankFrame();
  last.pen = 0x9F;
  Frame next = last;
  next.at(1, 1) = {'A', 0x1F};
  next.at(2, 1) = {'B', 0x0E};
  next.cursorColumn = 3;
  // From 0x9F to 0x1F only blink changes, so ESC[25m is sent. Then 0x0E changes foreground 15 to
  // 14 and background 1 to 0, so ESC[93;40m is sent.
  EXPECT_EQ(render(&last, next), "\x1b[25mA\x1b[93;40mB");
}

TEST(Renderer, TrueColourSendsTheVgaPalette) {
  const Frame last = blankFrame();
  Frame next = last;
  next.at(1, 1) = {'A', 0x1E};
  next.at(2, 1) = {'B', 0x16};
  next.cursorColumn = 3;
  // 0x1E sends foreground 14 and background 1 as VGA triples. B's 0x16 shares that background, so
  // only its foreground triple 170,85,0 is sent.
  EXPECT_EQ(render(&last, next, {.trueColour = true}),
            "\x1b[38;2;255;255;85;48;2;0;0;170mA\x1b[38;2;170;85;0mB");
  EXPECT_TRUE(terminalHasTrueColour("truecolor"));
  EXPECT_TRUE(terminalHasTrueColour("24bit"));
  EXPECT_FALSE(terminalHasTrueColour("256"));
  EXPECT_FALSE(terminalHasTrueColour(nullptr));
}

TEST(Renderer, CursorShapeAndVisibilityOnlyWhenTheyChange) {
  Frame last = blankFrame();
  Frame next = last;
  next.cursorShape = CursorShape::Hidden;
  EXPECT_EQ(render(&last, next), "\x1b[?25l");
  last = next;
  next.cursorShape = CursorShape::Block;
  // Showing the cursor again also sends the shape, as both changed from the hidden frame.
  EXPECT_EQ(render(&last, next), "\x1b[?25h\x1b[1 q");
  last = next;
  next.cursorShape = CursorShape::Normal;
  // The cursor is already visible, so only the shape changes.
  EXPECT_EQ(render(&last, next), "\x1b[3 q");
  last = next;
  next.cursorColumn = 80;
  next.cursorRow = 25;
  // Only the cursor moved, so the single sequence is a position.
  EXPECT_EQ(render(&last, next), "\x1b[25;80H");
}

TEST(Renderer, FullRepaintDrawsEveryCellWithAutowrapOff) {
  Frame next = blankFrame();
  for (int c = 1; c <= 80; ++c) next.at(c, 25) = {'=', 0x1F};
  // With autowrap on, writing column 80 of the last row would scroll the screen, and the model
  // fails any text sent before autowrap goes off.
  next.at(80, 25) = {0xBC, 0x1F};  // the cell that would scroll the screen
  // The cell must go out as its CP437 glyph in UTF-8, since a raw 0x1B would be parsed as an
  // escape.
  next.at(1, 1) = {0x1B, 0x07};    // a glyph, never an escape
  next.cursorColumn = 5;
  next.cursorRow = 12;
  const std::string bytes = render(nullptr, next);
  EXPECT_EQ(bytes.rfind("\x1b[?7l", 0), 0u) << "autowrap goes off before any cell";
  // Every cell of the 2000 takes at least one byte, and the upper bound leaves about 200 for
  // positioning, colours and the glyphs above ASCII.
  EXPECT_GT(bytes.size(), 2000u);
  EXPECT_LT(bytes.size(), 2200u);
  ModelTerminal terminal;
  terminal.apply(bytes);
  EXPECT_TRUE(terminal.shows(next));
}

Frame textPage(int firstLine) {
  Frame frame;
  for (int row = 1; row <= 25; ++row) {
    // Row r of textPage(n) reads line n + r, so textPage(n) is textPage(0) moved up n rows. Only
    // the start of each row holds text.
    const std::string line = "Line " + std::to_string(firstLine + row) + " of a long message";
    for (std::size_t i = 0; i < line.size(); ++i) {
      frame.at(static_cast<int>(i) + 1, row) = {static_cast<std::uint8_t>(line[i]), 0x07};
    }
  }
  return frame;
}

TEST(Renderer, ScrolledTextIsMovedByTheTerminalNotSentAgain) {
  struct Case {
    const char* name;
    int lines;
    bool keepStatusRow;
  };
  for (const Case c : {Case{"one line, whole screen", 1, false}, Case{"three lines", 3, false},
                       Case{"above a fixed status row", 1, true}}) {
    Frame shown = textPage(0);
    Frame next = textPage(c.lines);
    if (c.keepStatusRow) {
      for (int column = 1; column <= 80; ++column) {
        // The status row is the same in both frames, so the scroll must be confined to a region
        // above it.
        shown.at(column, 25) = next.at(column, 25) = {'=', 0x70};
      }
    }
    ModelTerminal terminal;
    terminal.apply(render(nullptr, shown));
    // A scroll of three lines must fit in 100 + 240 = 340 bytes, far less than resending the 25
    // rows.
    const std::string bytes = render(&shown, next);
    // The rows that scroll in are sent whole; the rest is moved by the terminal.
    EXPECT_LT(bytes.size(), 100u + 80u * c.lines) << c.name;
    terminal.apply(bytes);
    EXPECT_TRUE(terminal.shows(next)) << c.name;
  }
}

// On a terminal of 24 rows the frame's first row is never sent and the rest shows one row
// higher.
class RendererOnRows : public ::testing::TestWithParam<int> {};

TEST_P(RendererOnRows, RandomChangesLeaveTheTerminalShowingTheNewFrame) {
  const int rows = GetParam();
  const RenderOptions options{.hiddenRows = 25 - rows};
  // A fixed seed makes every run replay the same 200 rounds.
  std::mt19937 random(62);
  const std::uint8_t attributes[] = {0x07, 0x1E, 0x1F, 0x70, 0x9E, 0x0F, 0x30};
  auto randomCell = [&] {
    return Cell{static_cast<std::uint8_t>(random() % 256), attributes[random() % 7]};
  };
  Frame shown;
  for (Cell& cell : shown.cells) cell = randomCell();
  ModelTerminal terminal(rows);
  terminal.apply(render(nullptr, shown, options));
  ASSERT_TRUE(terminal.shows(shown));
  for (int round = 0; round < 200; ++round) {
    Frame next = shown;
    if (round % 5 == 4) {
      // Part of the screen scrolls up, as a reading screen does.
      const int top = 1 + static_cast<int>(random() % 20);
      // top is at most 20 and bottom at most 25. lines runs from 1 to bottom - top, so at least
      // one row always scrolls in.
      const int bottom = top + 1 + static_cast<int>(random() % (25 - top));
      const int lines = 1 + static_cast<int>(random() % (bottom - top));
      for (int row = top; row <= bottom; ++row) {
        for (int column = 1; column <= 80; ++column) {
          next.at(column, row) =
              row + lines <= bottom ? shown.at(column, row + lines) : randomCell();
        }
      }
    }
    // Every third round has a single change, to test the smallest updates. The others have up to
    // 199 runs of one to six cells.
    const int changes = round % 3 == 0 ? 1 : static_cast<int>(random() % 200);
    for (int k = 0; k < changes; ++k) {
      const auto start = random() % next.cells.size();
      // The run is clamped so it never passes the last cell.
      const auto length = std::min<std::size_t>(1 + random() % 6, next.cells.size() - start);
      for (std::size_t i = start; i < start + length; ++i) next.cells[i] = randomCell();
    }
    next.cursorColumn = 1 + static_cast<int>(random() % 80);
    next.cursorRow = 1 + static_cast<int>(random() % 25);
    // This draws each of the three shapes, including Hidden.
    next.cursorShape = static_cast<CursorShape>(random() % 3);
    // Odd rounds use 24-bit colour, so both colour encodings must keep the model in step.
    terminal.apply(render(&shown, next, {.trueColour = round % 2 == 1, .hiddenRows = 25 - rows}));
    ASSERT_TRUE(terminal.shows(next)) << "round " << round;
    shown = next;
  }
}

// Each random test runs on a 25-row and a 24-row terminal.
INSTANTIATE_TEST_SUITE_P(Renderer, RendererOnRows, ::testing::Values(25, 24));

TEST(Renderer, OnTwentyFourRowsTheFirstRowIsNeverSent) {
  Frame frame = blankFrame();
  frame.at(1, 1) = {'T', 0x07};
  frame.at(1, 2) = {'S', 0x07};
  frame.cursorRow = 1;
  const std::string bytes = render(nullptr, frame, {.hiddenRows = 1});
  // T is in frame row 1, which hiddenRows = 1 drops entirely.
  EXPECT_EQ(bytes.find('T'), std::string::npos) << bytes;
  ModelTerminal terminal(24);
  terminal.apply(bytes);
  EXPECT_TRUE(terminal.shows(frame));
  // S from frame row 2 lands in the terminal's top-left cell.
  EXPECT_EQ(terminal.cells[0].character, 'S');
}

}  // namespace
}  // namespace platform

/*
 * Checks that an AnsiInterpreter drives a Screen as the tests expect. Graphic rendition codes
 * become DOS colour attributes, and cursor moves and erases stay inside the screen's window.
 * Unknown or broken sequences vanish without eating text, and control bytes act as they do on the
 * screen. Each case builds a fresh Screen and interpreter, feeds it byte strings, then reads back
 * cells, rows and the cursor. The last tests check that a sequence split across feed calls at any
 * byte acts like the whole one, and that a very long parameter list does no harm.
 */
#include "platform/ansi_interpreter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::AnsiInterpreter;
using platform::Cell;
using platform::Screen;

// A screen covered in dots, so that erasing shows exactly which cells it reached.
Screen dottedScreen() {
  // Rows and columns are 1-based here and run up to kRows and kColumns.
  Screen screen;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      screen.setCell(column, row, Cell{'.', 0x07});
    }
  }
  return screen;
}

// Returns the columns from left to right of one row, both ends included; rowText is indexed from
// 0, hence the minus one.
std::string slice(const Screen& screen, int row, int left, int right) {
  return screen.rowText(row).substr(static_cast<std::size_t>(left - 1),
                                    static_cast<std::size_t>(right - left + 1));
}

TEST(AnsiInterpreter, GraphicRenditionGivesDosAttributes) {
  struct Case {
    const char* sequence;
    std::uint8_t attribute;
  };
  // The attribute holds the background in the high nibble and the foreground in the low one, with
  // 0x08 as intensity and 0x80 as blink. So "[34;47m" gives blue 1 on white 7, which is 0x71. In
  // "[1;7;31;44m", red 4 and blue 1 swap to 0x41, and intensity 8 is then added to the foreground
  // for 0x49.
  const Case cases[] = {
      {"\x1b[30m", 0x00},
      {"\x1b[31m", 0x04},  // red
      {"\x1b[32m", 0x02},  // green
      {"\x1b[33m", 0x06},  // yellow is brown
      {"\x1b[34m", 0x01},  // blue
      {"\x1b[35m", 0x05},  // magenta
      {"\x1b[36m", 0x03},  // cyan
      {"\x1b[37m", 0x07},
      {"\x1b[1;33m", 0x0E},  // bold brown is yellow
      {"\x1b[1m\x1b[30m", 0x08},
      {"\x1b[34;47m", 0x71},
      {"\x1b[44m", 0x17},
      {"\x1b[46;1m", 0x3F},
      {"\x1b[5;31m", 0x84},
      {"\x1b[1;31;44m\x1b[0m", 0x07},
      {"\x1b[1;31;44m\x1b[m", 0x07},
      {"\x1b[1;31;44m\x1b[;32m", 0x02},
      {"\x1b[7m", 0x70},
      {"\x1b[1;7;31;44m", 0x49},  // reversed, and the intensity stays on the foreground
      {"\x1b[8;31;44m", 0x11},    // concealed: drawn in the background colour
      {"\x1b[1;5;7;8;31;44m\x1b[22;25;27;28m", 0x14},
      {"\x1b[31;44m\x1b[39m", 0x17},
      {"\x1b[31;44m\x1b[49m", 0x04},
      {"\x1b[38;5;1m", 0x07},         // a 256-colour foreground is skipped, 5 is no blink
      {"\x1b[48;2;5;5;5;31m", 0x04},  // as is a true-colour background
      {"\x1b[99;31m", 0x04},          // unknown codes are skipped
  };
  for (const Case& c : cases) {
    Screen screen;
    AnsiInterpreter ansi(screen);
    ansi.feed(c.sequence);
    // The printed x is what takes the attribute, because a sequence alone writes no cell.
    ansi.feed("x");
    // Streaming c.sequence + 1 skips the ESC, so the failure message stays readable.
    EXPECT_EQ(screen.cell(1, 1).character, 'x') << c.sequence + 1;
    EXPECT_EQ(int{screen.cell(1, 1).attribute}, int{c.attribute}) << c.sequence + 1;
  }
}

// The interpreter begins with whatever attribute the screen holds. From 0x1E, code 22 clears
// intensity to give 0x16, and code 41 then puts red 4 in the background for 0x46.
TEST(AnsiInterpreter, StartsFromTheCallersColours) {
  Screen screen;
  screen.setAttribute(0x1E);
  AnsiInterpreter ansi(screen);
  ansi.feed("a\x1b[22mb\x1b[41mc");
  EXPECT_EQ(screen.cell(1, 1).attribute, 0x1E);
  EXPECT_EQ(screen.cell(2, 1).attribute, 0x16);
  EXPECT_EQ(screen.cell(3, 1).attribute, 0x46);
}

TEST(AnsiInterpreter, CursorSequencesStayInTheWindow) {
  struct Case {
    const char* sequence;
    int column;  // window-relative, in a window 20 wide and 10 high
    int row;
  };
  // A missing or zero parameter counts as 1, so "[;7H" lands in row 1 and "[0A" still moves up one
  // row. Values that are too large stop at the window's edge, even one too big for any integer.
  const Case cases[] = {
      {"\x1b[5;10H", 10, 5},
      {"\x1b[5;10f", 10, 5},
      {"\x1b[H", 1, 1},
      {"\x1b[;7H", 7, 1},
      {"\x1b[3H", 1, 3},
      {"\x1b[0;0H", 1, 1},
      {"\x1b[99;999H", 20, 10},
      {"\x1b[5;5H\x1b[A", 5, 4},
      {"\x1b[5;5H\x1b[2B", 5, 7},
      {"\x1b[5;5H\x1b[3C", 8, 5},
      {"\x1b[5;5H\x1b[4D", 1, 5},
      {"\x1b[5;5H\x1b[0A", 5, 4},
      {"\x1b[5;5H\x1b[9A", 5, 1},
      {"\x1b[5;5H\x1b[99B", 5, 10},
      {"\x1b[5;5H\x1b[99C", 20, 5},
      {"\x1b[5;5H\x1b[99D", 1, 5},
      {"\x1b[99999999999999999999A", 1, 1},
      {"\x1b[2;3H\x1b[s\x1b[9;9H\x1b[u", 3, 2},
  };
  for (const Case& c : cases) {
    Screen screen;
    // Columns 11 to 30 and rows 6 to 15 make the 20 by 10 window the cases assume.
    screen.setWindow(11, 6, 30, 15);
    AnsiInterpreter ansi(screen);
    ansi.feed(c.sequence);
    EXPECT_EQ(screen.cursorColumn(), c.column) << c.sequence + 1;
    EXPECT_EQ(screen.cursorRow(), c.row) << c.sequence + 1;
  }
}

// The cursor saved at column 60, row 20 of the full screen does not fit in a 40 by 10 window, so
// the restore stops at the window's bottom right corner.
TEST(AnsiInterpreter, RestoredCursorIsClampedToANarrowerWindow) {
  Screen screen;
  AnsiInterpreter ansi(screen);
  ansi.feed("\x1b[20;60H\x1b[s");
  screen.setWindow(1, 1, 40, 10);
  ansi.feed("\x1b[u");
  EXPECT_EQ(screen.cursorColumn(), 40);
  EXPECT_EQ(screen.cursorRow(), 10);
}

TEST(AnsiInterpreter, EraseReachesExactlyTheCellsAsked) {
  struct Case {
    const char* sequence;
    const char* rows[5];  // absolute rows 2 to 6, columns 2 to 7; the window is 3..6 x 3..5
    int column;           // cursor afterwards, window-relative
    int row;
  };
  // No erase touches the dots outside the window. "[2J" also moves the cursor home, while the
  // other modes leave it at 2,2. The unknown modes 5 and 7 erase nothing.
  const Case cases[] = {
      {"\x1b[2J", {"......", ".    .", ".    .", ".    .", "......"}, 1, 1},
      {"\x1b[J", {"......", ".xxxx.", ".x   .", ".    .", "......"}, 2, 2},
      {"\x1b[0J", {"......", ".xxxx.", ".x   .", ".    .", "......"}, 2, 2},
      {"\x1b[1J", {"......", ".    .", ".  xx.", ".xxxx.", "......"}, 2, 2},
      {"\x1b[K", {"......", ".xxxx.", ".x   .", ".xxxx.", "......"}, 2, 2},
      {"\x1b[1K", {"......", ".xxxx.", ".  xx.", ".xxxx.", "......"}, 2, 2},
      {"\x1b[2K", {"......", ".xxxx.", ".    .", ".xxxx.", "......"}, 2, 2},
      {"\x1b[5J\x1b[7K", {"......", ".xxxx.", ".xxxx.", ".xxxx.", "......"}, 2, 2},
  };
  for (const Case& c : cases) {
    Screen screen = dottedScreen();
    screen.setWindow(3, 3, 6, 5);
    AnsiInterpreter ansi(screen);
    // Eleven glyphs: a twelfth would fill the window's last cell and scroll it.
    ansi.feed("xxxxxxxxxxx\x1b[2;2H\x1b[44m");
    screen.setCell(6, 5, Cell{'x', 0x07});
    ansi.feed(c.sequence);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(slice(screen, i + 2, 2, 7), c.rows[i]) << c.sequence + 1 << " row " << i + 2;
    }
    EXPECT_EQ(screen.cursorColumn(), c.column) << c.sequence + 1;
    EXPECT_EQ(screen.cursorRow(), c.row) << c.sequence + 1;
  }
  // Erased cells take the current colours.
  Screen screen;
  AnsiInterpreter ansi(screen);
  ansi.feed("\x1b[44;33m\x1b[2J");
  // Blue 1 in the background over brown 6 in the foreground gives 0x16, even in the screen's far
  // corner.
  EXPECT_EQ(screen.cell(80, 25).attribute, 0x16);
}

TEST(AnsiInterpreter, UnknownSequencesAreSwallowed) {
  Screen screen;
  AnsiInterpreter ansi(screen);
  // The literal is split after the ESC because "\x1b7e" would otherwise read as one hex escape.
  // The second ESC before "[31m" drops the first one, so only j turns red.
  ansi.feed(
      "a\x1b[?7hb\x1b[6nc\x1b(Bd\x1b"
      "7e\x1b[1;2;3zf\x1b[=3hg\x1b[1 qh\x1b[4:3mi\x1b\x1b[31mj");
  // Ten letters remain, one after each swallowed sequence, and the cell after them stays blank.
  EXPECT_EQ(slice(screen, 1, 1, 11), "abcdefghij ");
  EXPECT_EQ(screen.cell(10, 1).attribute, 0x04);
  EXPECT_EQ(screen.cell(9, 1).attribute, 0x07);  // "4:3" is not underline-and-blink
}

TEST(AnsiInterpreter, ABrokenSequenceLosesNoText) {
  Screen screen;
  AnsiInterpreter ansi(screen);
  // A sequence cut short by a line end: the line end and the text after it still show.
  ansi.feed("\x1b[12\r\nHello");
  EXPECT_EQ(slice(screen, 2, 1, 6), "Hello ");
  // A lone ESC before a CP437 frame character drops only the ESC.
  ansi.feed("\x1b\xc9");
  // After Hello the cursor is at column 6, which is where the frame glyph lands.
  EXPECT_EQ(screen.cell(6, 2).character, 0xC9);
}

TEST(AnsiInterpreter, ControlBytesActAsOnTheScreen) {
  Screen screen;
  AnsiInterpreter ansi(screen);
  // CR returns to column 1, so X replaces a. LF goes down one row but keeps column 2, and the
  // backspace then lets Z replace Y. The bell is counted instead of drawn, while 0x01 is drawn as
  // a glyph.
  ansi.feed("abc\rX\nY\bZ\a\x01");
  EXPECT_EQ(slice(screen, 1, 1, 4), "Xbc ");
  EXPECT_EQ(slice(screen, 2, 1, 4), " Z\x01 ");
  EXPECT_EQ(screen.takeBells(), 1);
}

TEST(AnsiInterpreter, TabMovesToTheNextStopWithoutWriting) {
  struct Case {
    int from;
    int to;
  };
  // Stops fall every eight columns starting at 1, so 8 goes to 9 and 72 goes to 73. From 73 there
  // is no further stop, so the cursor halts at column 80 and stays there.
  const Case cases[] = {{1, 9}, {5, 9}, {8, 9}, {9, 17}, {72, 73}, {73, 80}, {80, 80}};
  for (const Case& c : cases) {
    Screen screen = dottedScreen();
    screen.moveCursor(c.from, 3);
    AnsiInterpreter ansi(screen);
    ansi.feed("\t");
    EXPECT_EQ(screen.cursorColumn(), c.to) << c.from;
    EXPECT_EQ(screen.cursorRow(), 3) << c.from;
    // The row must still be all dots, because the tab only moves the cursor.
    EXPECT_EQ(screen.rowText(3), std::string(80, '.')) << c.from;
  }
}

TEST(AnsiInterpreter, SequencesSplitAcrossFeedsActAsWhole) {
  const std::string text =
      "\x1b[2J\x1b[1;33;44mTitle\x1b[0m\r\n\x1b[10;5Hplain\x1b[s\x1b[3A\x1b[31mup\x1b[u"
      "\x1b[Kback\x1b[?25l\x1b(B\ttab\x1b[1K\x1b[38;5;200mend";
  Screen whole;
  AnsiInterpreter(whole).feed(text);

  // Every cut from 0 to the full length is tried, including the empty pieces at both ends.
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    Screen pieces;
    AnsiInterpreter ansi(pieces);
    ansi.feed(std::string_view(text).substr(0, cut));
    ansi.feed(std::string_view(text).substr(cut));
    ASSERT_EQ(pieces.dump(), whole.dump()) << "cut at " << cut;
    ASSERT_EQ(pieces.attributeDump(), whole.attributeDump()) << "cut at " << cut;
    ASSERT_EQ(pieces.cursorColumn(), whole.cursorColumn()) << "cut at " << cut;
  }

  Screen bytes;
  AnsiInterpreter ansi(bytes);
  // Feeding one byte per call is the hardest split, since every sequence then arrives across
  // several calls.
  for (const char c : text) ansi.feed(std::string_view(&c, 1));
  EXPECT_EQ(bytes.dump(), whole.dump());
  EXPECT_EQ(bytes.attributeDump(), whole.attributeDump());
  EXPECT_EQ(slice(whole, 1, 1, 6), "Title ");
  EXPECT_EQ(whole.cell(1, 1).attribute, 0x1E);
}

TEST(AnsiInterpreter, ManyParametersAreHarmless) {
  Screen screen;
  AnsiInterpreter ansi(screen);
  std::string sequence = "\x1b[";
  // Forty parameters of 1 push the 31 far past the sixteenth place, so red never applies: the
  // default 7 plus intensity 8 gives 0x0F.
  for (int i = 0; i < 40; ++i) sequence += "1;";
  sequence += "31mx";
  ansi.feed(sequence);
  // Parameters past the sixteenth are dropped; the bold ones before them still count.
  EXPECT_EQ(screen.cell(1, 1).attribute, 0x0F);
}

}  // namespace

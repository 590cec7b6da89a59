/*
 * Exercises platform::Screen, an 80x25 grid of character and attribute cells with a text window, a
 * cursor kept relative to that window, and a current attribute. Output, scrolling, line insertion
 * and deletion, and clearing all stay inside the window. The ScreenTest fixture checks this by
 * pre-filling every cell with grey dots, so any stray change shows. setCell and cell address cells
 * absolutely, counting from 1, while dump, attributeDump and rowText render the grid as text for
 * comparison. Rectangles save to and restore from byte buffers, and window, attribute and cursor
 * round-trip through TextState.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Cell;
using platform::Rect;
using platform::Screen;

// A screen covered in dots, so that anything an operation touches outside its window shows.
class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() {
    for (int row = 1; row <= Screen::kRows; ++row) {
      for (int column = 1; column <= Screen::kColumns; ++column) {
        screen.setCell(column, row, Cell{'.', 0x07});
      }
    }
  }

  // The part of a row between two absolute columns.
  std::string slice(int row, int left, int right) const {
    // rowText counts columns from 1, so left - 1 is the string index. For example, slice(5, 9, 15)
    // gives the seven characters of columns 9 to 15.
    return screen.rowText(row).substr(static_cast<std::size_t>(left - 1),
                                      static_cast<std::size_t>(right - left + 1));
  }

  // A window of rows 'A', 'B', 'C', ... so that moved rows can be told apart.
  void fillWindowWithRowLetters() {
    const Rect w = screen.window();
    for (int row = w.top; row <= w.bottom; ++row) {
      for (int column = w.left; column <= w.right; ++column) {
        // Letters count from the window's top row: the top row gets 'A', the next 'B', and so on.
        screen.setCell(column, row, Cell{static_cast<std::uint8_t>('A' + row - w.top), 0x07});
      }
    }
  }

  Screen screen;
};

TEST(ScreenStart, IsABlankGreyScreenWithTheCursorHome) {
  Screen screen;
  // A new screen's window is the whole screen, with Rect fields in left, top, right, bottom order.
  EXPECT_EQ(screen.window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.attribute(), 0x07);
  std::string expected;
  std::string expectedAttributes;
  for (int row = 1; row <= 25; ++row) {
    if (row > 1) {
      expected += '\n';
      expectedAttributes += '\n';
    }
    expected += std::string(80, ' ');
    // attributeDump writes each attribute as two hex digits, so each row is 160 characters.
    for (int column = 1; column <= 80; ++column) expectedAttributes += "07";
  }
  EXPECT_EQ(screen.dump(), expected);
  EXPECT_EQ(screen.attributeDump(), expectedAttributes);
  // Rows outside 1 to 25 give an empty string rather than failing.
  EXPECT_EQ(screen.rowText(0), "");
  EXPECT_EQ(screen.rowText(26), "");
}

TEST_F(ScreenTest, SetWindowHomesTheCursorAndIgnoresInvalidRectangles) {
  screen.setWindow(10, 5, 30, 12);
  EXPECT_EQ(screen.window(), (Rect{10, 5, 30, 12}));
  screen.moveCursor(4, 3);

  // Each rectangle either leaves the screen on one side or has its right edge left of its left
  // edge or its bottom above its top. Every one must leave the window and the cursor unchanged.
  const Rect invalid[] = {
      {0, 1, 80, 25}, {1, 0, 80, 25}, {1, 1, 81, 25}, {1, 1, 80, 26},
      {20, 5, 19, 6}, {5, 9, 10, 8},  {-5, -5, 3, 3},
  };
  for (const Rect& r : invalid) {
    screen.setWindow(r.left, r.top, r.right, r.bottom);
    EXPECT_EQ(screen.window(), (Rect{10, 5, 30, 12}))
        << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    EXPECT_EQ(screen.cursorColumn(), 4);
    EXPECT_EQ(screen.cursorRow(), 3);
  }

  // A valid window moves the cursor to its own 1,1.
  screen.setWindow(80, 25, 80, 25);  // one cell is a window
  EXPECT_EQ(screen.window(), (Rect{80, 25, 80, 25}));
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 1);
}

TEST_F(ScreenTest, PositionsAreRelativeToTheWindowAndOutsideOnesAreIgnored) {
  screen.setWindow(10, 5, 20, 10);
  screen.moveCursor(3, 2);
  // The absolute column is the window's left plus the relative column minus one: 10 + 3 - 1 = 12.
  // The row is 5 + 2 - 1 = 6.
  EXPECT_EQ(screen.absoluteCursorColumn(), 12);
  EXPECT_EQ(screen.absoluteCursorRow(), 6);
  screen.writeText("X");
  EXPECT_EQ(screen.cell(12, 6).character, 'X');
  EXPECT_EQ(screen.cursorColumn(), 4);

  // The window is 11 columns by 6 rows, so column 12 and row 7 fall outside, as do zero and
  // negative values. Each leaves the cursor at 4,2.
  const int outside[][2] = {{0, 1}, {1, 0}, {12, 1}, {1, 7}, {-1, -1}};
  for (const auto& position : outside) {
    screen.moveCursor(position[0], position[1]);
    EXPECT_EQ(screen.cursorColumn(), 4) << position[0] << "," << position[1];
    EXPECT_EQ(screen.cursorRow(), 2) << position[0] << "," << position[1];
  }
  screen.moveCursor(11, 6);  // the window's bottom-right cell
  EXPECT_EQ(screen.absoluteCursorColumn(), 20);
  EXPECT_EQ(screen.absoluteCursorRow(), 10);
}

TEST_F(ScreenTest, OutputWrapsAtTheWindowsRightEdge) {
  screen.setWindow(10, 5, 14, 7);
  // The five-column window takes abcde on its first row and wraps fg onto the second, leaving the
  // cursor at column 3.
  screen.writeText("abcdefg");
  EXPECT_EQ(slice(5, 9, 15), ".abcde.");
  EXPECT_EQ(slice(6, 9, 15), ".fg....");
  EXPECT_EQ(screen.cursorColumn(), 3);
  EXPECT_EQ(screen.cursorRow(), 2);
}

TEST_F(ScreenTest, WritingTheLastCellScrollsTheWindowAtOnce) {
  screen.setWindow(3, 2, 5, 3);
  screen.setAttribute(0x1E);
  // The window is 3x2. Writing f into the last cell scrolls at once: abc is gone, def moves up,
  // and the cursor waits at 1,2 on a blank row.
  screen.writeText("abcdef");
  EXPECT_EQ(slice(1, 2, 6), ".....");
  EXPECT_EQ(slice(2, 2, 6), ".def.");
  EXPECT_EQ(slice(3, 2, 6), ".   .");
  EXPECT_EQ(slice(4, 2, 6), ".....");
  // The new row is blank in the current attribute.
  EXPECT_EQ(screen.cell(3, 3).attribute, 0x1E);
  EXPECT_EQ(screen.cell(2, 3).attribute, 0x07);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 2);
}

TEST_F(ScreenTest, LineFeedKeepsTheColumnAndScrollsAtTheBottomRow) {
  screen.setWindow(1, 1, 10, 2);
  // A line feed only moves down, so cd starts under the column after b.
  screen.writeText("ab\ncd");
  EXPECT_EQ(slice(1, 1, 10), "ab........");
  EXPECT_EQ(slice(2, 1, 10), "..cd......");
  // On the bottom row a line feed scrolls the window up instead. Column 11 shows the scroll
  // reaches no further than the window's right edge.
  screen.writeText("\n");
  EXPECT_EQ(slice(1, 1, 11), "..cd.......");
  EXPECT_EQ(slice(2, 1, 11), "          .");
  EXPECT_EQ(slice(3, 1, 11), "...........");
  EXPECT_EQ(screen.cursorColumn(), 5);
  EXPECT_EQ(screen.cursorRow(), 2);
  // The line feed on the bottom row scrolls again and keeps the row at 2, and the carriage return
  // alone goes back to column 1.
  screen.writeText("\n\r");
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 2);
}

TEST_F(ScreenTest, BackspaceStopsAtColumnOneAndBellsAreCounted) {
  screen.setWindow(5, 5, 20, 6);
  // Three backspaces from column 3 stop at column 1, so X overwrites a. Each bell draws nothing
  // and is only counted.
  screen.writeText("ab\b\b\bX\a\a");
  EXPECT_EQ(slice(5, 5, 6), "Xb");
  EXPECT_EQ(screen.cursorColumn(), 2);
  // takeBells returns the count and resets it to zero.
  EXPECT_EQ(screen.takeBells(), 2);
  EXPECT_EQ(screen.takeBells(), 0);
  // At column 1 of the window's second row, a backspace does not climb to the row above.
  screen.moveCursor(1, 2);
  screen.writeText("\b");
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 2);
}

TEST_F(ScreenTest, OtherControlBytesAreGlyphs) {
  // NUL, escape, tab, form feed and 0xFF are stored as characters and each advances the cursor one
  // column.
  screen.writeText(std::string("\x00\x01\x1b\t\x0c\xff", 6));
  EXPECT_EQ(slice(1, 1, 7), std::string("\x00\x01\x1b\t\x0c\xff.", 7));
  EXPECT_EQ(screen.cursorColumn(), 7);
  // writeGlyph stores even a line feed as a character, without changing rows.
  screen.writeGlyph('\n');
  EXPECT_EQ(screen.cell(7, 1).character, '\n');
  EXPECT_EQ(screen.cursorRow(), 1);
}

TEST(ScreenColours, ForegroundAndBackgroundKeepTheOtherHalf) {
  struct Case {
    std::uint8_t before;
    bool foreground;  // else background
    int colour;
    std::uint8_t after;
  };
  // Foreground replaces the low four bits and sets the top bit for colours 16 and up: 0x07 with 20
  // gives 0x84, 0x47 with 132 gives 0xC4, and 0x84 with 3 gives 0x03. Background replaces bits 4
  // to 6 with the colour's low three bits and keeps the top bit: 0x0F with 9 gives 0x1F, and 0x8F
  // with 7 gives 0xFF.
  const Case cases[] = {
      {0x17, true, 14, 0x1E}, {0x1E, false, 4, 0x4E},  {0x07, true, 20, 0x84},
      {0x84, true, 3, 0x03},  {0x47, true, 132, 0xC4}, {0x8F, false, 7, 0xFF},
      {0x0F, false, 9, 0x1F}, {0x00, true, 15, 0x0F},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.setAttribute(c.before);
    if (c.foreground) {
      screen.setForeground(c.colour);
    } else {
      screen.setBackground(c.colour);
    }
    EXPECT_EQ(screen.attribute(), c.after)
        << std::hex << int{c.before} << (c.foreground ? " fg " : " bg ") << std::dec << c.colour;
  }
}

TEST_F(ScreenTest, InsertLineWorksWithinTheWindow) {
  screen.setWindow(3, 2, 6, 5);
  fillWindowWithRowLetters();
  screen.setAttribute(0x20);
  screen.moveCursor(2, 2);
  // Inserting at window row 2 pushes B and C down, drops D off the window's bottom, and blanks the
  // row in attribute 0x20. The cursor does not move.
  screen.insertLine();
  EXPECT_EQ(slice(1, 2, 7), "......");
  EXPECT_EQ(slice(2, 2, 7), ".AAAA.");
  EXPECT_EQ(slice(3, 2, 7), ".    .");
  EXPECT_EQ(slice(4, 2, 7), ".BBBB.");
  EXPECT_EQ(slice(5, 2, 7), ".CCCC.");
  EXPECT_EQ(slice(6, 2, 7), "......");
  EXPECT_EQ(screen.cell(3, 3).attribute, 0x20);
  EXPECT_EQ(screen.cursorColumn(), 2);
  EXPECT_EQ(screen.cursorRow(), 2);
}

TEST_F(ScreenTest, DeleteLineWorksWithinTheWindow) {
  screen.setWindow(3, 2, 6, 5);
  fillWindowWithRowLetters();
  screen.setAttribute(0x30);
  screen.moveCursor(3, 2);
  // Deleting at window row 2 removes B, pulls C and D up, and blanks the bottom row in 0x30.
  screen.deleteLine();
  EXPECT_EQ(slice(1, 2, 7), "......");
  EXPECT_EQ(slice(2, 2, 7), ".AAAA.");
  EXPECT_EQ(slice(3, 2, 7), ".CCCC.");
  EXPECT_EQ(slice(4, 2, 7), ".DDDD.");
  EXPECT_EQ(slice(5, 2, 7), ".    .");
  EXPECT_EQ(slice(6, 2, 7), "......");
  EXPECT_EQ(screen.cell(6, 5).attribute, 0x30);
  EXPECT_EQ(screen.cursorRow(), 2);
}

TEST_F(ScreenTest, InsertAndDeleteOnTheBottomRowOnlyBlankIt) {
  screen.setWindow(3, 2, 6, 5);
  fillWindowWithRowLetters();
  // Window row 4 is the bottom row, so inserting or deleting there only blanks that row.
  screen.moveCursor(1, 4);
  screen.insertLine();
  EXPECT_EQ(slice(4, 2, 7), ".CCCC.");
  EXPECT_EQ(slice(5, 2, 7), ".    .");
  EXPECT_EQ(slice(6, 2, 7), "......");
  fillWindowWithRowLetters();
  screen.deleteLine();
  EXPECT_EQ(slice(4, 2, 7), ".CCCC.");
  EXPECT_EQ(slice(5, 2, 7), ".    .");
  EXPECT_EQ(slice(6, 2, 7), "......");
}

TEST(ScreenWindow, OperationsLeaveEverythingOutsideTheWindowAlone) {
  struct Case {
    const char* name;
    void (*operation)(Screen&);
  };
  const Case cases[] = {
      {"line feed at the bottom",
       [](Screen& s) {
         s.moveCursor(1, 5);
         s.writeText("\n");
       }},
      {"last cell",
       [](Screen& s) {
         s.moveCursor(20, 5);
         s.writeText("x");
       }},
      {"insert line",
       [](Screen& s) {
         s.moveCursor(1, 2);
         s.insertLine();
       }},
      {"delete line",
       [](Screen& s) {
         s.moveCursor(1, 2);
         s.deleteLine();
       }},
      {"clear window", [](Screen& s) { s.clearWindow(); }},
      {"clear to line end",
       [](Screen& s) {
         s.moveCursor(3, 3);
         s.clearToLineEnd();
       }},
  };
  for (const Case& c : cases) {
    Screen screen;
    // Every cell differs from its neighbours, so a row or column moved too far shows.
    for (int row = 1; row <= Screen::kRows; ++row) {
      for (int column = 1; column <= Screen::kColumns; ++column) {
        screen.setCell(column, row,
                       Cell{static_cast<std::uint8_t>(row * 7 + column),
                            static_cast<std::uint8_t>(row + column * 3)});
      }
    }
    // The copy keeps the grid as it was before the window was set and the operation ran.
    const Screen before = screen;
    screen.setWindow(30, 10, 49, 14);
    c.operation(screen);
    for (int row = 1; row <= Screen::kRows; ++row) {
      for (int column = 1; column <= Screen::kColumns; ++column) {
        if (column >= 30 && column <= 49 && row >= 10 && row <= 14) continue;
        ASSERT_EQ(screen.cell(column, row), before.cell(column, row))
            << c.name << " at " << column << "," << row;
      }
    }
    // Each operation must also change something inside the window, so doing nothing would not
    // pass.
    EXPECT_NE(screen.dump(), before.dump()) << c.name;
  }
}

TEST_F(ScreenTest, ClearToLineEndStopsAtTheWindowEdge) {
  screen.setWindow(5, 3, 12, 6);
  fillWindowWithRowLetters();
  screen.setAttribute(0x4F);
  screen.moveCursor(3, 2);
  // Clearing from window column 3 blanks absolute columns 7 to 12 of that row in 0x4F. It keeps
  // the two letters before them and does not move the cursor.
  screen.clearToLineEnd();
  EXPECT_EQ(slice(4, 4, 13), ".BB      .");
  EXPECT_EQ(slice(3, 4, 13), ".AAAAAAAA.");
  EXPECT_EQ(screen.cell(6, 4).attribute, 0x07);
  EXPECT_EQ(screen.cell(7, 4).attribute, 0x4F);
  EXPECT_EQ(screen.cell(13, 4).attribute, 0x07);
  EXPECT_EQ(screen.cursorColumn(), 3);
  EXPECT_EQ(screen.cursorRow(), 2);
}

TEST_F(ScreenTest, ClearWindowBlanksOnlyTheWindowAndHomesTheCursor) {
  screen.setWindow(2, 2, 4, 3);
  screen.setAttribute(0x1F);
  screen.moveCursor(3, 2);
  // The window spans columns 2 to 4 and rows 2 to 3.
  screen.clearWindow();
  EXPECT_EQ(slice(1, 1, 5), ".....");
  EXPECT_EQ(slice(2, 1, 5), ".   .");
  EXPECT_EQ(slice(3, 1, 5), ".   .");
  EXPECT_EQ(slice(4, 1, 5), ".....");
  EXPECT_EQ(screen.cell(4, 3).attribute, 0x1F);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 1);
}

TEST_F(ScreenTest, SavedRectangleIsCharacterAttributePairsAndRestoresExactly) {
  screen.setCell(10, 4, Cell{'x', 0x1E});
  screen.setCell(11, 4, Cell{'y', 0x2F});
  screen.setCell(10, 5, Cell{'z', 0x8C});
  std::vector<std::uint8_t> buffer(4096);
  // Cells are saved row by row, left to right, as character then attribute. The 2x2 rectangle
  // gives 8 bytes, and the 4096-byte buffer is resized to fit.
  screen.saveRect(10, 4, 11, 5, buffer);
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{'x', 0x1E, 'y', 0x2F, 'z', 0x8C, '.', 0x07}));
  // Each attributeDump row is 160 hex digits plus a newline, 161 characters. Row 4 starts at 3 *
  // 161, and column 10 starts 18 characters further on.
  EXPECT_EQ(screen.attributeDump().substr(3 * 161 + 18, 4), "1E2F");

  std::vector<std::uint8_t> whole;
  screen.saveRect(1, 1, 80, 25, whole);
  // 80 x 25 cells at two bytes each.
  EXPECT_EQ(whole.size(), 4000u);
  const std::string text = screen.dump();
  const std::string attributes = screen.attributeDump();

  screen.setAttribute(0x70);
  screen.clearWindow();
  screen.writeText("scribbled over");
  screen.restoreRect(1, 1, 80, 25, whole);
  EXPECT_EQ(screen.dump(), text);
  EXPECT_EQ(screen.attributeDump(), attributes);

  // A small rectangle goes back where it is told, here one cell to the right.
  screen.restoreRect(11, 4, 12, 5, buffer);
  EXPECT_EQ(screen.cell(12, 4), (Cell{'y', 0x2F}));
  EXPECT_EQ(screen.cell(11, 5), (Cell{'z', 0x8C}));
}

TEST_F(ScreenTest, InvalidRectanglesAndShortBuffersChangeNothing) {
  std::vector<std::uint8_t> buffer{1, 2, 3};
  // Column 81 makes the rectangle invalid, and the buffer is emptied rather than left holding its
  // old bytes.
  screen.saveRect(70, 1, 81, 2, buffer);
  EXPECT_TRUE(buffer.empty());

  const std::string before = screen.dump();
  const std::vector<std::uint8_t> shortBuffer(7, 'Q');
  screen.restoreRect(1, 1, 2, 2, shortBuffer);  // needs 8 bytes
  // Reversed and off-screen rectangles are refused whatever the buffer holds.
  screen.restoreRect(2, 1, 1, 1, std::vector<std::uint8_t>(100, 'Q'));
  screen.restoreRect(0, 1, 1, 1, std::vector<std::uint8_t>(100, 'Q'));
  EXPECT_EQ(screen.dump(), before);
}

TEST_F(ScreenTest, TextStateRoundTrip) {
  screen.setWindow(5, 6, 40, 20);
  screen.setAttribute(0x3B);
  screen.moveCursor(7, 9);
  // TextState keeps the cursor relative to the window.
  const platform::TextState saved = screen.getTextState();
  EXPECT_EQ(saved.window, (Rect{5, 6, 40, 20}));
  EXPECT_EQ(saved.attribute, 0x3B);
  EXPECT_EQ(saved.column, 7);
  EXPECT_EQ(saved.row, 9);

  screen.setWindow(1, 1, 80, 25);
  screen.setAttribute(0x0F);
  screen.moveCursor(1, 25);
  screen.setTextState(saved);
  EXPECT_EQ(screen.window(), (Rect{5, 6, 40, 20}));
  EXPECT_EQ(screen.attribute(), 0x3B);
  EXPECT_EQ(screen.cursorColumn(), 7);
  EXPECT_EQ(screen.cursorRow(), 9);
  // 5 + 7 - 1 = 11 and 6 + 9 - 1 = 14.
  EXPECT_EQ(screen.absoluteCursorColumn(), 11);
  EXPECT_EQ(screen.absoluteCursorRow(), 14);
}

TEST_F(ScreenTest, WriteFormatFormatsIntoTheWindow) {
  screen.setWindow(1, 1, 80, 25);
  // writeFormat takes printf-style arguments, and the line feed and carriage return in the result
  // act as they do in writeText.
  screen.writeFormat("%-5s|%3d|%c\n\r", "ab", 42, 'z');
  EXPECT_EQ(slice(1, 1, 12), "ab   | 42|z.");
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(screen.cursorColumn(), 1);

  // Longer than any stack buffer: 600 characters fill rows 2 to 9.
  const std::string longText(600, 'L');
  screen.writeFormat("%s", longText.c_str());
  // Row 1 holds the first line. The 600 characters then fill rows 2 to 8 (560) and put 40 on row
  // 9.
  EXPECT_EQ(screen.rowText(8), std::string(80, 'L'));
  EXPECT_EQ(slice(9, 1, 41), std::string(40, 'L') + ".");
}

TEST(ScreenCells, OffScreenAccessIsHarmless) {
  Screen screen;
  // Columns 0 and 81 are off the screen: writes there are dropped and reads return a default Cell.
  screen.setCell(0, 1, Cell{'x', 0x1F});
  screen.setCell(81, 25, Cell{'x', 0x1F});
  EXPECT_EQ(screen.cell(0, 0), Cell{});
  EXPECT_EQ(screen.cell(81, 26), Cell{});
  EXPECT_EQ(screen.dump().find('x'), std::string::npos);
}

}  // namespace

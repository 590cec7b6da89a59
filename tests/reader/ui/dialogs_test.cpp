/*
 * Checks the reader's screen helpers on a headless harness: colour attributes, the leading-Enter
 * filter, message boxes, the numbered menu, the title bar and the status line. Each test builds a
 * fresh ReaderHarness, queues keys on its console and reads back cells, rows, attributes and the
 * harness clock. Menus that wait for more keys are read by catching ScriptRanDry once the queued
 * keys run out.
 */
#include <gtest/gtest.h>

#include "platform/console.h"
#include "reader/ui/colors.h"
#include "reader/ui/keys.h"
#include "reader/ui/menu.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"
#include "reader/ui/title_bar.h"
#include "tests/reader/reader_fixture.h"

namespace kavrik::test {
namespace {

using platform::key::kDown;
using platform::key::kEnter;
using platform::key::kEscape;
using platform::key::kUp;

TEST(SetColors, WithColoursOffOnlyGreyOrWhiteOnBlack) {
  struct Case {
    int foreground, background, expected;
  };
  // With colours off, foregrounds 8 and 14 come out white on black (0x0F) and 0 and 2 come out
  // grey (0x07); the background is dropped each time.
  for (const Case c : {Case{14, 1, 0x0F}, Case{2, 0, 0x07}, Case{0, 0, 0x07}, Case{8, 4, 0x0F}}) {
    ReaderHarness h;
    h.k.config.set(cfg::useColors, 0);
    setColors(h.k, c.foreground, c.background);
    EXPECT_EQ(h.k.screen().attribute(), c.expected) << c.foreground << " on " << c.background;
  }
  ReaderHarness h;
  setColors(h.k, 14, 1);
  // With colours on, the attribute packs background and foreground: 1 on 14 gives 0x1E.
  EXPECT_EQ(h.k.screen().attribute(), 0x1E);
}

TEST(DropPendingEnter, RemovesOnlyLeadingEnters) {
  ReaderHarness h;
  h.console.press(kEnter);
  h.console.press(kEnter);
  h.console.type("a");
  h.console.press(kEnter);
  // Only the two Enters ahead of 'a' go; the Enter after it still waits to be read.
  dropPendingEnter(h.k);
  EXPECT_EQ(h.k.console.readKey(), 'a');
  EXPECT_EQ(h.k.console.readKey(), kEnter);
}

TEST(MessageBox, OneRowGeometryAndRestore) {
  ReaderHarness h;
  auto& screen = h.k.screen();
  screen.writeText("background");
  const std::string before = screen.dump();
  // The 16-character text gives a frame from column 30 to 50 on rows 11 to 13.
  messageBox(h.k, "Invalid filename");
  EXPECT_EQ(screen.cell(30, 11).character, 0xC9);
  EXPECT_EQ(screen.cell(50, 11).character, 0xBB);
  EXPECT_EQ(screen.cell(30, 13).character, 0xC8);
  EXPECT_EQ(screen.cell(50, 13).character, 0xBC);
  EXPECT_EQ(h.row(12).substr(29, 21), "\xBA Invalid filename  \xBA");
  EXPECT_EQ(h.attributeAt(32, 12), 0x1E);  // yellow on blue
  EXPECT_EQ(h.attributeAt(30, 12), 0x1F);  // white frame on blue

  ReaderHarness g;
  g.k.screen().writeText("background");
  // The restore option puts back exactly the screen from before, after the 400 ms counted on the
  // harness clock.
  messageBox(g.k, "Invalid filename", {.delayMs = 400, .restore = true});
  EXPECT_EQ(g.k.screen().dump(), before);
  EXPECT_EQ(g.clock.milliseconds(), 400);
}

// A key pressed while a timed notice stands ends it; what follows waits for its own key.
TEST(MessageBox, AKeyEndsATimedNotice) {
  ReaderHarness h;
  // The 'x' ends the pause and is taken by it, so the clock stays at 0 and the next read gets '2'.
  h.console.pressDuringPause('x');
  h.console.type("2");
  messageBox(h.k, "OMEN enabled", {.delayMs = 800, .restore = true});
  EXPECT_EQ(h.clock.milliseconds(), 0);
  EXPECT_EQ(h.row(12).find("OMEN enabled"), std::string::npos);
  EXPECT_EQ(waitKey(h.k), '2');
}

TEST(MessageBox, LongTextTakesTwoRows) {
  ReaderHarness h;
  const std::string text(80, 'x');
  messageBox(h.k, text);
  // h = 40: columns 40 - 20 - 2 = 18 to 62, rows 11 to 14.
  EXPECT_EQ(h.k.screen().cell(18, 11).character, 0xC9);
  EXPECT_EQ(h.k.screen().cell(62, 14).character, 0xBC);
  // The 80 characters split as 42 on the first row and 38 on the second.
  EXPECT_EQ(h.row(12).substr(18, 43), " " + std::string(42, 'x'));
  EXPECT_EQ(h.row(13).substr(18, 38), std::string(38, 'x'));
}

// Labels are "1. Item" and so on, each with a help text shown on row 25 while it is highlighted.
std::vector<MenuItem> items(int count) {
  std::vector<MenuItem> result;
  for (int i = 1; i <= count; ++i) {
    result.push_back({std::to_string(i) + ". Item", "Help " + std::to_string(i)});
  }
  return result;
}

TEST(Menu, KeysAsTheyShouldAct) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int first;
    int expected;
  };
  // Arrow keys are queued after a 0 code, as two-code keys. A lone 'P' acts like Down, and
  // keysLeft shows every code was taken.
  const std::vector<Case> cases = {
      {"digit chooses at once", {'3'}, 1, 3},
      {"digit beyond the count is ignored", {'5', kEnter}, 1, 1},
      {"up on the first item stays", {0, kUp, kEnter}, 1, 1},
      {"down then enter", {0, kDown, 0, kDown, kEnter}, 1, 3},
      {"down stops at the last item", {0, kDown, 0, kDown, kEnter}, 4, 4},
      {"escape answers 0", {kEscape}, 2, 0},
      {"a typed P moves down like the Down key", {'P', kEnter}, 1, 2},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    for (int code : c.keys) h.console.press(code);
    EXPECT_EQ(showMenu(h.k, "Test", items(4), c.first), c.expected) << c.name;
    EXPECT_EQ(h.console.keysLeft(), 0u) << c.name;
  }
}

// The menu as it stands while waiting: read the screen when the script runs dry.
std::string standingMenu(int count, const std::vector<int>& keys) {
  ReaderHarness h;
  for (int code : keys) h.console.press(code);
  try {
    showMenu(h.k, "Mainmenu", items(count), 1);
  } catch (const ScriptRanDry&) {
    return h.k.screen().dump();
  }
  // An empty string means the menu returned a choice instead of waiting.
  return {};
}

TEST(Menu, FrameRowsFollowTheItemCount) {
  struct Case {
    int count, top, bottom;
  };
  // The frame takes the items plus two border rows, so four items span rows 9 to 14 and two items
  // span rows 10 to 13.
  for (const Case c : {Case{4, 9, 14}, Case{7, 8, 16}, Case{2, 10, 13}}) {
    ReaderHarness h;
    try {
      showMenu(h.k, "", items(c.count), 1);
    } catch (const ScriptRanDry&) {
    }
    const auto& screen = h.k.screen();
    // "1. Item" is 7 wide: columns 40 - 3 - 2 = 35 to 40 + 3 + 2 = 45.
    EXPECT_EQ(screen.cell(35, c.top).character, 0xC9) << c.count;
    EXPECT_EQ(screen.cell(45, c.bottom).character, 0xBC) << c.count;
    EXPECT_EQ(h.row(c.top + 1).substr(35, 9), " 1. Item ") << c.count;
    EXPECT_EQ(h.attributeAt(37, c.top + 1), 0x71) << "selected: blue on light grey";
    EXPECT_EQ(h.attributeAt(37, c.top + 2), 0x1F) << "items: white on blue";
    EXPECT_EQ(h.row(25).substr(0, 6), "Help 1");
  }
  // After one Down, the status line shows the second item's help.
  const std::string moved = standingMenu(4, {0, kDown});
  EXPECT_NE(moved.find("Help 2"), std::string::npos);
}

TEST(Menu, TitleSitsOnTheTopEdge) {
  ReaderHarness h;
  std::vector<MenuItem> wide = items(4);
  wide[0].label = "1. A label of twenty";
  try {
    showMenu(h.k, "Mainmenu", wide, 1);
  } catch (const ScriptRanDry&) {
  }
  // Columns 40 - 10 - 2 = 28 to 52; the title starts at (28 + 52) / 2 - 8 / 2 - 1 = 35.
  EXPECT_EQ(h.row(9).substr(27, 25),
            "\xC9\xCD\xCD\xCD\xCD\xCD\xCD Mainmenu \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(h.attributeAt(36, 9), 0x1D);  // light magenta on blue
}

TEST(TitleBar, RaisedBarWithTheVersion) {
  ReaderHarness h;
  drawTitleBar(h.k);
  EXPECT_EQ(h.row(2).substr(4, 36), "Kavrik v0.62\xE1 - GRAB/OMEN/QWK reader");
  // Corners on rows 1 and 3 frame the bar across all 80 columns.
  EXPECT_EQ(h.row(1)[0], '\xDA');
  EXPECT_EQ(h.row(1)[79], '\xBF');
  EXPECT_EQ(h.row(3)[0], '\xC0');
  EXPECT_EQ(h.row(3)[79], '\xD9');
  // The top-left edge is light and the right and bottom edges are black, both on cyan, which gives
  // the raised look.
  EXPECT_EQ(h.attributeAt(1, 1), 0x3B);   // light cyan on cyan
  EXPECT_EQ(h.attributeAt(80, 1), 0x30);  // black on cyan
  EXPECT_EQ(h.attributeAt(2, 3), 0x30);
  EXPECT_EQ(h.attributeAt(5, 2), 0x3E);  // yellow title
}

TEST(StatusLine, CutsAt79AndKeepsTheCursor) {
  ReaderHarness h;
  auto& screen = h.k.screen();
  screen.setWindow(10, 5, 40, 10);
  screen.moveCursor(3, 2);
  // The 100 characters are cut to 79 on row 25, and the last column is left blank.
  showStatus(h.k, std::string(100, 's'));
  EXPECT_EQ(h.row(25), std::string(79, 's') + " ");
  // Cursor and window are those from before the call, so the status write does not disturb the
  // caller's output area.
  EXPECT_EQ(screen.cursorColumn(), 3);
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(screen.window(), (platform::Rect{10, 5, 40, 10}));
}

}  // namespace
}  // namespace kavrik::test

/*
 * Tests showHelpScreen on files written to a temporary directory. HelpHarness first fills the
 * screen with earlier output and parks the cursor on row 20. Each test then checks what the help
 * file left on the rows: plain text, ANSI colours and positions, a NUL cutting its 79-byte block,
 * and the message for a missing file with the old screen kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "reader/reading/help_screen.h"
#include "tests/reader/reading/display_support.h"

namespace kavrik::test {
namespace {

struct HelpHarness : ReaderHarness {
  HelpHarness() {
    k.screen().writeText("previous output");
    // The cursor starts at column 1 of row 20. The missing-file message later lands on row 21,
    // below it.
    k.screen().moveCursor(1, 20);
  }
  std::string line(int r) const {
    std::string text = row(r);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  bool shows(std::string_view text) const {
    return console.screen().dump().find(text) != std::string::npos;
  }
  TempDir dir;
};

TEST(HelpScreen, PlainTextFile) {
  HelpHarness h;
  h.dir.write("readmenu.asc", readingFixture("display_help.asc"));
  showHelpScreen(h.k, "readmenu.asc");
  EXPECT_EQ(h.line(1), "Read mode commands");
  EXPECT_EQ(h.line(2), "  <Enter>  next unread message");
  EXPECT_EQ(h.line(3), "  +        next message");
  EXPECT_FALSE(h.shows("previous output"));
  EXPECT_EQ(h.k.screen().cursorRow(), 4);
}

// Colours, a position, and a sequence cut by the 79-byte blocks all take effect; no byte of
// a sequence shows.
TEST(HelpScreen, AnsiFileGoesThroughTheInterpreter) {
  HelpHarness h;
  // The file is written in mixed case but asked for in lower case, and it is still found and
  // shown.
  h.dir.write("ReadMenu.ANS", readingFixture("display_help.ans"));
  showHelpScreen(h.k, "readmenu.ans");
  EXPECT_EQ(h.line(1), "Read mode");
  EXPECT_EQ(h.attributeAt(1, 1), 0x0E);
  const std::string second = h.line(2);
  EXPECT_TRUE(second.starts_with("  +  next message...")) << second;
  EXPECT_TRUE(second.ends_with("....green")) << second;
  EXPECT_EQ(h.attributeAt(3, 2), 0x03);
  EXPECT_EQ(h.attributeAt(6, 2), 0x07);
  EXPECT_EQ(h.attributeAt(static_cast<int>(second.size()), 2), 0x02);
  EXPECT_EQ(h.line(5), std::string(19, ' ') + "At row 5 \xc4\xc4");
  EXPECT_EQ(h.attributeAt(20, 5), 0x0C);
  EXPECT_EQ(h.attributeAt(29, 5), 0x07);
  EXPECT_EQ(h.k.screen().dump().find('\x1b'), std::string::npos);
}

// Each 79-byte block is written as a C string: a NUL cuts the rest of its block only.
TEST(HelpScreen, NulEndsItsBlock) {
  HelpHarness h;
  // "first", the NUL and 73 x's make exactly one 79-byte block. The x's after the NUL vanish,
  // while "second" in the next block still shows.
  std::string file = "first" + std::string(1, '\0') + std::string(73, 'x');
  ASSERT_EQ(file.size(), 79u);
  file += "second";
  h.dir.write("help.asc", file);
  showHelpScreen(h.k, "help.asc");
  EXPECT_EQ(h.line(1), "firstsecond");
}

TEST(HelpScreen, MissingFileIsReportedAndTheScreenKept) {
  HelpHarness h;
  h.dir.write("readmenu.ans", "the other one");
  showHelpScreen(h.k, "readmenu.asc");
  EXPECT_EQ(h.line(1), "previous output");
  // The name in the message is upper-cased, and it is the asked-for name, not the file that
  // exists.
  EXPECT_EQ(h.line(21), "Could not open READMENU.ASC for reading.");
}

}  // namespace
}  // namespace kavrik::test

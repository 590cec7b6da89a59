/*
 * Checks the prompt line that drawPrompt writes for the four prompt types: its text, how a long
 * BBS name is cut, its colours, the row it lands on, and the notice for an unknown type. Each case
 * uses a fresh ReaderHarness, places the cursor, calls drawPrompt, then reads the text and
 * attributes back from the screen rows.
 */
#include <gtest/gtest.h>

#include <string>

#include "reader/reading/prompt_line.h"
#include "tests/reader/reader_fixture.h"

namespace kavrik::test {
namespace {

// Attributes the tests expect: grey for the plain text of the prompt, light green for the command
// name when the caller passes 10, and white for it when the caller passes 15 with colours off.
constexpr int kGrey = 0x07, kLightGreen = 0x0A, kWhite = 0x0F;

// Removes only trailing blanks, so a row padded to the screen's width compares with the expected
// text. On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
// text is erased.
std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(DrawPrompt, TheFourTypes) {
  const std::string bbs30(30, 'B');
  const std::string bbs39(39, 'B');
  // How the BBS name is cut, traced through the rows below. Type 2: 30 + 40 = 70 is over 50, so
  // the name keeps 55 - 40 = 15 characters. With 39 + 11 = 50 nothing is cut. Type 4: 39 + 20 = 59
  // is over 42, so the name keeps 50 - 20 = 30 characters. With 60 characters of conference, 50 -
  // 60 is below zero and the name is left out entirely.
  const struct {
    int type;
    std::string conference;
    std::string bbsName;
    std::string shown;
  } cases[] = {
      {1, "Local", "Demo BBS", "(Local) Read Command: "},
      {2, "Local", "Demo BBS", "(Demo BBS: Local) Read Command: "},
      {3, "Local", "Demo BBS", "(Local) Read Command (9:05): "},
      {4, "Local", "Demo BBS", "(Demo BBS: Local) Read Command (9:05): "},
      // Type 2 shortens beyond 50 together, to 55 minus the conference.
      {2, std::string(25, 'c'), bbs30,
       "(" + bbs30 + ": " + std::string(25, 'c') + ") Read Command: "},
      {2, std::string(40, 'c'), bbs30,
       "(" + std::string(15, 'B') + ": " + std::string(40, 'c') + ") Read Command: "},
      {2, std::string(11, 'c'), bbs39,
       "(" + bbs39 + ": " + std::string(11, 'c') + ") Read Command: "},
      // Beyond 50, but 55 minus the conference leaves room for the whole name.
      {2, std::string(12, 'c'), bbs39,
       "(" + bbs39 + ": " + std::string(12, 'c') + ") Read Command: "},
      // Type 4 shortens beyond 42 together, to 50 minus the conference.
      {4, std::string(3, 'c'), bbs39, "(" + bbs39 + ": ccc) Read Command (9:05): "},
      {4, std::string(4, 'c'), bbs39, "(" + std::string(39, 'B') + ": cccc) Read Command (9:05): "},
      {4, std::string(20, 'c'), bbs39,
       "(" + std::string(30, 'B') + ": " + std::string(20, 'c') + ") Read Command (9:05): "},
      {4, std::string(60, 'c'), bbs39, "(: " + std::string(60, 'c') + ") Read Command (9:05): "},
  };
  for (const auto& c : cases) {
    ReaderHarness h;
    // The cursor goes to column 1, row 5. A prompt longer than 80 characters runs on into row 6,
    // which is why the two rows are joined before they are compared.
    h.k.screen().moveCursor(1, 5);
    // The second argument is the colour of the command name. The last argument says whether the
    // prompt goes to row 25.
    drawPrompt(h.k, 10, "Read", c.conference, c.bbsName, c.type, false);
    const std::string screen = h.row(5) + h.row(6);
    EXPECT_EQ(trimmed(screen), trimmed(c.shown)) << c.type << " " << c.conference;
    // The cursor must end just past the prompt. Counting the position as row * 80 + column keeps
    // this check true across the wrap. Example: the 86-character type 4 prompt gives 401 + 86 =
    // 487, which is row 6, column 7.
    EXPECT_EQ(h.k.screen().cursorRow() * 80 + h.k.screen().cursorColumn(),
              5 * 80 + 1 + static_cast<int>(c.shown.size()));
  }
}

// attributeAt takes a 1-based column, hence i + 1. "Read Command" is 12 characters long, and only
// those characters are light green; every other character of the prompt is grey.
TEST(DrawPrompt, CommandNameInTheCallersColourTheRestGrey) {
  ReaderHarness h;
  h.clock.set({1994, 3, 2, 14, 30, 0, 3});
  h.k.screen().moveCursor(1, 5);
  drawPrompt(h.k, 10, "Read", "Local", "Demo BBS", 4, false);
  const std::string row = h.row(5);
  ASSERT_EQ(trimmed(row), "(Demo BBS: Local) Read Command (14:30):");
  const std::size_t name = row.find("Read Command");
  for (std::size_t i = 0; i < trimmed(row).size(); ++i) {
    const bool inName = i >= name && i < name + 12;
    EXPECT_EQ(h.attributeAt(static_cast<int>(i) + 1, 5), inName ? kLightGreen : kGrey) << i;
  }

  // With colours off, "(Local) " takes 8 columns, so column 9 holds the M of "Mark", drawn in the
  // caller's colour 15. The parenthesis in column 1 stays grey.
  ReaderHarness mark;
  mark.k.config.set(cfg::useColors, 0);
  drawPrompt(mark.k, 15, "Mark", "Local", "", 1, false);
  EXPECT_EQ(trimmed(mark.row(1)), "(Local) Mark Command:");
  EXPECT_EQ(mark.attributeAt(9, 1), kWhite);
  EXPECT_EQ(mark.attributeAt(1, 1), kGrey);
}

// Row 24 holds "row 25" in both cases, so the rows stand one line higher either way. The flag only
// decides whether the prompt replaces the cursor's row, starting at column 1 although the cursor
// stood at column 30, or goes to row 25 and leaves row 10 alone.
TEST(DrawPrompt, ReplacesTheCursorRowOrUsesRow25) {
  for (const bool on25th : {false, true}) {
    ReaderHarness h;
    platform::Screen& screen = h.k.screen();
    for (int r = 1; r <= 25; ++r) {
      screen.moveCursor(1, r);
      screen.writeText("row " + std::to_string(r));
    }
    screen.moveCursor(30, 10);
    drawPrompt(h.k, 10, "Read", "Local", "", 1, on25th);
    EXPECT_EQ(trimmed(h.row(10)), on25th ? "row 11" : "(Local) Read Command:");
    EXPECT_EQ(trimmed(h.row(25)), on25th ? "(Local) Read Command:" : "");
    EXPECT_EQ(trimmed(h.row(24)), "row 25");
    EXPECT_EQ(screen.cursorRow(), on25th ? 25 : 10);
  }
}

TEST(DrawPrompt, UnknownTypeWritesTheInternalErrorNotice) {
  ReaderHarness h;
  h.k.screen().moveCursor(1, 5);
  drawPrompt(h.k, 10, "Read", "Local", "Demo BBS", 7, false);
  // The notice's line feeds keep the column, as the console does.
  EXPECT_EQ(trimmed(h.row(5)), "Internal error: Invalid prompt type.");
  // The notice's first line is 36 characters long, so its second line starts at index 36 of row 6.
  EXPECT_TRUE(h.row(6).substr(36).starts_with("Please write down what you just did and"));
  EXPECT_NE(h.k.screen().dump().find("the author. You may now continue normally."),
            std::string::npos);
}

}  // namespace
}  // namespace kavrik::test

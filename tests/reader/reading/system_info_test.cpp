/*
 * Tests the system information page and the BBS name lookup. The page tests fill a reader harness
 * with a fixed user name and clock, draw the page, then check each screen row's text, the cursor
 * position and the colours. The BBS name tests write a conference file, or an Omen system file
 * built by systemFile, into the harness directory and check what lookupBbsName returns, including
 * its fallbacks when the file is empty or missing.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/host.h"
#include "reader/reading/system_info.h"
#include "reader/replies/bbs_name.h"
#include "tests/reader/pad/pad_test_support.h"

namespace kavrik::test {
namespace {

constexpr int kGreen = 0x02, kCyan = 0x03, kGrey = 0x07, kWhite = 0x0F;

// Drops only trailing spaces. When the row is all spaces, find_last_not_of gives npos, npos + 1
// wraps to 0, and the whole string is erased.
std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(SystemInfo, ThePage) {
  ReaderHarness h;
  h.k.config.set(cfg::yourName, "Sysop");
  // The expected rows show how the clock is printed: hour 9, minute 5 and second 7 become
  // "9:05:07", so the hour is not padded but minutes and seconds are. Month 3 and day 2 become
  // "3/02/1994".
  h.clock.set({1994, 3, 2, 9, 5, 7, 3});
  h.k.screen().writeText("previous output");
  showSystemInfo(h.k, "General", "Demo BBS", false, false, "MYBBS");

  // The OS version depends on the host running the test, so row 5 is built at run time as
  // "major.minor" rather than written into the table.
  const platform::SystemVersion version = platform::systemVersion();
  const std::string os = std::to_string(version.major) + "." + std::to_string(version.minor);
  const char* expected[] = {" System information:",
                            " ===================",
                            "",
                            "   Kavrik version  : 0.62\xE1",
                            nullptr,  // OS version
                            "   Username        : Sysop",
                            nullptr,  // memory
                            nullptr,  // disk
                            "   Current time    : 9:05:07",
                            "   Current date    : 3/02/1994",
                            "   BBS Name        : Demo BBS",
                            "   Current msgfile : MYBBS",
                            "   Conference      : General",
                            "   Message system  : GRAB",
                            "",
                            ""};
  // Rows are 1-based, so row r is checked against expected[r - 1]. Null entries are skipped here
  // and checked on their own below, because their values vary between hosts.
  for (int r = 1; r <= 16; ++r) {
    if (expected[r - 1]) {
      EXPECT_EQ(trimmed(h.row(r)), expected[r - 1]) << "row " << r;
    }
  }
  EXPECT_EQ(trimmed(h.row(5)), "   OS Version      : " + os);
  // Both labels are 16 characters wide; "Free disk space " carries a trailing space to line up
  // with "Memory available". The number must be at least 1 and have no leading zero.
  const std::regex bytes(R"(   (Memory available|Free disk space ): [1-9][0-9]* bytes)");
  EXPECT_TRUE(std::regex_match(trimmed(h.row(7)), bytes)) << h.row(7);
  EXPECT_TRUE(std::regex_match(trimmed(h.row(8)), bytes)) << h.row(8);
  // Sixteen rows are written, so the cursor ends on row 17, just below the last blank line.
  EXPECT_EQ(h.k.screen().cursorRow(), 17);

  // attributeAt takes the column first, then the row. On row 4, column 4 is the "K" of the label,
  // and the value starts at column 22: three spaces, the 14-character label, two spaces, the colon
  // and one more space.
  EXPECT_EQ(h.attributeAt(2, 1), kGreen);
  EXPECT_EQ(h.attributeAt(4, 4), kCyan);    // label
  EXPECT_EQ(h.attributeAt(22, 4), kWhite);  // value
  // find is 0-based and columns are 1-based, hence + 1. bytesColumn - 1 is the space before
  // "bytes", so bytesColumn - 2 is the last digit of the number.
  const int bytesColumn = static_cast<int>(h.row(7).find("bytes")) + 1;
  EXPECT_EQ(h.attributeAt(bytesColumn - 2, 7), kWhite);
  EXPECT_EQ(h.attributeAt(bytesColumn, 7), kGrey);
}

TEST(SystemInfo, MessageSystem) {
  const struct {
    bool omen, qwk;
    const char* shown;
  } cases[] = {{true, false, "OMEN"}, {false, true, "QWK/GRAB"}, {false, false, "GRAB"}};
  for (const auto& c : cases) {
    ReaderHarness h;
    // Only the two flags change between cases. Row 14 shows OMEN for the Omen flag, QWK/GRAB for
    // the QWK flag, and GRAB when neither flag is set.
    showSystemInfo(h.k, "General", "Demo BBS", c.omen, c.qwk, "MYBBS");
    EXPECT_EQ(trimmed(h.row(14)), std::string("   Message system  : ") + c.shown);
  }
}

TEST(BbsName, FromTheConferenceFile) {
  const struct {
    const char* what;
    const char* fileName;
    std::string content;
    std::string name;
  } cases[] = {
      {"first line", "padname.cnf", "Demo BBS\r\nGeneral\r\n+------\r\n", "Demo BBS"},
      {"cut at 39", "PADNAME.CNF", std::string(50, 'N') + "\r\n", std::string(39, 'N')},
      {"empty file", "PADNAME.CNF", "", "PADNAME"},
      {"no file", "OTHER.CNF", "Other BBS\r\n", "PADNAME"},
  };
  // A fresh harness for each case, so a file written for one case cannot leak into the next. The
  // lowercase "padname.cnf" is still found, and a 50-character first line is cut to 39 characters.
  // An empty or missing conference file makes the lookup return "PADNAME".
  for (const auto& c : cases) {
    PadHarness h;
    h.dir.write(c.fileName, c.content);
    EXPECT_EQ(lookupBbsName(h.k), c.name) << c.what;
  }
}

// Builds a 41-byte head: a length byte, then the name padded with spaces (or cut) to 40 bytes.
// After it comes one 20-byte record, the bytes 5 and 1 and then 18 zero bytes. This is the same
// layout that omenRights builds in the message entry tests.
std::string systemFile(std::string_view head, std::size_t length) {
  std::string file(1, static_cast<char>(length));
  file += head;
  file.resize(41, ' ');
  return file + std::string("\x05\x01", 2) + std::string(18, '\0');
}

// The length byte decides how much of the name is used, with a ceiling of 38 characters. CR LF or
// a bare LF inside that length ends the name, but a bare CR does not. A length byte of 10 has the
// value of a line feed and is still read as a length.
TEST(BbsName, FromTheOmenSystemFile) {
  const struct {
    const char* what;
    std::string content;
    std::string name;
  } cases[] = {
      {"length byte", systemFile("Omen Board and more", 10), "Omen Board"},
      {"length 10 is not a line end", systemFile("Ten chars!", 10), "Ten chars!"},
      {"at most 38 characters", systemFile(std::string(40, 'O'), 40), std::string(38, 'O')},
      {"a line end inside ends it", systemFile("Two\r\nlines", 10), "Two"},
      {"so does a bare line feed", systemFile("Two\nlines", 10), "Two"},
      {"a bare carriage return does not", systemFile("Two\rlines", 9), "Two\rlines"},
      {"empty file", "", "NEWMSG12"},
  };
  for (const auto& c : cases) {
    // Built with true, the harness makes lookupBbsName read the lowercase system12.bbs. Both the
    // empty file here and the missing file below give "NEWMSG12".
    PadHarness h(true);
    h.dir.write("system12.bbs", c.content);
    EXPECT_EQ(lookupBbsName(h.k), c.name) << c.what;
  }
  PadHarness missing(true);
  EXPECT_EQ(lookupBbsName(missing.k), "NEWMSG12");
}

}  // namespace
}  // namespace kavrik::test

// OMEN message text as the user sees it: every byte of a long line stays on the screen, and
// text that looks like a pad's subject line is shown as it stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/pad/pad_index.h"
#include "reader/reading/message_display.h"
#include "tests/reader/pad/pad_test_support.h"

namespace kavrik::test {
namespace {

struct OmenDisplay : PadHarness {
  explicit OmenDisplay(const std::string& text) : PadHarness(true) {
    k.config.set(cfg::clearBeforeMessage, 1);
    writePad("\x01#7  1:Chat  05-May-95  10:00  (-/-)\r\nAnn => Bob\r\nTopic\x02" + text);
    EXPECT_TRUE(openPadIndex(k));
    EXPECT_TRUE(k.padFiles.pad.open(padName(), platform::LineReader::Mode::Text));
    k.pager.pageLength = 0;
  }
  std::string line(int r) const {
    std::string text = row(r);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
};

// The header takes rows 1 to 5 and a blank row (no replies); the text starts in row 7.
constexpr int kFirstTextRow = 7;

TEST(OmenDisplay, LinesLongerThanARowKeepEveryPiece) {
  const std::string a(80, 'A'), b(79, 'B'), c(41, 'C'), d(100, 'D');
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
  } cases[] = {
      {"a piece of 159 bytes and its rest", a + b + c + "\r\nnext\r\n", {a, b, c, "next"}},
      {"a line of 100 with LF only, then a short line",
       d + "\nshort\n",
       {std::string(80, 'D'), std::string(20, 'D'), "short"}},
      {"a line of exactly one row", a + "\r\nnext\r\n", {a, "next"}},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.what);
    OmenDisplay h(cs.text);
    ASSERT_EQ(showMessage(h.k, 0), ShowResult::Ended);
    for (int r = kFirstTextRow; const std::string& expected : cs.rows) {
      EXPECT_EQ(h.line(r), expected) << "row " << r << "\n" << h.console.screen().dump();
      ++r;
    }
  }
}

TEST(OmenDisplay, ASubjectLineInTheTextIsShownAsItStands) {
  OmenDisplay h("First.\r\nSubject: in the body\r\n========\r\nafter\r\n");
  ASSERT_EQ(showMessage(h.k, 0), ShowResult::Ended);
  EXPECT_EQ(h.line(4), "Subject: Topic");
  EXPECT_EQ(h.line(kFirstTextRow), "First.");
  EXPECT_EQ(h.line(kFirstTextRow + 1), "Subject: in the body");
  EXPECT_EQ(h.line(kFirstTextRow + 2), "========");
  EXPECT_EQ(h.line(kFirstTextRow + 3), "after");
}

}  // namespace
}  // namespace kavrik::test

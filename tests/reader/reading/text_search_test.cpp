#include "reader/reading/text_search.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/reader/reading/read_mode_support.h"

namespace kavrik::test {
namespace {

constexpr int kHighlight = 0x1E;  // yellow on blue

// Before the first message a line that mentions apples; then five messages, the sender of
// the fourth with national capitals.
std::string searchPad() {
  std::string pad = "Grabbed from the Apple Tree BBS.\n\n";
  const auto add = [&pad](std::string conference, std::string number, std::string sender,
                          std::vector<std::string> text) {
    PadMessage m;
    m.conference = std::move(conference);
    m.number = std::move(number);
    m.sender = std::move(sender);
    m.text = std::move(text);
    pad += padMessage(m);
  };
  add("Before", "1", "Ann Author", {"nothing here"});
  add("General", "2", "Ann Author", {"An APPLE pie.", "More apple."});
  add("General", "3", "Bob Builder", {"pears"});
  add("General", "4", "\x8eKE \x99STBERG", {"plums"});
  add("After", "5", "Ann Author", {"apple again"});
  return pad;
}

struct SearchHarness : ReadModeRunner {
  SearchHarness() {
    open(searchPad());
    k.config.set(cfg::saverTimeout, 0);
  }
};

std::unique_ptr<SearchHarness> after(const std::string& script) {
  auto h = std::make_unique<SearchHarness>();
  EXPECT_EQ(h->run(script), std::nullopt);
  return h;
}

TEST(FindCommand, ShowsTheNextMessageHoldingTheTextAndWrapsOnce) {
  struct Case {
    const char* script;
    int found;
  };
  const Case cases[] = {
      // At entry no message was read: the search starts at the first one.
      {"find apple\r", 1},
      {"find apple\rf\r", 4},
      // After the last, from the start of the pad again, so the message read comes again.
      {"find apple\rf\rf\r", 1},
      {"find pears\rfind pie\r", 1},
      // Header lines count, national capitals folded as names are.
      {"fi \x84ke \x94stberg\r", 3},
      {"find entered on 2nd\r", 0},
  };
  for (const Case& c : cases) {
    auto h = after(c.script);
    EXPECT_EQ(h->k.readMode.currentMessage, c.found) << c.script;
    EXPECT_FALSE(h->k.header.number.empty()) << c.script;
  }
}

TEST(FindCommand, SaysWhenNothingHoldsTheText) {
  for (const char* script : {"find banana\r", "find tree bbs\r", "find\r"}) {
    auto h = after(script);
    EXPECT_EQ(h->lastRowShowing("Not found."), h->console.screen().absoluteCursorRow() - 1)
        << script;
  }
}

TEST(FindCommand, HighlightsTheFirstLineHoldingTheText) {
  auto text = after("find apple\r");
  const int pie = text->lastRowShowing("An APPLE pie.");
  ASSERT_GT(pie, 0);
  EXPECT_EQ(text->attributeAt(1, pie), kHighlight);
  EXPECT_EQ(text->attributeAt(13, pie), kHighlight);
  EXPECT_NE(text->attributeAt(1, pie + 1), kHighlight);  // "More apple." is the second

  auto header = after("find bob\r");
  const int first = header->lastRowShowing("General message #3 from Bob Builder to All.");
  ASSERT_GT(first, 0);
  EXPECT_EQ(header->attributeAt(1, first), kHighlight);
  EXPECT_EQ(header->attributeAt(30, first), kHighlight);
  EXPECT_NE(header->attributeAt(1, first + 1), kHighlight);
}

TEST(FoldedText, FoldsAsTheNameComparisons) {
  EXPECT_EQ(foldedText("AbZ \x8e\x99\x8f\x90\x9a \x80"), "abz \x84\x94\x86\x82\x81 \x80");
  EXPECT_TRUE(containsFolded("xx\x8eKE", "\x84ke"));
  EXPECT_FALSE(containsFolded("xx\x8eKE", "ake"));
}

}  // namespace
}  // namespace kavrik::test

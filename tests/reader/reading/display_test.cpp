/*
 * Tests showMessage, its pager and expandTabs through the reading screen. Each display test builds
 * a harness over a pad, calls showMessage with a message index, then checks the ShowResult, the
 * text of screen rows and the attribute of single cells. Pager tests either feed scripted keys to
 * showMessage or call morePrompt directly after setting pager.shownLines, pagingOn and pageLength.
 * Each test and each loop pass builds a fresh harness, so screen, config and pager state never
 * carry from one case to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/renderer.h"
#include "reader/reading/message_display.h"
#include "reader/reading/pager.h"
#include "tests/reader/reading/display_support.h"

namespace kavrik::test {
namespace {

// kBlinkingWhite is kWhite with the 0x80 bit set, and kLightCyan is kCyan with the 0x08 bit set.
constexpr int kCyan = 0x03, kGreen = 0x02, kWhite = 0x0F, kLightCyan = 0x0B, kYellow = 0x0E,
              kBlinkingWhite = 0x8F;

// Messages of display_grab.pad.
constexpr int kSixty = 0, kFiftyNine = 1, kSixtyOne = 2, kNoLines = 3, kLong = 4, kBytes = 5;

// Row 1 reads "Kavrik Support and Chat! message #101 from " (43 columns), "Ann Author" (44-53), "
// to " (54-57), "SYSOP" (58-62), " (PRIVATE)" (63-72) and " (read)." (73-80). The spans below
// cover all 80 columns with no gap.
TEST(ShowMessage, FirstHeaderLineColours) {
  DisplayHarness h("display_grab.pad");
  ASSERT_EQ(showMessage(h.k, kSixty), ShowResult::Ended);
  EXPECT_EQ(h.row(1),
            "Kavrik Support and Chat! message #101 from Ann Author to SYSOP (PRIVATE) (read).");
  struct Span {
    int first, last, attribute;
  };
  const Span spans[] = {{1, 43, kCyan},           {44, 53, kWhite},     {54, 57, kCyan},
                        {58, 62, kBlinkingWhite}, {63, 72, kLightCyan}, {73, 80, kCyan}};
  for (const Span& s : spans) {
    for (int column = s.first; column <= s.last; ++column) {
      EXPECT_EQ(h.attributeAt(column, 1), s.attribute) << "column " << column;
    }
  }
  // Besides drawing the header, showMessage records the message's conference in read mode.
  EXPECT_EQ(h.k.readMode.currentConference, "Kavrik Support and Chat!");
}

// The fixed parts take 20 columns: 60 characters of names fill the row and the next header
// line follows directly; 59 leave room for the line end, 61 wrap.
TEST(ShowMessage, SixtyCharacterFirstLineRule) {
  // enteredOnRow is 2 when the first header line kept to row 1, and 3 when it wrapped onto row 2.
  const struct {
    int message;
    int enteredOnRow;
  } cases[] = {{kSixty, 2}, {kFiftyNine, 2}, {kSixtyOne, 3}};
  for (const auto& c : cases) {
    DisplayHarness h("display_grab.pad");
    ASSERT_EQ(showMessage(h.k, c.message), ShowResult::Ended);
    // rowShowing finds the row by its text, so the test does not depend on how the wrapped header
    // line breaks.
    EXPECT_EQ(h.rowShowing("   Entered on 2nd Mar"), c.enteredOnRow) << c.message;
  }
}

// Quote colouring depends on where the '>' stands. At column 1 or column 4 the row is cyan, but at
// column 5 the row counts as plain green text. Tabs expand to multiples of eight.
TEST(ShowMessage, WholeMessageWithSubjectQuotesAndTabs) {
  DisplayHarness h("display_grab.pad");
  ASSERT_EQ(showMessage(h.k, kSixty), ShowResult::Ended);
  const struct {
    const char* text;
    int attribute;
  } rows[] = {
      {"   Entered on 2nd Mar, 1994 at 09:05, 7 lines.", kCyan},
      {"   There are replies to this message", kCyan},
      // The cleaned subject of the header; the pad's underline cut to fit it.
      {"Subject: Welcome", kYellow},
      {"================", kYellow},
      {"", 0},
      {"Hello Sysop,", kGreen},
      {"> quoted line one", kCyan},
      {"   > quoted in column four", kCyan},
      {"    > fifth column is text", kGreen},
      {"After   the     tab", kGreen},
      {"a       b", kGreen},
      {"Bye", kGreen},
      {"", 0},
  };
  // Row 1 holds the header line, so the thirteen expected rows fill rows 2 to 14.
  int r = 2;
  for (const auto& expected : rows) {
    EXPECT_EQ(h.line(r), expected.text) << "row " << r;
    // An attribute of 0 marks a blank row whose colour is not checked.
    if (expected.attribute != 0) {
      EXPECT_EQ(h.attributeAt(1, r), expected.attribute) << "row " << r;
    }
    ++r;
  }
  // After the last line one more line feed.
  EXPECT_EQ(h.k.screen().cursorRow(), 15);
}

// Row 5 is the one line shown after the underline. Any text the pad holds beyond it stays hidden.
TEST(ShowMessage, LineCountZeroShowsOneLineAfterTheUnderline) {
  DisplayHarness h("display_grab.pad");
  ASSERT_EQ(showMessage(h.k, kNoLines), ShowResult::Ended);
  EXPECT_EQ(h.line(4), "==============");
  EXPECT_EQ(h.line(5), "");
  EXPECT_FALSE(h.shows("beyond the line count"));
}

// Text lines arrive in rows of 79: a 120-character line gives two rows, a 79-character line
// is followed by the empty piece of its line end. Each line counts once against the line
// count, however many pieces it arrives in, so the text's last line is still shown.
TEST(ShowMessage, LongLinesArriveInPiecesOf79) {
  DisplayHarness h("display_grab.pad");
  // A page length of zero means the pager never asks, so no keys need to be scripted for this long
  // message.
  h.k.pager.pageLength = 0;
  ASSERT_EQ(showMessage(h.k, kLong), ShowResult::Ended);
  // The 120 L's plus the M make 121 characters: 79 on row 19 and 40 L's plus the M (41) on row 20.
  EXPECT_EQ(h.line(19), std::string(79, 'L'));
  EXPECT_EQ(h.line(20), std::string(40, 'L') + "M");
  // An exactly 79-character line fills row 21, and its line end arrives as the empty piece on row
  // 22.
  EXPECT_EQ(h.line(21), std::string(79, 'W'));
  EXPECT_EQ(h.line(22), "");
  EXPECT_EQ(h.line(23), "The end.");
  // Text after the counted lines is not shown.
  EXPECT_FALSE(h.shows("Art message"));
  EXPECT_FALSE(h.shows("--more--"));
}

// A pad whose lines end with LF CR shows like any other: the CR that begins each line is
// part of the line end before it.
TEST(ShowMessage, PadWithLineEndsOfLfCr) {
  // Two identical messages are written, and message 1 is shown. That makes the shown header start
  // right after a line end that carries the inserted CR.
  PadMessage m;
  m.conference = "Local";
  m.subject = "Re: Lunch";
  m.text = {"> quoted", "Bye"};
  std::string pad = padMessage(m) + padMessage(m);
  // Each CR goes in right after its LF. The next search starts at at + 2 to step over both bytes,
  // so "a\nb\n" becomes "a\n\rb\n\r".
  for (std::size_t at = pad.find('\n'); at != std::string::npos; at = pad.find('\n', at + 2)) {
    pad.insert(at + 1, "\r");
  }
  PadHarness h;
  // Clearing puts the header on row 1. With cleanSubjects on, "Re: Lunch" is shown as "Lunch".
  h.k.config.set(cfg::clearBeforeMessage, 1);
  h.k.config.set(cfg::cleanSubjects, 1);
  h.writePad(pad);
  ASSERT_TRUE(openPadIndex(h.k));
  ASSERT_TRUE(h.k.padFiles.pad.open("PADNAME", platform::LineReader::Mode::Text));
  ASSERT_EQ(showMessage(h.k, 1), ShowResult::Ended);
  const struct {
    const char* text;
    int attribute;
  } rows[] = {
      {"Local message #1 from Ann Author to All.", kCyan},
      {"   Entered on 2nd Mar, 1994 at 09:05, 2 lines.", kCyan},
      {"Subject: Lunch", kYellow},
      {"==============", kYellow},
      {"", 0},
      {"> quoted", kCyan},
      {"Bye", kGreen},
      {"", 0},
  };
  int r = 1;
  for (const auto& expected : rows) {
    std::string text = h.row(r);
    // h.row returns the whole screen row, so trailing blanks are cut before comparing.
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, expected.text) << "row " << r;
    if (expected.attribute != 0) {
      EXPECT_EQ(h.attributeAt(1, r), expected.attribute) << "row " << r;
    }
    ++r;
  }
}

// The ETX byte ends the display, which gives Stopped instead of Ended, and the text after it never
// reaches the screen.
TEST(ShowMessage, BytesOfTheMessageAreGlyphsAndEtxEndsIt) {
  DisplayHarness h("display_grab.pad");
  ASSERT_EQ(showMessage(h.k, kBytes), ShowResult::Stopped);
  EXPECT_EQ(h.line(6), "\x1b[2J\x1b[31mNot red");
  EXPECT_EQ(h.line(7), "\xc9\xcd\xcd\xbb box \x02 face \x7f house");
  EXPECT_FALSE(h.shows("ends the display"));
  EXPECT_FALSE(h.shows("Never shown."));

  // The terminal gets the escape byte as a glyph, never as a sequence of the message.
  platform::Screen blank;
  // The blank frame is rendered first. The second render then gives what goes out to change the
  // terminal from blank to this message screen.
  platform::Frame last = platform::captureFrame(blank);
  platform::render(nullptr, last);
  platform::Frame next = platform::captureFrame(h.k.screen());
  const std::string sent = platform::render(&last, next);
  EXPECT_EQ(sent.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(sent.find("\x1b[31mNot"), std::string::npos);
  EXPECT_NE(sent.find("[2J"), std::string::npos);  // drawn after the arrow glyph
}

// Row 1 is "General message #5 from " (24 columns), "JOHN DOE", " to " (33-36), "MY NAME" (37-43),
// " (PRIVATE)" (44-53) and "." (54). The receiver blinks because the configured name matches it
// without case.
TEST(ShowMessage, QwkConvertedPad) {
  DisplayHarness h("display_qwk.pad");
  h.k.config.set(cfg::yourName, "My Name");
  ASSERT_EQ(showMessage(h.k, 0), ShowResult::Ended);
  EXPECT_EQ(h.line(1), "General message #5 from JOHN DOE to MY NAME (PRIVATE).");
  EXPECT_EQ(h.attributeAt(37, 1), kBlinkingWhite);
  EXPECT_EQ(h.attributeAt(44, 1), kLightCyan);
  EXPECT_EQ(h.attributeAt(54, 1), kCyan);
  const char* rows[] = {"   Entered on 05th Mar, 94 at 12:30, 2 lines.",
                        "   Reply to msg # 4.",
                        "",
                        "Subject: Lunch",
                        "==============",
                        "",
                        "Yes, >noon< is fine.",
                        "John"};
  for (int r = 2; const char* text : rows) EXPECT_EQ(h.line(r++), text);
  // The '>' here does not start the line, so row 8 stays green text and is not taken as a quote.
  EXPECT_EQ(h.attributeAt(1, 8), kGreen);

  // The same harness shows a second message, which replaces the first on the screen.
  ASSERT_EQ(showMessage(h.k, 1), ShowResult::Ended);
  EXPECT_EQ(h.line(7), "See you.");
}

// Row 1 puts "General Chat message #1234 from " in 32 columns, "Ann Author" in 33-42 and " to " in
// 43-46, so the matched receiver starts at column 47.
TEST(ShowMessage, OmenHeaderForm) {
  DisplayHarness h("display_omen.txt", true);
  h.k.config.set(cfg::yourName, "My Name");
  ASSERT_EQ(showMessage(h.k, 0), ShowResult::Ended);
  const struct {
    const char* text;
    int attribute;
  } rows[] = {
      {"General Chat message #1234 from Ann Author to My Name (read).", kCyan},
      {"   Entered on 01st Mar, 94 at  9:05.", kCyan},
      {"   There are replies to this message.", kCyan},
      {"", 0},
      {"Subject: Welcome back", kYellow},
      {"=====================", kYellow},
      {"", 0},
      {"Hello all,", kGreen},
      {"> quoted", kCyan},
      {"plain again", kGreen},
      {"", 0},
  };
  for (int r = 1; const auto& expected : rows) {
    EXPECT_EQ(h.line(r), expected.text) << "row " << r;
    if (expected.attribute != 0) {
      EXPECT_EQ(h.attributeAt(1, r), expected.attribute) << "row " << r;
    }
    ++r;
  }
  EXPECT_EQ(h.attributeAt(47, 1), kBlinkingWhite);

  // A reply without replies; a subject that starts with 02h; the text runs to the end.
  ASSERT_EQ(showMessage(h.k, 1), ShowResult::Ended);
  // As in DaySuffixes, 22 takes "th".
  EXPECT_EQ(h.line(2), "   Entered on 22th Mar, 94 at 13:00.");
  EXPECT_EQ(h.line(3), "   Reply to msg #1234. (There are no more replies.)");
  EXPECT_EQ(h.line(4), "");
  EXPECT_EQ(h.line(5), "Subject: <unknown>");
  EXPECT_EQ(h.line(6), "==================");
  EXPECT_EQ(h.line(8), "Thanks");
}

// Only the day values 1, 2 and 3 take st, nd and rd, with a leading zero kept as written. Every
// other value, 21 and 22 included, takes th.
TEST(ShowMessage, DaySuffixes) {
  const struct {
    const char* day;
    const char* shown;
  } cases[] = {{"1", "1st "},   {"01", "01st "}, {"02", "02nd "}, {"3", "3rd "},
               {"11", "11th "}, {"21", "21th "}, {"22", "22th "}, {"31", "31th "}};
  for (const auto& c : cases) {
    PadHarness h(true);
    h.k.config.set(cfg::clearBeforeMessage, 1);
    h.writePad(std::string("\x01#1  1:Chat  ") + c.day +
               "-Mar-94  14:30  (-/-)\r\nA => B\r\nS\x02T\r\n");
    ASSERT_TRUE(openPadIndex(h.k));
    ASSERT_TRUE(h.k.padFiles.pad.open(h.padName(), platform::LineReader::Mode::Text));
    ASSERT_EQ(showMessage(h.k, 0), ShowResult::Ended);
    EXPECT_TRUE(h.row(2).starts_with(std::string("   Entered on ") + c.shown + "Mar, 94 at 14:30."))
        << h.row(2);
  }
}

// A receiver blinks when it is the user's name or alias, A-Z compared without case.
TEST(ShowMessage, ReceiverIsTheUser) {
  const struct {
    const char* name;
    const char* alias;
    const char* receiver;
    bool blinks;
  } cases[] = {
      {"Sysop", "", "SYSOP", true},
      {"Someone", "sysop", "SysOp", true},
      {"\x8e"
       "ke",
       "",
       "\x84"
       "KE",
       false},  // national letters keep their case
      {"Sysop", "", "Sysops", false},
      {"", "", "All", false},
  };
  for (const auto& c : cases) {
    PadHarness h;
    h.k.config.set(cfg::clearBeforeMessage, 1);
    h.k.config.set(cfg::yourName, c.name);
    h.k.config.set(cfg::yourAlias, c.alias);
    PadMessage m;
    m.conference = "Chat";
    m.receiver = c.receiver;
    h.writePad(padMessage(m));
    ASSERT_TRUE(openPadIndex(h.k));
    ASSERT_TRUE(h.k.padFiles.pad.open(h.padName(), platform::LineReader::Mode::Text));
    ASSERT_EQ(showMessage(h.k, 0), ShowResult::Ended);
    // find gives the 0-based index of the space before "to". Adding 5 skips the four characters of
    // " to " and makes the result 1-based. So if " to " is at index 30, the receiver starts at
    // column 35.
    const int column = static_cast<int>(h.row(1).find(" to ")) + 5;
    EXPECT_EQ(h.attributeAt(column, 1), c.blinks ? kBlinkingWhite : kWhite) << c.receiver;
  }
}

// With colours off, the plain parts and the text use attribute 0x07. The sender, the receiver and
// the subject use kWhite, and the receiver no longer blinks.
TEST(ShowMessage, ColoursOffTurnEverythingGreyOrWhite) {
  DisplayHarness h("display_grab.pad");
  h.k.config.set(cfg::useColors, 0);
  ASSERT_EQ(showMessage(h.k, kSixty), ShowResult::Ended);
  EXPECT_EQ(h.attributeAt(1, 1), 0x07);
  EXPECT_EQ(h.attributeAt(44, 1), kWhite);
  EXPECT_EQ(h.attributeAt(58, 1), kWhite);
  EXPECT_EQ(h.attributeAt(1, 4), kWhite);  // the subject
  EXPECT_EQ(h.attributeAt(1, 7), 0x07);    // the text
}

// moveCursor takes column then row, so the cursor waits at column 20 of row 3. The header then
// starts two rows lower, on row 5, in column 1.
TEST(ShowMessage, WithoutClearingStartsTwoRowsDownInColumnOne) {
  DisplayHarness h("display_grab.pad");
  h.k.config.set(cfg::clearBeforeMessage, 0);
  h.k.screen().clearWindow();
  h.k.screen().moveCursor(20, 3);
  ASSERT_EQ(showMessage(h.k, kFiftyNine), ShowResult::Ended);
  EXPECT_EQ(h.row(5).substr(0, 26), "General message #102 from ");
  EXPECT_EQ(h.line(6), "   Entered on 2nd Mar, 1994 at 09:05, 1 lines.");
}

TEST(ShowMessage, LineDelayAfterEveryRow) {
  DisplayHarness h("display_grab.pad");
  h.k.config.set(cfg::lineDelay, 40);
  const std::int64_t before = h.clock.milliseconds();
  ASSERT_EQ(showMessage(h.k, kSixty), ShowResult::Ended);
  // Entered on, replies, underline, blank and seven text lines; the subject row waits not.
  EXPECT_EQ(h.clock.milliseconds() - before, 11 * 40);
}

// The offset table points at a good message, at one whose second line does not match, and at a
// lone header line with nothing after it. Index 3 and index -1 fall outside the table.
TEST(ShowMessage, DamagedAndMismatchedHeaders) {
  PadHarness h;
  PadMessage good;
  PadMessage stale;
  stale.secondLine = "***** message 3 was moved";
  const std::string pad = padMessage(good) + padMessage(stale) + "General message #9 from X\n";
  h.writePad(pad);
  ASSERT_TRUE(h.k.padFiles.pad.open(h.padName(), platform::LineReader::Mode::Text));
  h.k.session.messageOffsets = {0, static_cast<std::uint32_t>(padMessage(good).size()),
                                static_cast<std::uint32_t>(pad.rfind("General"))};
  h.k.session.messageCount = 3;
  h.k.screen().clearWindow();

  // The second message's header does not match the index entry, which gives IndexMismatch instead
  // of Damaged.
  EXPECT_EQ(showMessage(h.k, 1), ShowResult::IndexMismatch);
  EXPECT_EQ(showMessage(h.k, 2), ShowResult::Damaged);
  EXPECT_EQ(showMessage(h.k, 3), ShowResult::Damaged);  // beyond the table
  EXPECT_EQ(showMessage(h.k, -1), ShowResult::Damaged);
  // None of the failed calls drew anything: the screen still equals a freshly made one.
  EXPECT_EQ(h.k.screen().dump(), platform::Screen().dump());  // nothing shown
  // After those failures, the good message at offset 0 still shows normally.
  EXPECT_EQ(showMessage(h.k, 0), ShowResult::Ended);
}

// --- the pager ---

// Header row 1, then rows 2.. counted; the 24th row asks on row 25.
TEST(Pager, MoreAfterAFullPageAndQStops) {
  DisplayHarness h("display_grab.pad");
  h.console.type("q");
  ASSERT_EQ(showMessage(h.k, kLong), ShowResult::Stopped);
  EXPECT_EQ(h.line(24), "Line 19");
  EXPECT_EQ(h.line(25), "--more--");
  // Stopping resets the count of shown lines and leaves the cursor in column 1 of the prompt row.
  EXPECT_EQ(h.k.pager.shownLines, 0);
  EXPECT_EQ(h.k.screen().cursorColumn(), 1);
}

TEST(Pager, AnyOtherKeyRemovesThePromptAndGoesOn) {
  DisplayHarness h("display_grab.pad");
  h.console.type(" ");
  ASSERT_EQ(showMessage(h.k, kLong), ShowResult::Ended);
  EXPECT_FALSE(h.shows("--more--"));
  EXPECT_EQ(h.rowShowing("Line 20"), h.rowShowing("Line 19") + 1);
  EXPECT_TRUE(h.k.pager.pagingOn);
}

// 'q' and 'n' stop in either case. Space and Enter go on with paging kept, and 'c' goes on with
// paging turned off.
TEST(Pager, Answers) {
  const struct {
    int key;
    bool stop;
    bool pagingOn;
  } cases[] = {{'q', true, true},   {'Q', true, true},  {'n', true, true},
               {'N', true, true},   {' ', false, true}, {platform::key::kEnter, false, true},
               {'c', false, false}, {'C', false, false}};
  for (const auto& c : cases) {
    ReaderHarness h;
    h.k.screen().moveCursor(5, 10);
    // 24 shown lines make a prompt due. The cursor sits at column 5 of row 10, where "--more--" is
    // drawn.
    h.k.pager.shownLines = 24;
    h.console.press(c.key);
    // These keys follow the answer in the script, so the prompt must discard them.
    h.console.type("typed ahead");
    EXPECT_EQ(morePrompt(h.k), c.stop) << c.key;
    EXPECT_EQ(h.k.pager.pagingOn, c.pagingOn) << c.key;
    EXPECT_EQ(h.k.pager.shownLines, 0);
    EXPECT_EQ(h.console.keysLeft(), 0u) << "keys typed ahead are dropped";
    EXPECT_EQ(h.k.screen().cursorColumn(), 1);
    // A stop leaves the prompt to be overwritten; going on deletes its row.
    EXPECT_EQ(h.row(10).substr(4, 8), c.stop ? "--more--" : "        ") << c.key;
  }
}

TEST(Pager, NeverAsksWithPagingOffOrPageLengthZero) {
  // The first pass turns paging off with a normal page length. The second keeps paging on with a
  // page length of zero.
  for (const bool pagingOff : {true, false}) {
    ReaderHarness h;
    h.k.pager.pagingOn = !pagingOff;
    h.k.pager.pageLength = pagingOff ? 23 : 0;
    // Even 30 shown lines, more than a page, give no prompt, yet the count is still reset.
    h.k.pager.shownLines = 30;
    h.k.screen().moveCursor(5, 10);
    EXPECT_FALSE(morePrompt(h.k));  // an empty script would throw on a key wait
    EXPECT_EQ(h.k.pager.shownLines, 0);
    EXPECT_EQ(h.k.screen().cursorColumn(), 1);
    EXPECT_EQ(h.k.screen().dump().find("--more--"), std::string::npos);
  }
}

TEST(Pager, CRunsTheRestWithoutPrompts) {
  DisplayHarness h("display_grab.pad");
  h.console.type("c");
  ASSERT_EQ(showMessage(h.k, kLong), ShowResult::Ended);
  EXPECT_FALSE(h.k.pager.pagingOn);
  EXPECT_EQ(h.line(23), "The end.");
  EXPECT_FALSE(h.shows("Art message"));
  EXPECT_FALSE(h.shows("--more--"));
  // The next command turns paging on again, and the pager asks again.
  h.k.pager.pagingOn = true;
  h.console.type("x");
  // 'x' is neither a stop key nor 'c', so the prompt returns false, reads the key and leaves
  // paging on.
  EXPECT_FALSE(morePrompt(h.k));
  EXPECT_TRUE(h.k.pager.pagingOn);
  EXPECT_EQ(h.console.keysLeft(), 0u);
}

// With a page length of 10 and clearing on, the space clears the screen. The next ten lines fill
// rows 1 to 10, and the next prompt stands on row 11.
TEST(Pager, ClearBeforePageStartsTheNextPageAtTheTop) {
  DisplayHarness h("display_grab.pad");
  h.k.config.set(cfg::clearBeforePage, 1);
  h.k.pager.pageLength = 10;
  h.console.type(" ");
  // The second prompt waits for a key the script does not have.
  EXPECT_THROW(static_cast<void>(showMessage(h.k, kLong)), ScriptRanDry);
  EXPECT_EQ(h.line(1), "Line 07");
  EXPECT_EQ(h.line(10), "Line 16");
  EXPECT_EQ(h.line(11), "--more--");
  EXPECT_FALSE(h.shows("Line 06"));
}

TEST(ExpandTabs, ToTheNextMultipleOfTheTabSize) {
  const struct {
    const char* line;
    int size;
    const char* expanded;
  } cases[] = {
      {"12345678\tx", 8, "12345678        x"},  // a tab at column 8 gives 8 blanks
      {"12345\tx", 8, "12345   x"},
      {"\t\tx", 4, "        x"},
      {"a\tb\tc", 1, "a b c"},
      {"a\tb", 0, "a b"},  // a tab size of 0 counts as 1
      {"no tabs", 8, "no tabs"},
  };
  // A tab fills up to the next multiple of the size. For "12345\tx" at size 8, five characters
  // reach column 8 with three blanks.
  for (const auto& c : cases) {
    std::string line = c.line;
    expandTabs(line, c.size);
    EXPECT_EQ(line, c.expanded) << c.line << " / " << c.size;
  }
}

}  // namespace
}  // namespace kavrik::test

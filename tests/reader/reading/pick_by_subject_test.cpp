/*
 * Exercises read mode's pick-by-subject list. PickHarness builds a pad of one read message in
 * "Before", the test messages and one in "After", then runs key scripts and inspects screen rows,
 * colour attributes, read flags and the prompt. Read flags are indexed by pad position from 0, so
 * "Early" is 0, the test messages are 1 to n and "Late" is n+1, while message numbers start at 1.
 * Covered are subject grouping and counts, the list's drawing, reading a subject by Enter, marking
 * read and unread, leaving, scrolling and paging, wrapping to the next conference, and the limits
 * of collectSubjects and unreadOfSubject.
 */
#include "reader/reading/pick_by_subject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/pad/pad_index.h"
#include "reader/pad/read_flags.h"
#include "reader/pad/summary_reader.h"
#include "reader/reading/read_mode.h"
#include "reader/reading/subject_table.h"
#include "tests/reader/reading/read_mode_support.h"

namespace kavrik::test {
namespace {

// Extended keys come as a zero byte followed by the scan code.
const std::string kUp("\0H", 2);
const std::string kDown("\0P", 2);
const std::string kPageUp("\0I", 2);
const std::string kPageDown("\0Q", 2);
const std::string kRight("\0M", 2);
constexpr std::string_view kEsc = "\x1b";

// Messages are built by position, so {"A", "my name"} sets subject and receiver and keeps the
// other defaults.
struct Message {
  std::string subject;
  std::string receiver = "All";
  std::string conference = "General";
  std::vector<std::string> text = {"Some text."};
};

// A pad of one message in "Before", the given messages, and one in "After". Every message
// is unread but the one in "Before", so that read mode starts in the first conference
// after it.
struct PickHarness : ReadModeRunner {
  explicit PickHarness(const std::vector<Message>& messages, bool indexOnDisk = true) {
    std::string pad;
    int number = 0;
    // Message numbers are assigned as strings from 1 in pad order, while read flags count from 0.
    const auto add = [&pad, &number](const Message& m) {
      PadMessage message;
      message.conference = m.conference;
      message.number = std::to_string(++number);
      message.receiver = m.receiver;
      message.subject = m.subject;
      message.text = m.text;
      pad += padMessage(message);
    };
    add({"Early", "All", "Before"});
    for (const Message& m : messages) add(m);
    add({"Late", "All", "After"});
    // Whether the summary file is used. With 0, the subjects are gathered from the pad itself, as
    // the test at 316 relies on.
    k.config.set(cfg::indexOnDisk, indexOnDisk ? 1 : 0);
    open(pad);
    // Receivers equal to this alias, in any case, count as the user's own.
    k.config.set(cfg::yourAlias, "Nick");
    // The screen as the script left it, without the saver of the wait that follows.
    k.config.set(cfg::saverTimeout, 0);
    // Index 0 is the "Before" message. Marking it read makes read mode start in General.
    markRead({0});
  }

  // List row r (1 to 18) from the column of the counts to the end of the subject.
  std::string listRow(int r) const { return row(r + 3).substr(1, 43); }
  // The list rows that show entries, without trailing blanks.
  std::vector<std::string> entries() const {
    std::vector<std::string> out;
    // Stops at the first blank row, so lists shorter than 18 entries come out whole.
    for (int r = 1; r <= 18; ++r) {
      std::string text = listRow(r);
      if (text.find_first_not_of(' ') == std::string::npos) break;
      text.erase(text.find_last_not_of(' ') + 1);
      out.push_back(text);
    }
    return out;
  }
  bool isRead(int n) const { return kavrik::isRead(k.session.readFlags, n); }
  // Bottom screen row, where the key help is shown.
  std::string status() const { return row(25); }
};

// A list row as the list shows it: unread and own counts, then the subject.
std::string entry(int unread, int own, std::string_view subject) {
  char counts[16];
  // Example: entry(3, 2, "A") gives " 3     2    " plus " A". The subject starts at index 13 of a
  // list row, which is screen column 14.
  std::snprintf(counts, sizeof counts, " %-4d  %-4d ", unread, own);
  std::string text = std::string(counts) + " " + std::string(subject);
  // Trailing blanks are trimmed, so an empty subject leaves the row ending after the own count.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<Message> subjects(std::initializer_list<const char*> list) {
  std::vector<Message> out;
  // Only the subject is set; receiver, conference and text keep the Message defaults.
  for (const char* s : list) out.push_back({s});
  return out;
}

TEST(PickBySubject, ListsTheSubjectsOfTheConferenceWithTheirCounts) {
  const std::string sixty(60, 'x');
  struct Case {
    const char* name;
    std::vector<Message> messages;
    std::vector<std::string> rows;
  };
  // "Re: " prefixes and letter case fold into one entry that shows the first subject's text. "My
  // Namesake" is not own, so the match is on the whole name. The three long subjects share their
  // first 30 characters and become one 30-character entry.
  const Case cases[] = {
      {"one message", subjects({"Only"}), {entry(1, 0, "Only")}},
      {"case and Re: chains fold together, first text kept",
       subjects({"Hello", "Re: Re: hello", "HELLO", "Other"}),
       {entry(3, 0, "Hello"), entry(1, 0, "Other")}},
      {"own counts: name and alias without regard to case",
       {{"A", "my name"}, {"A", "NICK"}, {"A", "My Namesake"}, {"B", "Someone"}},
       {entry(3, 2, "A"), entry(1, 0, "B")}},
      {"long subjects are kept, shown and grouped by 30 characters",
       {{sixty + "1"}, {sixty + "2"}, {std::string(30, 'x') + "y"}},
       {entry(3, 0, std::string(30, 'x'))}},
      {"an empty subject is an entry of its own",
       subjects({"", "Text", ""}),
       {entry(2, 0, ""), entry(1, 0, "Text")}},
  };
  for (const Case& c : cases) {
    PickHarness h(c.messages);
    EXPECT_EQ(h.runUntilWaiting("pick\r"), std::nullopt);
    EXPECT_EQ(h.entries(), c.rows) << c.name << "\n" << h.console.screen().dump();
  }
}

TEST(PickBySubject, DrawsTheListInItsFrameAndColours) {
  PickHarness h(subjects({"First", "Second"}));
  EXPECT_EQ(h.runUntilWaiting("pick\r"), std::nullopt);
  // Row 3 is the frame's top, drawn with code-page box bytes around the header.
  EXPECT_EQ(h.row(3).substr(0, 42), "\xc9 Msgs - Own - Pick by subject - General \xcd");
  EXPECT_EQ(h.row(22).substr(0, 2), "\xc8\xcd");
  EXPECT_EQ(h.status().substr(0, 75),
            "Move with arrows and Pg up/dn. Select=Enter. Mark read='M'. Mark unread='U'");
  // The selection bar spans the list's width in blue on light grey, the rest light grey on
  // blue; the subject begins in column 14.
  EXPECT_EQ(h.listRow(1),
            entry(1, 0, "First") + std::string(43 - entry(1, 0, "First").size(), ' '));
  EXPECT_EQ(h.row(4)[14], 'F');
  EXPECT_EQ(h.attributeAt(2, 4), 0x71);
  EXPECT_EQ(h.attributeAt(79, 4), 0x71);
  EXPECT_EQ(h.attributeAt(2, 5), 0x17);
  EXPECT_EQ(h.attributeAt(1, 4), 0x1F);  // the frame, white on blue
  EXPECT_EQ(h.console.screen().cursorShape(), platform::CursorShape::Hidden);

  PickHarness plain(subjects({"First", "Second"}));
  // Without colours, the selection is 0x0F and the other rows 0x07.
  plain.k.config.set(cfg::useColors, 0);
  EXPECT_EQ(plain.runUntilWaiting("pick\r"), std::nullopt);
  EXPECT_EQ(plain.attributeAt(2, 4), 0x0F);
  EXPECT_EQ(plain.attributeAt(2, 5), 0x07);
}

TEST(PickBySubject, ControlBytesAndArtShowAsGlyphs) {
  // Bell, escape, backspace and box bytes are written as glyphs from column 14 on. No bell rings
  // and the escape sequence does not act on the screen.
  PickHarness h(subjects({"\x07\x1b[2J\x08\xb0\xdb\x0c", "Next"}));
  EXPECT_EQ(h.runUntilWaiting("pick\r"), std::nullopt);
  EXPECT_EQ(h.row(4).substr(13, 9), " \x07\x1b[2J\x08\xb0\xdb");
  EXPECT_EQ(h.row(5).substr(13, 5), " Next");
  EXPECT_EQ(h.console.screen().takeBells(), 0);
}

TEST(PickBySubject, WithoutTheSummaryFileTheSubjectsComeFromThePad) {
  // "One" and "one" still fold when the subjects come from the pad.
  PickHarness h(subjects({"One", "Two", "one"}), false);
  EXPECT_EQ(h.runUntilWaiting("pick\r"), std::nullopt);
  EXPECT_EQ(h.entries(), (std::vector<std::string>{entry(2, 0, "One"), entry(1, 0, "Two")}));
}

// Read mode over messages and a script, stopped where the script runs dry.
std::unique_ptr<PickHarness> after(const std::vector<Message>& messages, const std::string& script,
                                   std::initializer_list<int> read = {}) {
  auto h = std::make_unique<PickHarness>(messages);
  // Extra read flags are set before the script runs, so counts and reading start from them.
  for (const int n : read) setReadFlag(h->k.session.readFlags, n, true);
  EXPECT_EQ(h->runUntilWaiting(script), std::nullopt) << h->console.screen().dump();
  return h;
}

const std::string kEnter(kEnterCommand);

TEST(PickBySubject, EnterReadsTheUnreadMessagesOfTheSubjectInPadOrder) {
  const std::vector<Message> messages = {{"Same", "All", "General", {"first text"}},
                                         {"Other"},
                                         {"Same", "My Name", "General", {"second text"}},
                                         {"Same", "All", "General", {"third text"}}};
  // The third "Same" was read before.
  auto first = after(messages, "pick\r\r", {4});
  EXPECT_TRUE(first->shows("first text"));
  EXPECT_TRUE(first->shows("Subject: Same"));
  EXPECT_TRUE(first->isRead(1));
  EXPECT_EQ(first->promptLine(), "(General) Pick Command:");
  EXPECT_FALSE(first->shows("No more unread. Press <ENTER> to return."));

  auto last = after(messages, "pick\r\r" + kEnter, {4});
  EXPECT_TRUE(last->shows("second text"));
  EXPECT_FALSE(last->shows("third text"));
  EXPECT_TRUE(last->shows("No more unread. Press <ENTER> to return."));

  // After the last one Enter returns to the list, the counts down to 0 and the selection
  // on the next entry.
  auto back = after(messages, "pick\r\r" + kEnter + kEnter, {4});
  // The selection, in attribute 0x71, is now on list row 2 (screen row 5). "Other" at index 2
  // stays unread because only the chosen subject was read.
  EXPECT_EQ(back->entries(), (std::vector<std::string>{entry(0, 0, "Same"), entry(1, 0, "Other")}));
  EXPECT_EQ(back->attributeAt(2, 5), 0x71);
  EXPECT_TRUE(back->isRead(3));
  EXPECT_FALSE(back->isRead(2));
}

TEST(PickBySubject, ThePickPromptCommands) {
  const std::vector<Message> messages = {{"Same", "All", "General", {"first text"}},
                                         {"Same", "All", "General", {"second text"}}};
  struct Case {
    std::string script;
    const char* shown;
  };
  const Case cases[] = {
      {"-\r", "First message."},
      {"+\r", "second text"},
      {"+\r+\r", "Last message."},
      {"x\r", "Invalid command: \"x\" (Type '?' for help)."},
      {"r\r", "                  Conference: General"},
      {"e\r", "                  Conference: General"},
      {"s\r", "Enter filename:"},
      // Esc in the editor is "quit", back to the list; so is Enter after the last message.
      {std::string(kEsc), "Pick by subject - General"},
      {"q\r", "Pick by subject - General"},
      {"+\r" + kEnter, "Pick by subject - General"},
  };
  for (const Case& c : cases) {
    auto h = after(messages, "pick\r\r" + c.script);
    EXPECT_TRUE(h->shows(c.shown)) << c.script << "\n" << h->console.screen().dump();
  }
  PickHarness h(messages);
  // With "g" at the pick prompt, run returns false instead of stopping for input.
  EXPECT_EQ(h.run("pick\r\rg\r"), std::optional<bool>(false));
}

TEST(PickBySubject, HelpShowsThePickScreen) {
  PickHarness h(subjects({"Same"}));
  // The help file's ANSI colour sequence must reach the screen as attribute 0x0E on row 1.
  h.dir.write("PICKMENU.ANS", "\x1b[1;33mPick help\x1b[0m\r\n");
  EXPECT_EQ(h.runUntilWaiting("pick\r\r?\r"), std::nullopt);
  EXPECT_EQ(h.row(1).substr(0, 9), "Pick help");
  EXPECT_EQ(h.attributeAt(1, 1), 0x0E);
}

TEST(PickBySubject, EnterOnASubjectWithoutUnreadMessagesSaysSo) {
  auto h = after(subjects({"Seen", "New"}), "pick\r\r", {1});
  // The notice appears only in a box seen at the pause. It is gone afterwards, and the list is
  // redrawn unchanged.
  const std::string box = h->console.shownAtLastPause();
  EXPECT_NE(box.find("\xba No unread messages of this subject"), std::string::npos) << box;
  EXPECT_FALSE(h->shows("No unread messages of this subject"));
  EXPECT_EQ(h->entries(), (std::vector<std::string>{entry(0, 0, "Seen"), entry(1, 0, "New")}));
}

TEST(PickBySubject, MarkReadThenUnreadRestoresTheCounts) {
  const std::vector<Message> messages = {{"A", "My Name"}, {"B"}, {"A"}, {"a", "nick"}};
  // "m" marks every message of the selected subject read, including the lower-case "a". "B" at
  // index 2 is untouched.
  auto marked = after(messages, "pick\rm", {3});
  EXPECT_EQ(marked->entries(), (std::vector<std::string>{entry(0, 0, "A"), entry(1, 0, "B")}));
  EXPECT_TRUE(marked->isRead(1) && marked->isRead(3) && marked->isRead(4));
  EXPECT_FALSE(marked->isRead(2));

  // Unmarking counts every message of the subject again, the one read before included.
  auto unmarked = after(messages, "pick\rmU", {3});
  EXPECT_EQ(unmarked->entries(), (std::vector<std::string>{entry(3, 2, "A"), entry(1, 0, "B")}));
  EXPECT_FALSE(unmarked->isRead(1) || unmarked->isRead(3) || unmarked->isRead(4));

  // An arrow key is no letter: Right (scan code 77, an "M") marks nothing.
  auto arrow = after(messages, "pick\r" + kRight);
  EXPECT_EQ(arrow->entries().front(), entry(3, 2, "A"));
}

TEST(PickBySubject, MarkAllReadsTheConferenceAndLeavingSaysItIsFinished) {
  // "a" marks only General's messages. "Late" at index 3 stays unread.
  auto marked = after(subjects({"A", "B"}), "pick\ra");
  EXPECT_EQ(marked->entries(), (std::vector<std::string>{entry(0, 0, "A"), entry(0, 0, "B")}));
  EXPECT_TRUE(marked->isRead(1) && marked->isRead(2));
  EXPECT_FALSE(marked->isRead(3));

  auto left = after(subjects({"A", "B"}), "pick\ra" + std::string(kEsc));
  EXPECT_TRUE(left->shows("No more unread. Press <ENTER> for next conference."));
  EXPECT_EQ(left->promptLine(), "(General) Read Command:");
  // Leaving the list restores the normal cursor that the list hid.
  EXPECT_EQ(left->console.screen().cursorShape(), platform::CursorShape::Normal);
}

TEST(PickBySubject, EscPutsTheScreenBackAndReadingGoesOnInTheConference) {
  // "sy" fills the screen first. Esc must bring that screen back, with no trace of the list, and
  // keep message 1 current.
  auto left = after(subjects({"A", "B"}), "sy\rpick\r" + std::string(kEsc));
  EXPECT_TRUE(left->shows("System information:"));
  EXPECT_TRUE(left->shows("Scanning messages..."));
  EXPECT_FALSE(left->shows("Pick by subject"));
  EXPECT_EQ(left->k.readMode.currentMessage, 1);
  EXPECT_EQ(left->promptLine(), "(General) Read Command:");

  auto reading = after(subjects({"A", "B"}), "pick\r" + std::string(kEsc) + kEnter);
  // Message index 1 carries the number "2", which is why the text reads "#2".
  EXPECT_TRUE(reading->shows("General message #2 from Ann Author to All."));
}

TEST(PickBySubject, NineteenSubjectsScrollAndPage) {
  std::vector<Message> messages;
  // Nineteen subjects on eighteen rows force the list to scroll.
  for (int i = 1; i <= 19; ++i) messages.push_back({"Subject " + std::to_string(i)});
  std::string down;
  for (int i = 0; i < 18; ++i) down += kDown;

  auto first = after(messages, "pick\r");
  EXPECT_EQ(first->entries().size(), 18u);
  EXPECT_FALSE(first->shows("Subject 19"));

  // Eighteen Downs from row 1 pass the last visible row once, scrolling by one. Subjects 2 to 19
  // are shown, with the selection on screen row 21.
  auto scrolled = after(messages, "pick\r" + down);
  EXPECT_EQ(scrolled->entries().front(), entry(1, 0, "Subject 2"));
  EXPECT_EQ(scrolled->entries().back(), entry(1, 0, "Subject 19"));
  EXPECT_EQ(scrolled->attributeAt(2, 21), 0x71);
  // Down on the last entry stays; Up moves one row.
  auto up = after(messages, "pick\r" + down + kDown + kUp);
  EXPECT_EQ(up->attributeAt(2, 20), 0x71);
  EXPECT_EQ(up->attributeAt(2, 21), 0x17);
  // Up on the first row scrolls the list back.
  std::string upToTop;
  for (int i = 0; i < 18; ++i) upToTop += kUp;
  // Seventeen Ups bring the selection to the top row, and the eighteenth scrolls "Subject 1" back
  // in.
  auto top = after(messages, "pick\r" + down + upToTop);
  EXPECT_EQ(top->entries().front(), entry(1, 0, "Subject 1"));
  EXPECT_EQ(top->attributeAt(2, 4), 0x71);

  // PgDn shows the last page with its last entry selected; PgUp the first page again.
  auto pageDown = after(messages, "pick\r" + kDown + kPageDown);
  EXPECT_EQ(pageDown->entries(), (std::vector<std::string>{entry(1, 0, "Subject 19")}));
  EXPECT_EQ(pageDown->attributeAt(2, 4), 0x71);
  auto pageUp = after(messages, "pick\r" + kPageDown + kPageUp);
  EXPECT_EQ(pageUp->entries().size(), 18u);
  EXPECT_EQ(pageUp->entries().front(), entry(1, 0, "Subject 1"));
  EXPECT_EQ(pageUp->attributeAt(2, 4), 0x71);
}

TEST(PickBySubject, NextConferenceWrapsToTheFirstOneOfThePad) {
  const std::vector<Message> messages = subjects({"General talk"});
  // After joining "After", pick lists that conference's only subject, "Late".
  auto last = after(messages, "join after\rpick\r");
  EXPECT_EQ(last->entries(), (std::vector<std::string>{entry(1, 0, "Late")}));

  // "Before" was read: its subject counts 0.
  auto wrapped = after(messages, "join after\rpick\rn");
  // "n" passes the pad's last conference and wraps to "Before", whose only message is read.
  EXPECT_TRUE(wrapped->shows("Pick by subject - Before"));
  EXPECT_EQ(wrapped->entries(), (std::vector<std::string>{entry(0, 0, "Early")}));

  // Leaving, reading goes on in the conference last shown.
  auto left = after(messages, "join after\rpick\rn" + std::string(kEsc));
  EXPECT_EQ(left->promptLine(), "(Before) Read Command:");
  EXPECT_EQ(left->k.readMode.currentMessage, 0);
}

TEST(PickBySubject, AConferenceNotInThePadCannotBeSought) {
  PickHarness h(subjects({"A"}));
  // pickBySubject is called directly, outside read mode, so the pad and summary file are opened by
  // hand.
  EXPECT_TRUE(h.k.padFiles.pad.open(h.padName(), platform::LineReader::Mode::Text));
  h.k.padFiles.summary = platform::openFile("PADNAME.NDX", "rb");
  h.k.header.conference = "Nowhere";
  // The conference is absent from the pad, so the result says so and the header keeps its
  // conference.
  EXPECT_EQ(pickBySubject(h.k, 0, h.padName()), PickResult::NoConference);
  EXPECT_EQ(h.k.header.conference, "Nowhere");
}

TEST(SubjectTable, KeepsToItsSizes) {
  std::vector<Message> messages;
  messages.reserve(2002);
  for (int i = 0; i < 1001; ++i) messages.push_back({"S" + std::to_string(i)});
  // There are 1001 distinct subjects ahead of 1001 copies of "Same".
  for (int i = 0; i < 1001; ++i) messages.push_back({"Same"});
  PickHarness h(messages);
  EXPECT_TRUE(h.k.padFiles.pad.open(h.padName(), platform::LineReader::Mode::Text));
  h.k.padFiles.summary = platform::openFile("PADNAME.NDX", "rb");
  SubjectTable table{"General", 1, {}};
  collectSubjects(h.k, table);
  // The table fills with S0 to S999, so neither S1000 nor "Same" gets an entry.
  ASSERT_EQ(table.entries.size(), subjectTableSize);
  EXPECT_EQ(table.entries.back().subject, "S999");
  // "Same" found no room; S0 has one message.
  EXPECT_EQ(table.entries.front().unread, 1);

  // Index 1002 is the first "Same", since "Early" is 0 and S0 to S1000 take 1 to 1001. The list is
  // capped at readingListSize, so it ends at 2001 and leaves out the last "Same" at 2002.
  table.entries.push_back({"Same", 1002, 0, 0});
  const std::vector<int> list = unreadOfSubject(h.k, table, table.entries.size() - 1);
  ASSERT_EQ(list.size(), readingListSize);
  EXPECT_EQ(list.front(), 1002);
  EXPECT_EQ(list.back(), 2001);
}

}  // namespace
}  // namespace kavrik::test

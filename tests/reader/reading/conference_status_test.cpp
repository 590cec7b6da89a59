/*
 * Tests the status reports of read mode: one conference's unread counts, the report across all
 * conferences with its totals, the count of reply files, and the conference list taken from the
 * conference file, from the pad itself or from the omen name file. `StatusHarness` builds a pad
 * from conference names and receivers, sets the user's name to "My Name" and the alias to "Nick",
 * then opens the index, the pad and, when kept on disk, the summary, as read mode does. Each check
 * reads the screen rows, trimmed of trailing blanks, and the header, which records where the
 * reading position ended up.
 */
#include "reader/reading/conference_status.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "reader/pad/pad_index.h"
#include "reader/pad/read_flags.h"
#include "reader/pad/summary_reader.h"
#include "tests/reader/pad/pad_test_support.h"

namespace kavrik::test {
namespace {

// A pad of conferences made on the spot, opened as read mode holds it.
// Each conference: its name and the receivers of its messages.
using Pad = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Message numbers run across all conferences. For example, {First: 2 receivers}, {Second: 3} gives
// First messages 1 and 2, and Second messages 3 to 5 at indexes 2 to 4.
struct StatusHarness : PadHarness {
  explicit StatusHarness(const Pad& conferences, bool indexOnDisk = true) {
    std::string pad;
    int number = 1;
    for (const auto& [name, receivers] : conferences) {
      for (const std::string& receiver : receivers) {
        PadMessage m;
        m.conference = name;
        m.number = std::to_string(number++);
        m.receiver = receiver;
        pad += padMessage(m);
      }
    }
    writePad(pad);
    k.config.set(cfg::yourName, "My Name");
    k.config.set(cfg::yourAlias, "Nick");
    k.config.set(cfg::indexOnDisk, indexOnDisk ? 1 : 0);
    std::filesystem::create_directory(dir.path() / "upload");
    k.config.set(cfg::uploadDir, dir.file("upload"));
    // The page length is 0 here; the tests of the More stop set it to 3 themselves.
    k.pager.pageLength = 0;
    EXPECT_TRUE(openPadIndex(k));
    EXPECT_TRUE(k.padFiles.pad.open(padName(), platform::LineReader::Mode::Text));
    // The summary file is opened only when the index is kept on disk, since only then does
    // PADNAME.NDX exist.
    if (indexOnDisk) k.padFiles.summary = platform::openFile("PADNAME.NDX", "rb");
    // The window is cleared so that rows checked later show only what the tested call drew.
    k.screen().clearWindow();
  }

  // On an all-blank row, `find_last_not_of` gives npos, and npos + 1 wraps to 0, so the whole row
  // is erased and "" is returned.
  std::string line(int r) const {
    std::string text = row(r);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // Returns the first 1-based row containing the text, or 0 when no row does.
  int rowShowing(std::string_view text) const {
    for (int r = 1; r <= platform::Screen::kRows; ++r) {
      if (row(r).find(text) != std::string::npos) return r;
    }
    return 0;
  }
};

// A status line: the name, the count right-aligned at column 30, the count text.
std::string statusLine(std::string_view name, unsigned count, std::string_view text) {
  // The name and ": " are padded or cut to 29 columns, then the count is printed 5 wide, so its
  // last digit falls on column 34. For example, "Area: " padded to 29 columns plus "    3" ends at
  // column 34, and the text starts at column 35.
  std::string line = std::string(name) + ": ";
  line.resize(29, ' ');
  char number[8];
  std::snprintf(number, sizeof number, "%5u", count);
  return line + number + std::string(text);
}

// Receivers match the name or the alias in any letter case. When every message is for the user, a
// single message reads " for you" in its conference but ", all for you" in the total. In the
// all-messages form, the extra Replies row pushes the total from row 7 to row 8.
TEST(CountTexts, EveryCaseInEveryForm) {
  struct Case {
    std::vector<std::string> receivers;
    const char* conferenceNew;
    const char* conferenceAll;
    const char* totalNew;
    const char* totalAll;
  };
  const Case cases[] = {
      {{"All"}, " new message", " message", " new message", " message"},
      {{"All", "Bob"}, " new messages", " messages", " new messages", " messages"},
      {{"MY NAME"},
       " new message for you",
       " message for you",
       " new message, all for you",
       " message, all for you"},
      {{"my name", "nick", "My Name"},
       " new messages, all for you",
       " messages, all for you",
       " new messages, all for you",
       " messages, all for you"},
      {{"All", "NICK", "Bob"},
       " new messages, 1 of them is for you",
       " messages, 1 of them is for you",
       " new messages, 1 of them is for you",
       " messages, 1 of them is for you"},
      {{"All", "My Name", "Nick", "Bob"},
       " new messages, 2 of them are for you",
       " messages, 2 of them are for you",
       " new messages, 2 of them are for you",
       " messages, 2 of them are for you"},
  };
  for (const Case& c : cases) {
    const auto n = static_cast<unsigned>(c.receivers.size());
    const std::string what = std::to_string(n) + " messages, first to " + c.receivers.front();
    {
      // Each form gets a fresh harness, so neither the screen nor the header carries over from the
      // previous form.
      StatusHarness h(Pad{{"Area", c.receivers}});
      readSummary(h.k, 0);
      EXPECT_FALSE(showConferenceStatus(h.k, 0)) << what;
      EXPECT_EQ(h.line(2), "Area conference status:") << what;
      EXPECT_EQ(h.line(3), std::to_string(n) + c.conferenceNew) << what;
    }
    {
      StatusHarness h(Pad{{"Area", c.receivers}});
      showAllStatus(h.k, false, "PADNAME");
      EXPECT_EQ(h.line(5), statusLine("Area", n, c.conferenceNew)) << what;
      EXPECT_EQ(h.line(7), "Total " + std::to_string(n) + c.totalNew) << what;
    }
    {
      StatusHarness h(Pad{{"Area", c.receivers}});
      showAllStatus(h.k, true, "PADNAME");
      EXPECT_EQ(h.line(5), statusLine("Area", n, c.conferenceAll)) << what;
      EXPECT_EQ(h.line(6), statusLine("Replies", 0, " messages")) << what;
      EXPECT_EQ(h.line(8), "Total " + std::to_string(n) + c.totalAll) << what;
    }
  }
}

// With no alias set, a message addressed to nobody is still nobody's.
TEST(CountTexts, AnEmptyNameOrAliasMatchesNoEmptyReceiver) {
  for (const bool emptyName : {false, true}) {
    StatusHarness h(Pad{{"Area", {"", "Nick"}}});
    // The name or alias is blanked after the index is opened, so the "for you" count depends on
    // the configuration at the time of the status call. With the name blank, only "Nick" matches.
    // With the alias blank, the empty receiver still matches nothing.
    h.k.config.set(emptyName ? cfg::yourName : cfg::yourAlias, "");
    readSummary(h.k, 0);
    EXPECT_FALSE(showConferenceStatus(h.k, 0));
    EXPECT_EQ(h.line(3), emptyName ? "2 new messages, 1 of them is for you" : "2 new messages")
        << (emptyName ? "empty name" : "empty alias");
  }
}

// "Total " takes six columns, so column 7 holds the first digit of the total. Column 34 is the
// count's last digit, and column 36 lies inside the count text.
TEST(CountTexts, CountsAndColours) {
  StatusHarness h(Pad{{"Area", {"All", "My Name", "Bob"}}});
  showAllStatus(h.k, false, "PADNAME");
  EXPECT_EQ(h.attributeAt(1, 3), 0x02) << "the heading is green";
  EXPECT_EQ(h.attributeAt(1, 5), 0x03) << "the conference name is cyan";
  EXPECT_EQ(h.attributeAt(34, 5), 0x0F) << "the count is white";
  EXPECT_EQ(h.attributeAt(36, 5), 0x07) << "the text is grey";
  EXPECT_EQ(h.attributeAt(7, 7), 0x0F) << "the total is white";
}

TEST(ConferenceStatus, CountsOnlyUnreadMessagesOfItsRun) {
  StatusHarness h(
      Pad{{"First", {"All", "All"}}, {"Second", {"All", "My Name", "Bob"}}, {"Third", {"All"}}});
  // Index 2 is Second's first message, number 3, so 2 new messages remain. Of those, "My Name" is
  // for the user and "Bob" is not.
  setReadFlag(h.k.session.readFlags, 2, true);
  readSummary(h.k, 3);
  EXPECT_FALSE(showConferenceStatus(h.k, 3));
  EXPECT_EQ(h.line(2), "Second conference status:");
  EXPECT_EQ(h.line(3), "2 new messages, 1 of them is for you");
  EXPECT_EQ(h.k.header.number, "5") << "the header holds the conference's last message";
  EXPECT_EQ(h.k.pager.shownLines, 1);
}

TEST(ConferenceStatus, StartsAnywhereNearTheConference) {
  // From a message before the conference, as after a mark that placed the position there.
  StatusHarness h(Pad{{"First", {"All", "All"}}, {"Second", {"All", "Bob"}}});
  readSummary(h.k, 2);
  // The status begins at index 1, inside First, and still reports Second, whose messages hold
  // index 2 when the summary was read.
  EXPECT_FALSE(showConferenceStatus(h.k, 1));
  EXPECT_EQ(h.line(3), "2 new messages");
  readSummary(h.k, 0);
  EXPECT_FALSE(showConferenceStatus(h.k, -1));
  // Starting from -1, the heading's row is not fixed, so it is found by search and the count is
  // read from the row below it.
  EXPECT_EQ(h.line(h.rowShowing("First conference status:") + 1), "2 new messages");
}

TEST(ConferenceStatus, AReadConferenceHasNoNewMessages) {
  StatusHarness h(Pad{{"First", {"All", "All"}}, {"Second", {"All"}}}, false);
  setReadFlag(h.k.session.readFlags, 0, true);
  setReadFlag(h.k.session.readFlags, 1, true);
  readSummary(h.k, 0);
  // With both of First's messages read, the call returns true and the header stays on First's last
  // message, number 2.
  EXPECT_TRUE(showConferenceStatus(h.k, 0));
  EXPECT_EQ(h.line(3), "No new messages");
  EXPECT_EQ(h.k.header.number, "2");
  EXPECT_EQ(h.k.header.conference, "First");
}

TEST(AllStatus, LeavesOutReadConferencesAndSaysWhenNothingIsNew) {
  StatusHarness h(Pad{{"First", {"All"}}, {"Second", {"All"}}});
  setReadFlag(h.k.session.readFlags, 0, true);
  h.k.readMode.currentMessage = 0;
  readSummary(h.k, 0);
  showAllStatus(h.k, false, "PADNAME");
  EXPECT_EQ(h.line(5), statusLine("Second", 1, " new message"));
  EXPECT_EQ(h.line(7), "Total 1 new message");
  // Afterwards the header is read again at the current message, index 0, which lies in First.
  EXPECT_EQ(h.k.header.conference, "First") << "the header is back at the current message";

  setReadFlag(h.k.session.readFlags, 1, true);
  h.k.screen().clearWindow();
  showAllStatus(h.k, false, "PADNAME");
  EXPECT_EQ(h.line(4), "==================");
  EXPECT_EQ(h.line(6), "No new messages.");

  // With no messages at all, the all-messages form reports an error instead of a table.
  h.k.session.messageCount = 0;
  h.k.screen().clearWindow();
  showAllStatus(h.k, true, "PADNAME");
  EXPECT_EQ(h.line(7), "Error: No messages found.");
}

TEST(AllStatus, AStopAtMoreEndsTheReportWithoutTotals) {
  StatusHarness h(Pad{{"First", {"All"}}, {"Second", {"All"}}, {"Third", {"All"}}});
  h.k.pager.pageLength = 3;
  h.k.readMode.currentMessage = 1;
  readSummary(h.k, 1);
  // The typed "q" answers the More prompt after three lines, so Third and the totals never appear,
  // and the header goes back to the current message at index 1, which lies in Second.
  h.console.type("q");
  showAllStatus(h.k, false, "PADNAME");
  EXPECT_TRUE(h.rowShowing("Second:") > 0);
  EXPECT_EQ(h.rowShowing("Third:"), 0);
  EXPECT_EQ(h.rowShowing("Total"), 0);
  EXPECT_EQ(h.k.header.conference, "Second");
}

// Files are looked for from number 1, and the search stops after 31 missing numbers in a row. {1,
// 2, 33} misses 3 to 32, which is 30 numbers, so it finds 3 files. {1, 2, 34} misses 31, so it
// finds 2. {31} misses 1 to 30 and finds 1. {32} misses 1 to 31 and finds none.
TEST(ReplyFiles, CountingGivesUpAfterThirtyOneMissingNumbers) {
  struct Case {
    std::vector<int> files;
    int counted;
  };
  const Case cases[] = {
      {{}, 0}, {{1, 2, 40}, 2}, {{1, 2, 33}, 3}, {{1, 2, 34}, 2}, {{31}, 1}, {{32}, 0},
  };
  for (const Case& c : cases) {
    StatusHarness h(Pad{{"Area", {"All"}}});
    std::string what;
    for (const int n : c.files) {
      h.dir.write("upload/PADNAME." + std::to_string(n), "x");
      what += std::to_string(n) + " ";
    }
    EXPECT_EQ(countReplyFiles(h.k, "PADNAME"), c.counted) << what;
  }
}

TEST(ConferenceList, ComesFromTheConferenceFileWhenThereIsOne) {
  StatusHarness h(Pad{{"General", {"All"}}});
  // Of these lines, only "General" and "Local Chat" are listed, in cyan (0x03). The first line and
  // the lines of dashes do not appear.
  h.dir.write("PADNAME.CNF", "Demo BBS\r\nGeneral\r\n+------\r\nLocal Chat\r\n-------\r\n");
  EXPECT_EQ(showConferenceList(h.k), ConferenceList::Shown);
  EXPECT_EQ(h.line(1), "Conferences:");
  EXPECT_EQ(h.line(2), "============");
  EXPECT_EQ(h.line(3), "General");
  EXPECT_EQ(h.line(4), "Local Chat");
  EXPECT_EQ(h.attributeAt(1, 3), 0x03);
}

TEST(ConferenceList, ElseNamesEachConferenceOfThePadOnce) {
  // Names are compared case-sensitively, so "one" is listed apart from "One". The second run of
  // "Two" is not listed again.
  StatusHarness h(
      Pad{{"One", {"All", "All"}}, {"Two", {"All"}}, {"one", {"All"}}, {"Two", {"All"}}});
  readSummary(h.k, 1);
  const MessageHeader before = h.k.header;
  EXPECT_EQ(showConferenceList(h.k), ConferenceList::Shown);
  EXPECT_EQ(h.line(3), "One");
  EXPECT_EQ(h.line(4), "Two");
  EXPECT_EQ(h.line(5), "one");
  EXPECT_EQ(h.line(6), "") << "a conference that comes back is listed once";
  EXPECT_EQ(h.k.header, before) << "the list does not move the reading position";
}

TEST(ConferenceList, StopsAtMore) {
  StatusHarness h(Pad{{"A", {"x"}}, {"B", {"x"}}, {"C", {"x"}}, {"D", {"x"}}, {"E", {"x"}}});
  h.k.pager.pageLength = 3;
  // Five names with a page length of 3 reach the More prompt, and the typed "n" stops the list
  // before "E".
  h.console.type("n");
  EXPECT_EQ(showConferenceList(h.k), ConferenceList::Stopped);
  EXPECT_EQ(h.rowShowing("E"), 0);
}

TEST(ConferenceList, OmenNamesComeFromTheNameFile) {
  PadHarness h(true);
  // With no messages, the omen names come only from BNAMES12.BBS, which carries the omen id 12 set
  // by `PadHarness`.
  h.k.session.messageCount = 0;
  h.k.pager.pageLength = 0;
  EXPECT_EQ(showConferenceList(h.k), ConferenceList::NameFileUnreadable);
  EXPECT_TRUE(h.shows("ERROR: Could not open BNAMES12.BBS for reading."));

  h.dir.write("BNAMES12.BBS",
              "12: Local\r\n13:Local\r\n14:  Two blanks\r\nno colon\r\n15:Late\r\n");
  EXPECT_EQ(showConferenceList(h.k), ConferenceList::NameFileUnreadable)
      << "a line without a colon ends the list";
  EXPECT_EQ(h.console.screen().rowText(3).substr(0, 6), "Local ");
  EXPECT_EQ(h.console.screen().rowText(4).substr(0, 6), "Local ");
  EXPECT_EQ(h.console.screen().rowText(5).substr(0, 11), " Two blanks");
  EXPECT_FALSE(h.shows("Late"));

  // A file whose every line has a colon lets the list end as Shown.
  h.dir.write("BNAMES12.BBS", "12: Local\r\n");
  EXPECT_EQ(showConferenceList(h.k), ConferenceList::Shown);
}

}  // namespace
}  // namespace kavrik::test

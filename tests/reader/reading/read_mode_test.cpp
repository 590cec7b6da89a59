/*
 * Drives read mode with key scripts over the GRAB, QWK and OMEN fixture pads through
 * ReadModeHarness. The tests check the screen, the current message index, the read flags and state
 * such as awaitingNextConference. Every case builds a fresh harness, so each script replays from
 * entry. run gives nullopt when the script ends at the Read prompt and a bool when the user says
 * goodbye; runUntilWaiting is used where the script ends at a question or another prompt. The
 * tests are grouped by command: entry, the Enter walk, moves, numbers, threads, next, view,
 * status, command matching, join, mark, paging and OMEN.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/pad/read_flags.h"
#include "tests/reader/reading/read_mode_support.h"

namespace kavrik::test {
namespace {

// The fixture pad, by message index:
//   General     0 #101 Ann -> All (has replies)     1 #102 Bob -> My Name,
//   reply to 101
//               2 #103 Carl -> Bob, reply to 102    3 #104 Dan -> All, 40 lines
//   Local Chat  4 #7 Eve -> my name                 5 #8 Fay -> All
//   Tech        6 #50 Gus -> All   7 #51 Hal -> My cool nickname, reply to 50
//   8 #52 Ivy -> All
constexpr int kMessages = 9;

// True only when every one of the nine fixture messages is flagged read. The loop stops at the
// first unread one.
bool allFlagsSet(const ReadModeHarness& h) {
  for (int m = 0; m < kMessages; ++m) {
    if (!isRead(h.k.session.readFlags, m)) return false;
  }
  return true;
}

// The counts follow the fixture. General has messages 0 to 3, one of them to My Name. Local Chat
// has 4 and 5, and #7 counts as for the user even though it is addressed in lower case. Tech has 6
// to 8, where #51 counts through the alias. That makes 9 messages, 3 of them for the user.
TEST(ReadModeEntry, WelcomesWithTheStatusOfAllConferencesAndWaitsBeforeTheFirstUnread) {
  ReadModeHarness h;
  EXPECT_EQ(h.run(""), std::nullopt);

  EXPECT_EQ(h.line(1), "Welcome to Kavrik, My Name");
  EXPECT_EQ(h.line(3), "Conference status:");
  EXPECT_EQ(h.line(4), "==================");
  EXPECT_EQ(h.line(5), "General:                         4 new messages, 1 of them is for you");
  EXPECT_EQ(h.line(6), "Local Chat:                      2 new messages, 1 of them is for you");
  EXPECT_EQ(h.line(7), "Tech:                            3 new messages, 1 of them is for you");
  EXPECT_EQ(h.line(9), "Total 9 new messages, 3 of them are for you");
  EXPECT_EQ(h.promptLine(), "(General) Read Command:");
  // Nothing is shown yet and there is no current message; the first Enter shows
  // message 0.
  EXPECT_EQ(h.k.readMode.currentMessage, -1);
  EXPECT_TRUE(h.k.header.number.empty());
  EXPECT_FALSE(isRead(h.k.session.readFlags, 0));
}

// With all of General read, row 5 of the status is Local Chat, because read conferences are left
// out. The only unread message to the user is index 4, and one Enter shows it.
TEST(ReadModeEntry, StandsBeforeTheFirstUnreadMessageOfAPartlyReadPad) {
  ReadModeHarness h;
  h.markRead({0, 1, 2, 3, 5});
  EXPECT_EQ(h.run(kEnterCommand), std::nullopt);
  EXPECT_EQ(h.line(5), "Local Chat:                      1 new message for you");
  EXPECT_EQ(h.line(6), "Tech:                            3 new messages, 1 of them is for you");
  EXPECT_TRUE(h.shows("Local Chat message #7 from Eve Eden to my name"));
  EXPECT_EQ(h.k.readMode.currentMessage, 4);
}

// The bool from goodbye tells whether the pad is all read: true here, false where nothing was
// read, as in the goodbye test further down.
TEST(ReadModeEntry, AReadPadIsAllReadFromTheStart) {
  ReadModeHarness h;
  h.markRead({0, 1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(h.run(std::string(kEnterCommand) + "g\r"), std::optional<bool>(true));
  EXPECT_TRUE(h.console.screen().dump().find_first_not_of(" \n") == std::string::npos)
      << "goodbye clears the screen";
}

TEST(ReadModeEntry, AReadPadSaysSoOnEnter) {
  ReadModeHarness h;
  h.markRead({0, 1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(h.run(kEnterCommand), std::nullopt);
  EXPECT_TRUE(h.shows("No new messages."));
  EXPECT_TRUE(h.shows("No unread messages in conferences."));
  EXPECT_EQ(h.promptLine(), "(General) Read Command:");
}

// 10001 messages, and the flags of indices 0 to 9999 are set, so the only unread one is index
// 10000, the last. Enter must show it and set its flag.
TEST(ReadModeEntry, TheLastMessageOfAPadBeyondTenThousandIsRead) {
  ReadModeRunner h;
  std::string pad;
  for (int i = 1; i <= 10001; ++i) {
    PadMessage m;
    m.number = std::to_string(i);
    m.subject = i == 10001 ? "The very last" : "Hello";
    pad += padMessage(m);
  }
  h.open(pad);
  for (int m = 0; m < 10000; ++m) setReadFlag(h.k.session.readFlags, m, true);
  EXPECT_EQ(h.run(kEnterCommand), std::nullopt);
  EXPECT_TRUE(h.shows("The very last"));
  EXPECT_TRUE(isRead(h.k.session.readFlags, 10000));
}

// Here the flags are set up to the session's own messageCount rather than kMessages. A second
// harness is needed because each harness runs a single script.
TEST(ReadModeEntry, EveryReadFlagSetIsAllRead) {
  ReadModeHarness h;
  for (int m = 0; m < h.k.session.messageCount; ++m) setReadFlag(h.k.session.readFlags, m, true);
  EXPECT_EQ(h.run(std::string(kEnterCommand) + "g\r"), std::optional<bool>(true));

  ReadModeHarness shown;
  for (int m = 0; m < shown.k.session.messageCount; ++m) {
    setReadFlag(shown.k.session.readFlags, m, true);
  }
  EXPECT_EQ(shown.run(kEnterCommand), std::nullopt);
  EXPECT_TRUE(shown.shows("No unread messages in conferences."));
}

// A header the index no longer matches (the pad changed, no summary file to fall back on)
// is damaged, not the end of the unread messages.
TEST(ReadModeEntry, ADamagedFirstUnreadHeaderDoesNotMakeThePadRead) {
  // The index is kept off disk and message 0's offset is moved to the line after its header line,
  // so the header read there does not match the index.
  const auto damaged = [](ReadModeHarness& h) {
    h.k.config.set(cfg::indexOnDisk, 0);
    const std::string pad = readmodeFixture("readmode_grab.pad");
    const auto first = pad.find("General message #101");
    h.k.session.messageOffsets[0] = static_cast<std::uint32_t>(pad.find('\n', first) + 1);
  };
  ReadModeHarness h;
  damaged(h);
  // false: the damaged message does not count as the end of the unread messages, so goodbye does
  // not report the pad as read.
  EXPECT_EQ(h.run(std::string(kEnterCommand) + "g\r"), std::optional<bool>(false));

  ReadModeHarness reading;
  damaged(reading);
  // Enter skips the damaged message 0 and shows message 1.
  EXPECT_EQ(reading.run(kEnterCommand), std::nullopt);
  EXPECT_TRUE(reading.shows("General message #102 from Bob Builder to My Name"))
      << reading.console.screen().dump();
  EXPECT_FALSE(reading.shows("No unread messages in conferences."));
}

// The "x" answers the pause after the error, after which readMode returns false straight away.
TEST(ReadModeEntry, APadThatCannotBeOpenedEndsReadModeAtOnce) {
  ReadModeHarness h;
  std::filesystem::remove(h.dir.path() / "PADNAME");
  EXPECT_EQ(h.run("x"), std::optional<bool>(false));
  EXPECT_TRUE(h.shows("Could not open PADNAME for reading"));
  EXPECT_TRUE(h.shows("Press any key to continue..."));
}

TEST(ReadModeEntry, AMissingSummaryFileEndsReadModeAtOnce) {
  ReadModeHarness h;
  std::filesystem::remove(h.dir.path() / "PADNAME.NDX");
  EXPECT_EQ(h.run("x"), std::optional<bool>(false));
  EXPECT_TRUE(h.shows("Could not open PADNAME.NDX for reading"));
}

// The Enter walk: each step is a fresh run of the same script prefix.
TEST(ReadModeEnter, WalksThroughTheConferencesToTheEnd) {
  // Each Enter shows the next unread message. The Enter that shows a conference's last unread
  // message also says "No more unread" and sets awaitingNextConference. The Enter after that
  // announces the next conference without showing a message. So General takes Enters 1 to 4, Enter
  // 5 announces Local Chat, Enters 6 and 7 show it, Enter 8 announces Tech, and Enters 9 to 11
  // show Tech.
  struct Step {
    int enters;
    const char* shown;   // text the screen shows after the last Enter
    const char* prompt;  // the prompt line that follows
    int currentMessage;
    bool awaitingNextConference;
  };
  const Step steps[] = {
      {1, "General message #101 from Ann Author to All", "(General) Read Command:", 0, false},
      {3, "General message #103 from Carl Cook", "(General) Read Command:", 2, false},
      {4, "No more unread. Press <ENTER> for next conference.", "(General) Read Command:", 3, true},
      {5, "Checking for messages in conferences you are member of...",
       "(Local Chat) Read Command:", 4, false},
      {6, "Local Chat message #7 from Eve Eden to my name", "(Local Chat) Read Command:", 4, false},
      {8, "Tech conference status:", "(Tech) Read Command:", 6, false},
      {11, "No more unread. Press <ENTER> for next conference.", "(Tech) Read Command:", 8, true},
  };
  for (const Step& step : steps) {
    ReadModeHarness h;
    // A fresh harness replays the whole prefix of Enters for every step.
    EXPECT_EQ(h.run(enters(step.enters)), std::nullopt);
    EXPECT_TRUE(h.shows(step.shown)) << step.enters << " Enters\n" << h.console.screen().dump();
    EXPECT_EQ(h.promptLine(), step.prompt) << step.enters << " Enters";
    EXPECT_EQ(h.k.readMode.currentMessage, step.currentMessage) << step.enters << " Enters";
    EXPECT_EQ(h.k.readMode.awaitingNextConference, step.awaitingNextConference)
        << step.enters << " Enters";
  }
}

// Five Enters reach the announcement of Local Chat. The line below its status heading gives the
// conference's counts: 2 messages, 1 of them for the user.
TEST(ReadModeEnter, AnnouncesTheNextConferenceWithItsStatus) {
  ReadModeHarness h;
  EXPECT_EQ(h.run(enters(5)), std::nullopt);
  const int status = h.lastRowShowing("Local Chat conference status:");
  ASSERT_GT(status, 0);
  EXPECT_EQ(h.line(status + 1), "2 new messages, 1 of them is for you");
  EXPECT_TRUE(h.k.header.number.empty()) << "nothing is shown until the next Enter";
}

// The 12th Enter finds no unread conference. An empty command and goodbye then return true, with
// every flag set and session.allRead set.
TEST(ReadModeEnter, EndsAllReadAfterTheLastConference) {
  ReadModeHarness h;
  EXPECT_EQ(h.run(enters(12) + std::string(kEnterCommand) + "goodbye\r"),
            std::optional<bool>(true));
  EXPECT_TRUE(allFlagsSet(h));
  EXPECT_TRUE(h.k.session.allRead);

  // Stopping at the 12th Enter shows the wrapped no-unread notice. The current message is left at
  // 8.
  ReadModeHarness before;
  EXPECT_EQ(before.run(enters(12)), std::nullopt);
  const int checking = before.lastRowShowing("Checking for messages in conferences");
  ASSERT_GT(checking, 0);
  // The text starts where the line above ended and wraps at the right edge.
  EXPECT_NE(before.row(checking + 1).find("No unread messages in"), std::string::npos);
  EXPECT_EQ(before.k.readMode.currentMessage, 8) << "the position stays";
}

// With only index 1 unread, one Enter shows it and at once finishes General, since nothing in
// General is left.
TEST(ReadModeEnter, ShowsTheOnlyUnreadMessageAndFinishesItsConference) {
  ReadModeHarness h;
  h.markRead({0, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(h.run(enters(1)), std::nullopt);
  EXPECT_TRUE(h.shows("General message #102 from Bob Builder to My Name"));
  EXPECT_TRUE(h.shows("No more unread. Press <ENTER> for next conference."));
}

TEST(ReadModeMove, PlusAndMinusStopAtTheEdgesOfTheConference) {
  struct Case {
    const char* script;
    const char* said;
    int currentMessage;
  };
  // From entry, where the current message is -1, "+" shows #102 at index 1. "-" says "First
  // message." and stays at -1. "103 +" shows #104, whose 40th line is on screen.
  const Case cases[] = {
      {"104\r+\r", "Last message.", 3},
      {"101\r-\r", "First message.", 0},
      {"103\r+\r", "Line 40 of the long message.", 3},
      {"103\r-\r", "General message #102 from Bob Builder", 1},
      {"+\r", "General message #102 from Bob Builder", 1},
      {"-\r", "First message.", -1},
  };
  for (const Case& c : cases) {
    ReadModeHarness h;
    EXPECT_EQ(h.run(c.script), std::nullopt);
    const int said = h.lastRowShowing(c.said);
    EXPECT_GT(said, 0) << c.script << "\n" << h.console.screen().dump();
    EXPECT_EQ(h.k.readMode.currentMessage, c.currentMessage) << c.script;
    // A refused move still leaves the reader at the General prompt.
    EXPECT_EQ(h.promptLine(), "(General) Read Command:") << c.script;
  }
}

TEST(ReadModeMove, PlusOnTheLastMessageOfThePadStays) {
  ReadModeHarness h;
  // #52 is index 8, the pad's last message. "+" refuses and "." shows the message again, so its
  // header row lies below "Last message.".
  EXPECT_EQ(h.run("join tech\r52\r+\r.\r"), std::nullopt);
  EXPECT_TRUE(h.shows("Last message."));
  EXPECT_EQ(h.k.readMode.currentMessage, 8);
  EXPECT_GT(h.lastRowShowing("Tech message #52 from Ivy Ivory"), h.lastRowShowing("Last message."))
      << "\".\" shows it again";
}

TEST(ReadModeMove, MinusBeforeTheFirstMessageStaysInTheConference) {
  // At entry and after "join" the position stands on the last message of the
  // conference before.
  struct Case {
    std::initializer_list<int> read;
    const char* script;
    const char* prompt;
    const char* enterShows;
  };
  // In the first case, "join tech" and then "-" refuse, and the following Enter shows #50. In the
  // second, all of General is read, so entry stands in Local Chat, and Enter after "-" shows #7.
  const Case cases[] = {
      {{}, "join tech\r-\r", "(Tech) Read Command:", "Tech message #50"},
      {{0, 1, 2, 3}, "-\r", "(Local Chat) Read Command:", "Local Chat message #7"},
  };
  for (const Case& c : cases) {
    ReadModeHarness h;
    h.markRead(c.read);
    EXPECT_EQ(h.run(c.script), std::nullopt);
    EXPECT_TRUE(h.shows("First message.")) << c.script;
    EXPECT_EQ(h.promptLine(), c.prompt) << c.script;

    ReadModeHarness enter;
    enter.markRead(c.read);
    EXPECT_EQ(enter.run(std::string(c.script) + std::string(kEnterCommand)), std::nullopt);
    EXPECT_TRUE(enter.shows(c.enterShows)) << c.script;
  }
}

TEST(ReadModeMove, DotBeforeTheFirstMessageShowsMessageZero) {
  ReadModeHarness h;
  // With no current message, "." shows index 0 and flags it read.
  EXPECT_EQ(h.run(".\r"), std::nullopt);
  EXPECT_TRUE(h.shows("General message #101 from Ann Author to All"));
  EXPECT_EQ(h.k.readMode.currentMessage, 0);
  EXPECT_TRUE(isRead(h.k.session.readFlags, 0));
}

TEST(ReadModeNumber, JumpsWithinTheConferenceOnly) {
  ReadModeHarness h;
  // A number jumps straight to that message and flags it alone: index 2 becomes read while index 1
  // stays unread.
  EXPECT_EQ(h.run("103\r"), std::nullopt);
  EXPECT_TRUE(h.shows("General message #103 from Carl Cook to Bob Builder"));
  EXPECT_EQ(h.k.readMode.currentMessage, 2);
  EXPECT_TRUE(isRead(h.k.session.readFlags, 2));
  EXPECT_FALSE(isRead(h.k.session.readFlags, 1));

  ReadModeHarness other;
  // #50 belongs to Tech, so from General it is not available, and its flag at index 6 stays clear.
  EXPECT_EQ(other.run("50\r"), std::nullopt);
  EXPECT_TRUE(other.shows("Message not available."));
  EXPECT_FALSE(isRead(other.k.session.readFlags, 6));
}

TEST(ReadModeNumber, AMissingNumberLeavesTheReaderInItsConference) {
  ReadModeHarness h;
  // 50 misses between the two hits, and 102 is still found in General afterwards, leaving index 1
  // current.
  EXPECT_EQ(h.run("103\r50\r102\r"), std::nullopt);
  EXPECT_GT(h.lastRowShowing("General message #102"), h.lastRowShowing("Message not available."))
      << "a number of the same conference is still found after a miss";
  EXPECT_EQ(h.k.readMode.currentMessage, 1);
}

TEST(ReadModeNumber, AJumpToTheLastUnreadFinishesTheConference) {
  ReadModeHarness h;
  // With indices 0 to 2 read, #104 is General's last unread message. Jumping to it finishes the
  // conference as the Enter walk does, and jumped stays false.
  h.markRead({0, 1, 2});
  EXPECT_EQ(h.run("104\r"), std::nullopt);
  EXPECT_TRUE(h.shows("No more unread. Press <ENTER> for next conference."));
  EXPECT_TRUE(h.k.readMode.awaitingNextConference);
  EXPECT_FALSE(h.k.readMode.jumped);
}

TEST(ReadModeThread, FollowsRepliesBothWays) {
  struct Case {
    PadSystem system;
    const char* script;
    const char* said;
    int currentMessage;
  };
  // "<" follows a message to the one it answers, and ">" to a reply. The OMEN pad numbers #1234
  // and #1240 stand at indices 0 and 1.
  const Case cases[] = {
      {PadSystem::Grab, "103\r<\r", "General message #102 from Bob Builder", 1},
      {PadSystem::Grab, "103\r<\r<\r", "General message #101 from Ann Author", 0},
      {PadSystem::Grab, "101\r>\r", "General message #102 from Bob Builder", 1},
      {PadSystem::Grab, "101\r<\r", "This message is not a reply.", 0},
      {PadSystem::Grab, "<\r", "No current message.", -1},
      {PadSystem::Grab, ">\r", "No current message.", -1},
      // GRAB trusts the header's replies mark; QWK pads carry none and always
      // search.
      {PadSystem::Grab, "103\r>\r", "No replies to this message.", 2},
      {PadSystem::Qwk, "101\r>\r", "General message #102 from Bob Builder", 1},
      {PadSystem::Qwk, "103\r>\r", "No replies to this message.", 2},
      {PadSystem::Qwk, "join tech\r51\r>\r", "Message not available.", 7},
      {PadSystem::Qwk, "join tech\r51\r<\r", "Tech message #50 from Gus Gray", 6},
      {PadSystem::Omen, "1240\r<\r", "General Chat message #1234 from Ann Author", 0},
      {PadSystem::Omen, "1234\r>\r", "General Chat message #1240 from Bob Builder", 1},
  };
  for (const Case& c : cases) {
    ReadModeHarness h(c.system);
    EXPECT_EQ(h.run(c.script), std::nullopt);
    const int said = h.lastRowShowing(c.said);
    EXPECT_GT(said, 0) << c.script << "\n" << h.console.screen().dump();
    EXPECT_EQ(h.k.readMode.currentMessage, c.currentMessage) << c.script;
  }
}

TEST(ReadModeThread, AReplyToAMessageOutsideTheRunIsNotAvailable) {
  ReadModeHarness h(PadSystem::Qwk);
  // #103 answers #102; with #102 renumbered the answer lies nowhere in the
  // conference.
  std::string pad = readmodeFixture("readmode_qwk.pad");
  // Replaces the four characters "#102" in that header with "#902", so #103's reference to #102
  // matches no message.
  pad.replace(pad.find("#102 from"), 4, "#902");
  h.writePad(pad);
  // The old index file is removed and the index opened again over the rewritten pad.
  std::filesystem::remove(h.dir.path() / "PADNAME.IDX");
  ASSERT_TRUE(openPadIndex(h.k));
  EXPECT_EQ(h.run("103\r<\r"), std::nullopt);
  EXPECT_TRUE(h.shows("Message #102 not available."));
  // The failed "<" leaves #103 at index 2 current.
  EXPECT_EQ(h.k.readMode.currentMessage, 2);
}

TEST(ReadModeNext, GoesToTheNextConferenceWithUnreadMessages) {
  ReadModeHarness h;
  // With Local Chat read, "next" skips it and lands on Tech at index 6. It shows only the status,
  // and the header stays empty.
  h.markRead({4, 5});
  EXPECT_EQ(h.run("next\r"), std::nullopt);
  EXPECT_TRUE(h.shows("Tech conference status:"));
  EXPECT_EQ(h.k.readMode.currentMessage, 6);
  EXPECT_EQ(h.promptLine(), "(Tech) Read Command:");
  EXPECT_TRUE(h.k.header.number.empty());
}

TEST(ReadModeNext, WrapsAroundThePad) {
  ReadModeHarness h;
  // Only indices 0, 7 and 8 are unread. From Tech, "next" wraps past the end of the pad to General
  // and lands on index 0.
  h.markRead({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(h.run("join tech\rnext\r"), std::nullopt);
  EXPECT_EQ(h.promptLine(), "(General) Read Command:");
  EXPECT_EQ(h.k.readMode.currentMessage, 0);
}

TEST(ReadModeNext, StaysWhenNoOtherConferenceHasUnreadMessages) {
  ReadModeHarness h;
  h.markRead({4, 5, 6, 7, 8});
  // Only General has unread messages, so "next" stays and prints no status. It still clears the
  // header, although #102 had just been shown.
  EXPECT_EQ(h.run("102\rnext\r"), std::nullopt);
  EXPECT_FALSE(h.shows("conference status:"));
  EXPECT_EQ(h.k.readMode.currentMessage, 1);
  EXPECT_EQ(h.promptLine(), "(General) Read Command:");
  EXPECT_TRUE(h.k.header.number.empty());
}

TEST(ReadModeView, ListsTheConferenceInEachForm) {
  struct Case {
    const char* script;
    bool asks;
    bool subjectsOnly;
    bool listsRead;
  };
  // A word after view, x here, gives the full form without asking, and "all" or "/a" adds read
  // messages. A blank with no word after it gives subjects only. Nothing at all asks the question,
  // where y means subjects and n or Enter means full.
  const Case cases[] = {
      {"view x\r", false, false, false},   {"view all x\r", false, false, true},
      {"view /a x\r", false, false, true}, {"view all \r", false, true, true},
      {"view \r", false, true, false},     {"view\ry", true, true, false},
      {"view all\rn", true, false, true},  {"view\r\r", true, false, false},
  };
  for (const Case& c : cases) {
    ReadModeHarness h;
    // Index 1 is flagged read, so #102 is listed only in the forms that include read messages, and
    // its row starts with 'r'.
    h.markRead({1});
    EXPECT_EQ(h.run(c.script), std::nullopt);
    EXPECT_EQ(h.shows("Subjects only (Enter=N)? "), c.asks) << c.script;
    const std::string full = " #101, Ann Author to All Re: Welcome";
    const std::string subject = " #101, Welcome";
    EXPECT_GT(h.lastRowShowing(c.subjectsOnly ? subject : full), 0) << c.script << "\n"
                                                                    << h.console.screen().dump();
    EXPECT_EQ(h.lastRowShowing("#102") > 0, c.listsRead) << c.script;
    if (c.listsRead) {
      EXPECT_EQ(h.row(h.lastRowShowing("#102"))[0], 'r') << c.script;
    }
    EXPECT_EQ(h.lastRowShowing("#7"), 0) << "only the current conference; " << c.script;
    EXPECT_EQ(h.promptLine(), "(General) Read Command:") << c.script;
  }
}

TEST(ReadModeView, ShowsTheUserAsReceiverInWhite) {
  ReadModeHarness h;
  EXPECT_EQ(h.run("view x\r"), std::nullopt);
  const int r = h.lastRowShowing("#102");
  ASSERT_GT(r, 0);
  const std::string text = h.row(r);
  // find gives a 0-based index, and attributeAt takes a 1-based column, hence the + 1. The word
  // "to" ends two columns before the name.
  const int name = static_cast<int>(text.find("My Name")) + 1;
  EXPECT_EQ(h.attributeAt(name, r), 0x0F);
  EXPECT_EQ(h.attributeAt(name - 2, r), 0x07) << "the word \"to\" stays grey";
  const int other = h.lastRowShowing("#101");
  EXPECT_EQ(h.attributeAt(static_cast<int>(h.row(other).find("All")) + 1, other), 0x07);
}

// The listing and the conference report read other headers; the message last read stays
// the current one, and without one none becomes current.
TEST(ReadModeView, ReportsKeepTheMessageLastRead) {
  struct Case {
    const char* script;
    const char* number;  // of the header afterwards; empty: no current message
  };
  // After "next", no message is current, and neither report makes one current.
  const Case cases[] = {
      {"101\rview x\r", "101"},
      {"101\rareainfo\r", "101"},
      {"next\rview x\r", ""},
      {"next\rareainfo\r", ""},
  };
  for (const Case& c : cases) {
    ReadModeHarness h;
    EXPECT_EQ(h.run(c.script), std::nullopt);
    EXPECT_EQ(h.k.header.number, c.number) << c.script;
  }

  ReadModeHarness save;
  // With no current message, save refuses and writes no file.
  EXPECT_EQ(save.run("next\rview x\rsave out\r"), std::nullopt);
  EXPECT_TRUE(save.shows("No current message.")) << save.console.screen().dump();
  EXPECT_FALSE(std::filesystem::exists(save.dir.path() / "out"));
}

TEST(ReadModeStatus, ShowUnreadCountsNewOrAllWithTheReplyFiles) {
  ReadModeHarness h;
  h.markRead({4, 5});
  // Three reply files are placed in the upload directory. The report counts 2 replies, and Total
  // is 9 + 2 = 11.
  for (const char* name : {"PADNAME.1", "PADNAME.2", "PADNAME.40"}) {
    h.dir.write(std::string("upload/") + name, "reply");
  }
  EXPECT_EQ(h.run("sh all\r"), std::nullopt);
  int total = h.lastRowShowing("Total ");
  ASSERT_GT(total, 0);
  // The row above Total is skipped, so the conference rows start five rows above it.
  EXPECT_EQ(h.line(total - 5), "General:                         4 messages, 1 of them is for you");
  EXPECT_EQ(h.line(total - 4), "Local Chat:                      2 messages, 1 of them is for you");
  EXPECT_EQ(h.line(total - 3), "Tech:                            3 messages, 1 of them is for you");
  EXPECT_EQ(h.line(total - 2), "Replies:                         2 messages");
  EXPECT_EQ(h.line(total), "Total 11 messages, 3 of them are for you");

  // The command's whole name may be typed before "all".
  for (const char* typed : {"show unread all\r", "sh u /a\r"}) {
    ReadModeHarness named;
    named.markRead({4, 5});
    EXPECT_EQ(named.run(typed), std::nullopt);
    const int row = named.lastRowShowing("Total ");
    ASSERT_GT(row, 0) << typed;
    EXPECT_EQ(named.line(row), "Total 9 messages, 3 of them are for you") << typed;
  }

  // Plain "show" counts only unread messages: 9 - 2 = 7 new, 2 of them for the user, because Local
  // Chat's message for the user is read. Read conferences and replies are left out.
  ReadModeHarness unread;
  unread.markRead({4, 5});
  EXPECT_EQ(unread.run("show\r"), std::nullopt);
  total = unread.lastRowShowing("Total ");
  ASSERT_GT(total, 0);
  EXPECT_EQ(unread.line(total), "Total 7 new messages, 2 of them are for you");
  EXPECT_EQ(unread.lastRowShowing("Local Chat:"), 0) << "a read conference is left out";
  EXPECT_EQ(unread.lastRowShowing("Replies:"), 0);
}

TEST(ReadModeStatus, ShowUnreadLeavesTheReaderInItsConference) {
  // At entry and after "join" the position stands on the message before the
  // conference, which may belong to another one.
  const char* scripts[] = {"sh\r", "join tech\rsh\r", "join local\rsh\rsh all\r"};
  const char* prompts[] = {
      "(General) Read Command:", "(Tech) Read Command:", "(Local Chat) Read Command:"};
  // Each script must end at the prompt of the conference it started from or joined.
  for (int i = 0; i < 3; ++i) {
    ReadModeHarness h;
    EXPECT_EQ(h.run(scripts[i]), std::nullopt);
    EXPECT_EQ(h.promptLine(), prompts[i]) << scripts[i];
  }

  ReadModeHarness h;
  // After "sh" in Tech, Enter still reads on in Tech.
  EXPECT_EQ(h.run(std::string("join tech\rsh\r") + enters(1)), std::nullopt);
  EXPECT_TRUE(h.shows("Tech message #50")) << "Enter reads on in the joined conference";
}

TEST(ReadModeStatus, AreaInfoReportsTheCurrentConference) {
  ReadModeHarness h;
  // With index 0 read, General has 3 new messages, and #102 is the one for the user.
  h.markRead({0});
  EXPECT_EQ(h.run("a\r"), std::nullopt);
  const int status = h.lastRowShowing("General conference status:");
  ASSERT_GT(status, 0);
  EXPECT_EQ(h.line(status + 1), "3 new messages, 1 of them is for you");
  EXPECT_EQ(h.promptLine(), "(General) Read Command:");
  EXPECT_TRUE(h.k.header.number.empty()) << "a report makes no message current";
}

TEST(ReadModeCommands, MatchesCommandWordsByPrefixInTableOrder) {
  struct Case {
    const char* script;
    const char* said;
    bool asks =
        false;  // the command goes on to a question or its own prompt, where the script ends
  };
  // An unknown word is echoed in lower case. A prefix picks the first command in the table that it
  // starts, so "r", "re", "repli", "res" and "s" each reach a different command. "saves" is longer
  // than any name and is refused.
  const Case cases[] = {
      {"saves\r", "Invalid command: \"saves\" (Type '?' for help)."},
      {"HELLO\r", "Invalid command: \"hello\" (Type '?' for help)."},
      {"r\r", "No message to reply to."},
      {"101\rre\r", "                  Conference: General", true},
      {"repli\r", "Replies conference status:", true},
      {"e\r", "                  Conference: General", true},
      {"p\r", "Msgs - Own - Pick by subject - General", true},
      {"res\r", "Enter conference name, <Enter=none>:", true},
      {"?\r", "Could not open READMENU.ANS for reading."},
      {"join nowhere\r", "Invalid conference selection."},
      {"sy\r", "System information:"},
      {"s\r", "No current message."},
      {"c\r", "Usage: Command [/s<filename>] <command> [params]"},
  };
  for (const Case& c : cases) {
    ReadModeHarness h;
    // A command that stops at its own question would fail run's check for the Read prompt.
    if (c.asks) {
      EXPECT_EQ(h.runUntilWaiting(c.script), std::nullopt);
    } else {
      EXPECT_EQ(h.run(c.script), std::nullopt);
    }
    EXPECT_GT(h.lastRowShowing(c.said), 0) << c.script << "\n" << h.console.screen().dump();
  }
}

TEST(ReadModeCommands, ResignIsRefusedInOmen) {
  ReadModeHarness h(PadSystem::Omen);
  EXPECT_EQ(h.run("resign\r"), std::nullopt);
  EXPECT_TRUE(h.shows("Resign is not available in OMEN system."));
}

TEST(ReadModeCommands, GoodbyeClosesThePadAndReturnsAllRead) {
  ReadModeHarness h;
  // Goodbye before anything is read returns false, closes the pad and drops the summary.
  EXPECT_EQ(h.run("g\r"), std::optional<bool>(false));
  EXPECT_FALSE(h.k.padFiles.pad.isOpen());
  EXPECT_EQ(h.k.padFiles.summary, nullptr);
}

TEST(ReadModeJoin, GoesToAConferenceOfThePad) {
  ReadModeHarness h;
  h.markRead({4});
  // "loc" is enough to pick Local Chat. Index 4 is read, so the position stands on 4, before
  // unread index 5, and Enter shows #8.
  EXPECT_EQ(h.run("join loc\r"), std::nullopt);
  const int status = h.lastRowShowing("Local Chat conference status:");
  ASSERT_GT(status, 0);
  EXPECT_EQ(h.line(status + 1), "1 new message");
  EXPECT_EQ(h.promptLine(), "(Local Chat) Read Command:");
  EXPECT_EQ(h.k.readMode.currentMessage, 4) << "before the first unread one";
  EXPECT_FALSE(h.k.readMode.awaitingNextConference);

  ReadModeHarness next;
  next.markRead({4});
  EXPECT_EQ(next.run("join loc\r" + std::string(kEnterCommand)), std::nullopt);
  EXPECT_TRUE(next.shows("Local Chat message #8 from Fay Fox to All"));
}

TEST(ReadModeJoin, AReadConferenceWaitsForTheNextOne) {
  ReadModeHarness h;
  h.markRead({4, 5});
  // Names match regardless of case. With Local Chat all read, the position stands on its last
  // message, index 5, waiting for the next conference.
  EXPECT_EQ(h.run("j LOCAL\r"), std::nullopt);
  EXPECT_TRUE(h.shows("No new messages"));
  EXPECT_TRUE(h.shows("No more unread. Press <ENTER> for next conference."));
  EXPECT_TRUE(h.k.readMode.awaitingNextConference);
  EXPECT_EQ(h.promptLine(), "(Local Chat) Read Command:");
  EXPECT_EQ(h.k.readMode.currentMessage, 5);
}

TEST(ReadModeJoin, WithoutANameListsTheConferencesAndAsks) {
  ReadModeHarness h;
  // "te" at the question joins Tech, and an empty answer goes back to the conference the reader
  // was in.
  EXPECT_EQ(h.run("join\rte\r"), std::nullopt);
  EXPECT_TRUE(h.shows("Enter conference name, <Enter=none>: te"));
  EXPECT_EQ(h.promptLine(), "(Tech) Read Command:");

  ReadModeHarness list;
  EXPECT_EQ(list.runUntilWaiting("join\r"), std::nullopt);
  EXPECT_EQ(list.promptLine(), "Enter conference name, <Enter=none>:");
  EXPECT_EQ(list.line(1), "Conferences:");
  EXPECT_EQ(list.line(2), "============");
  EXPECT_EQ(list.line(3), "General");
  EXPECT_EQ(list.line(4), "Local Chat");
  EXPECT_EQ(list.line(5), "Tech");

  ReadModeHarness none;
  EXPECT_EQ(none.run("join\r\r"), std::nullopt);
  EXPECT_EQ(none.promptLine(), "(General) Read Command:") << "an empty name goes back";
}

// A conference that the pad does not carry is looked up in the conference file.
TEST(ReadModeJoin, AConferenceNotInThePad) {
  struct Case {
    const char* command;
    std::vector<const char*> said;  // in order, the last one on the last row said
  };
  // In the conference file, the line after each of the three sports-named and General entries
  // begins with '+', and the one after Art begins with '-'. Only Art is offered for joining. "sp"
  // starts both Sport Chat and Sports, so it gives two notices. "SPORTS" starts only Sports.
  const Case cases[] = {
      // Members of every entry that begins with the name, then nothing more.
      {"join sp\r", {"Conference not in pad.", "Conference not in pad."}},
      {"join SPORTS\r", {"Conference not in pad."}},
      // One of which the user is no member is offered for joining.
      {"join art\rn", {"to write join command to the script and update your .CNF file (y/N)? n"}},
      {"join nowhere\r", {"Invalid conference selection."}},
  };
  for (const Case& c : cases) {
    ReadModeHarness h;
    h.dir.write("PADNAME.CNF",
                "Demo BBS\r\nGeneral\r\n+------\r\nSport Chat\r\n+------\r\nSports\r\n"
                "+------\r\nArt\r\n-------");
    EXPECT_EQ(h.run(c.command), std::nullopt);
    const std::string screen = h.console.screen().dump();
    // The typed command without its Enter, used to find where its output starts on the screen.
    const std::string typed(c.command, std::string_view(c.command).find('\r'));
    std::size_t at = screen.find(typed);
    ASSERT_NE(at, std::string::npos) << screen;
    // Each expected text is searched after the previous one, which checks their order.
    for (const char* said : c.said) {
      at = screen.find(said, at + 1);
      EXPECT_NE(at, std::string::npos) << c.command << ": " << said << "\n" << screen;
    }
    // A missing text leaves no position to search on from.
    if (at == std::string::npos) continue;
    // Nothing else was said: no further "not in pad" and no "Invalid" after a match.
    EXPECT_EQ(screen.find("Conference not in pad.", at + 1), std::string::npos) << c.command;
    if (std::string_view(c.said.back()) != "Invalid conference selection.") {
      EXPECT_EQ(screen.find("Invalid conference", at + 1), std::string::npos) << c.command;
    }
    EXPECT_TRUE(h.k.header.number.empty()) << c.command;
    EXPECT_EQ(h.promptLine(), "(General) Read Command:") << "the reader stays where it was";
  }

  ReadModeHarness noFile;
  // Without a conference file, a name the pad lacks is simply invalid.
  EXPECT_EQ(noFile.run("join sport\r"), std::nullopt);
  EXPECT_GT(noFile.lastRowShowing("Invalid conference selection."), 0);
}

TEST(ReadModeMark, MarkingTheConferenceReadWaitsForTheNextOne) {
  ReadModeHarness h;
  // Flags 0 to 3 are set, and the position moves to General's last message, index 3.
  EXPECT_EQ(h.run("mark read\r"), std::nullopt);
  EXPECT_TRUE(h.shows("No more unread. Press <ENTER> for next conference."));
  EXPECT_TRUE(h.k.readMode.awaitingNextConference);
  EXPECT_EQ(h.k.readMode.currentMessage, 3);
  for (int m = 0; m < 4; ++m) EXPECT_TRUE(isRead(h.k.session.readFlags, m)) << m;

  ReadModeHarness then;
  EXPECT_EQ(then.run("mark read\r" + std::string(kEnterCommand)), std::nullopt);
  EXPECT_TRUE(then.shows("Local Chat conference status:"));
}

TEST(ReadModeMark, ResettingThePointersShowsTheStatusAgain) {
  ReadModeHarness h;
  h.markRead({0, 1, 2, 3, 4, 5, 6, 7, 8});
  // After resetting the pointers, the full status is shown again with all 9 messages new, allRead
  // cleared and index 0 current.
  EXPECT_EQ(h.run("mark gun y\r"), std::nullopt);
  const int total = h.lastRowShowing("Total ");
  ASSERT_GT(total, 0);
  EXPECT_EQ(h.line(total), "Total 9 new messages, 3 of them are for you");
  EXPECT_FALSE(h.k.session.allRead);
  EXPECT_EQ(h.k.readMode.currentMessage, 0);
  EXPECT_EQ(h.promptLine(), "(General) Read Command:");
}

TEST(ReadModeMark, FlagsChangedReportTheConference) {
  ReadModeHarness h;
  // After this mark command, General's report counts one new message, and no message is current.
  EXPECT_EQ(h.run("mark set 1\r"), std::nullopt);
  const int status = h.lastRowShowing("General conference status:");
  ASSERT_GT(status, 0);
  EXPECT_EQ(h.line(status + 1), "1 new message");
  EXPECT_FALSE(h.k.readMode.awaitingNextConference);
  EXPECT_TRUE(h.k.header.number.empty());
}

TEST(ReadModePaging, ALongMessageStopsAtMore) {
  ReadModeHarness h;
  // 23 lines per screen, so the 40 lines of #104 stop at --more--.
  h.k.config.set(cfg::linesPerScreen, 23);
  EXPECT_EQ(h.runUntilWaiting("104\r"), std::nullopt);
  EXPECT_EQ(h.promptLine(), "--more--");

  ReadModeHarness stopped;
  stopped.k.config.set(cfg::linesPerScreen, 23);
  EXPECT_EQ(stopped.run("104\rq"), std::nullopt);
  EXPECT_EQ(stopped.promptLine(), "(General) Read Command:");
  EXPECT_FALSE(stopped.shows("Line 40 of the long message."));
  EXPECT_TRUE(isRead(stopped.k.session.readFlags, 3));
}

TEST(ReadModeOmen, WarnsWithoutTheNameFileAndReadsOn) {
  ReadModeHarness h(PadSystem::Omen);
  std::filesystem::remove(h.dir.path() / "BNAMES12.BBS");
  // The "x" answers the warning's pause, and Enter then reads on.
  EXPECT_EQ(h.run("x" + std::string(kEnterCommand)), std::nullopt);
  EXPECT_TRUE(h.shows("General Chat message #1234 from Ann Author"));

  ReadModeHarness warned(PadSystem::Omen);
  std::filesystem::remove(warned.dir.path() / "BNAMES12.BBS");
  EXPECT_EQ(warned.runUntilWaiting(""), std::nullopt);
  // The warning waits on the screen's last row.
  EXPECT_EQ(warned.line(platform::Screen::kRows), "Press any key to continue...");
  EXPECT_TRUE(
      warned.shows("Warning: You cannot enter messages because this packet has no "
                   "BNAMES12.BBS"));
}

TEST(ReadModeOmen, WalksTheMessageFileAndListsTheNameFile) {
  ReadModeHarness h(PadSystem::Omen);
  // Three Enters reach the end of General Chat.
  EXPECT_EQ(h.run(enters(3)), std::nullopt);
  EXPECT_TRUE(h.shows("No more unread. Press <ENTER> for next conference."));
  EXPECT_EQ(h.promptLine(), "(General Chat) Read Command:");

  // The conference list comes from the name file: General Chat, then Local Chat.
  ReadModeHarness list(PadSystem::Omen);
  EXPECT_EQ(list.runUntilWaiting("join\r"), std::nullopt);
  EXPECT_EQ(list.promptLine(), "Enter conference name, <Enter=none>:");
  EXPECT_EQ(list.line(3), "General Chat");
  EXPECT_EQ(list.line(4), "Local Chat");
}

}  // namespace
}  // namespace kavrik::test

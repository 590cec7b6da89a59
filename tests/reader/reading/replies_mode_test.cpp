// Replies mode over reply files and index records planted in the upload directory.
#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "tests/reader/reading/read_mode_support.h"
#include "tests/support/scoped_environment.h"

namespace kavrik::test {
namespace {

// The conferences behave differently in the tests below: Local Chat refuses moves as read-only,
// Outside asks before a move, Mail Box refuses a message to All, and Quiet asks for a real name
// and writes N with no privacy question. The file starts with one title line, then a name line and
// a seven-character flag line for each conference.
constexpr std::string_view kConferenceFile =
    "Demo BBS\r\n"
    "General\r\n++--++-\r\n"
    "Local Chat\r\n+-+-++-\r\n"
    "Tech\r\n+---+++\r\n"
    "Mail Box\r\n+--+-+-\r\n"
    "Outside\r\n----+--\r\n"
    "Quiet\r\n+-----+\r\n";

// Builds on ReadModeHarness and keeps the pad base name, so every path below is derived from the
// session's padBase.
struct RepliesHarness : ReadModeHarness {
  explicit RepliesHarness(PadSystem system = PadSystem::Grab) : ReadModeHarness(system) {
    // Colours are off, so help looks for the plain REPLYMNU.ASC file, as
    // HelpWithoutColoursIsThePlainFile expects.
    k.config.set(cfg::useColors, 0);
  }

  std::string base() const { return k.session.padBase; }
  // Reply n lives in the upload directory as base plus "." plus n; for the base PADNAME, reply 5
  // is upload/PADNAME.5.
  std::string upload(int n) const { return dir.file("upload/" + base() + "." + std::to_string(n)); }
  bool replyExists(int n) const { return std::filesystem::exists(upload(n)); }
  // A missing index reads as empty, so the first plant starts from nothing and an index emptied by
  // a kill compares equal to "".
  std::string index() const { return dir.exists(base() + ".IDR") ? dir.read(base() + ".IDR") : ""; }

  // Reply file n with its text and the index record that names it.
  void plant(int n, std::string_view marker, std::string_view conference,
             std::string_view receiverLine, std::string_view subject, char flag,
             std::string_view text = "Some text.\r\n") {
    dir.write("upload/" + base() + "." + std::to_string(n), text);
    // Appends a six-line record: marker, conference, the reply's full path, receiver line, subject
    // and flag. The planting order is therefore the index order.
    dir.write(base() + ".IDR", index() + std::string(marker) + "\r\n" + std::string(conference) +
                                   "\r\n" + upload(n) + "\r\n" + std::string(receiverLine) +
                                   "\r\n" + std::string(subject) + "\r\n" + flag + "\r\n");
  }
  void plantEnter(int n, std::string_view receiver = "Bob", char flag = 'n') {
    plant(n, "** ENTER", "General", receiver, "Hello", flag);
  }
  // Builds the same six lines as plant, so a test can state the whole index it expects after a
  // command.
  std::string record(std::string_view marker, std::string_view conference, int n,
                     std::string_view receiverLine, std::string_view subject, char flag) const {
    return std::string(marker) + "\r\n" + std::string(conference) + "\r\n" + upload(n) + "\r\n" +
           std::string(receiverLine) + "\r\n" + std::string(subject) + "\r\n" + flag + "\r\n";
  }
  // The editor becomes a script with this body; it gets the file name as $1.
  void editor(std::string_view body) {
    dir.write("editor.sh", "#!/bin/sh\n" + std::string(body));
    // Without execute permission the program could not start the script as the editor.
    std::filesystem::permissions(dir.path() / "editor.sh", std::filesystem::perms::owner_all);
    k.config.set(cfg::editorPath, dir.file("editor.sh"));
  }
  bool atRepliesPrompt() const {
    return promptLine().find("Replies Command:") != std::string::npos;
  }
  // Enters replies mode and types keys there; the script must run dry at the Replies prompt,
  // or the test fails and shows the screen.
  void runInReplies(std::string_view keys) {
    // An empty optional from runUntilWaiting means the keys ran out while input was awaited; any
    // value means the run ended some other way.
    const bool ranDry = !runUntilWaiting("replies\r" + std::string(keys)).has_value();
    EXPECT_TRUE(ranDry && atRepliesPrompt())
        << "the key script did not run dry at the Replies prompt:\n"
        << console.screen().dump();
  }
};

// Used with run() where the test leaves replies mode, so the Replies prompt is not checked.
std::string replies(std::string_view keys) {
  return "replies\r" + std::string(keys);
}

TEST(RepliesMode, CountsRepliesUpToTenMissingNumbersAndWalksOverGaps) {
  RepliesHarness h;
  // With replies 1, 2 and 5, the count reaches 5 across the missing 3 and 4, and + from 2 lands on
  // 5.
  for (const int n : {1, 2, 5}) h.plantEnter(n);
  h.runInReplies("2\r+\r");
  EXPECT_TRUE(h.shows("5 messages available"));
  EXPECT_TRUE(h.shows("General message #5 from My Name to BOB."));
  EXPECT_TRUE(h.atRepliesPrompt());

  RepliesHarness back;
  for (const int n : {1, 2, 5}) back.plantEnter(n);
  // Going back from 5 does not skip the gap; it reports the missing 4.
  back.runInReplies("5\r-\r");
  EXPECT_TRUE(back.shows("Message 4 not available."));

  RepliesHarness far;
  // Numbers 2 to 11 are ten missing numbers, so the count stops at 1. Reply 12 cannot be shown,
  // and + then reports the last message.
  for (const int n : {1, 12}) far.plantEnter(n);
  far.runInReplies("12\r+\r+\r");
  EXPECT_TRUE(far.shows("1 message available"));
  EXPECT_TRUE(far.shows("Message not available."));
  EXPECT_TRUE(far.shows("Last message."));
}

TEST(RepliesMode, NavigationAtTheEnds) {
  RepliesHarness h;
  h.plantEnter(1);
  // - on the first reply reports it and stays there; . shows the current reply again.
  h.runInReplies("-\r.\r");
  EXPECT_TRUE(h.shows("First message."));
  EXPECT_TRUE(h.shows("General message #1 from"));

  RepliesHarness none;
  // Ctrl-X empties the line, so Enter gives an empty command, which steps forward and reports the
  // last message. With no replies, kill reports that none are available.
  none.runInReplies("\x18\rkill\rxyz\r");
  EXPECT_TRUE(none.shows("No messages available"));
  EXPECT_TRUE(none.shows("Last message."));
  EXPECT_TRUE(none.shows("No messages available."));
  EXPECT_TRUE(none.shows("Invalid command \"xyz\" (? for help)"));
}

TEST(RepliesMode, ShowsAReplyWithTheHeaderOfItsRecord) {
  RepliesHarness h;
  h.plant(1, "** REPLY", "General", "101 Ann Author", "Welcome", 'y',
          ">Hello all,\r\nMy answer.\r\n");
  // The Entered line comes from the reply file's modification time. It is set to 21 Feb 1994 09:05
  // local time: tm_mon 1 is February, and tm_isdst -1 lets mktime work out daylight saving.
  std::tm when{};
  when.tm_year = 1994 - 1900;
  when.tm_mon = 1;
  when.tm_mday = 21;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_isdst = -1;
  const utimbuf times{std::mktime(&when), std::mktime(&when)};
  ASSERT_EQ(utime(h.upload(1).c_str(), &times), 0);

  h.runInReplies("\x18\r");
  // The receiver line "101 Ann Author" splits into reply number 101 and the name shown in upper
  // case; flag y adds (PRIVATE).
  const int header = h.lastRowShowing("General message #1 from My Name to ANN AUTHOR (PRIVATE).");
  ASSERT_GT(header, 0) << h.console.screen().dump();
  EXPECT_EQ(h.line(header + 1), "   Entered on 21th Feb, 1994 at 9:05.");
  EXPECT_EQ(h.line(header + 2), "   Reply to msg #101.");
  EXPECT_EQ(h.line(header + 4), "Subject: Welcome");
  EXPECT_EQ(h.line(header + 5), "================");
  EXPECT_EQ(h.line(header + 7), ">Hello all,");
  EXPECT_EQ(h.line(header + 8), "My answer.");
}

TEST(RepliesMode, ReplyRecordWithoutANumberShowsAnUnknownReceiver) {
  RepliesHarness h;
  // Without a blank there is no number to split off, so the receiver shows as <UNKNOWN>.
  h.plant(1, "** REPLY", "General", "AnnAuthorWithoutBlank", "Welcome", 'n');
  h.runInReplies("1\r");
  EXPECT_TRUE(h.shows("General message #1 from My Name to <UNKNOWN>."));
}

TEST(RepliesMode, ShowReportsAMissingOrBrokenIndex) {
  RepliesHarness h;
  h.plantEnter(1);
  // Overwriting the index with one line of garbage breaks the record layout.
  h.dir.write("PADNAME.IDR", "garbage\r\n");
  h.runInReplies("1\r");
  EXPECT_TRUE(h.shows("Index file in disorder."));

  RepliesHarness gone;
  gone.plantEnter(1);
  std::filesystem::remove(gone.dir.path() / "PADNAME.IDR");
  gone.runInReplies("1\r");
  EXPECT_TRUE(gone.shows("Could not open PADNAME.IDR for reading."));
}

TEST(RepliesMode, LeavesForReadModeOrEndsTheSession) {
  RepliesHarness h;
  // run gives no value while input is still awaited, here at the Read prompt, and false when g
  // ends the session.
  EXPECT_EQ(h.run(replies("read\r")), std::nullopt);
  EXPECT_NE(h.promptLine().find("Read Command:"), std::string::npos);

  RepliesHarness bye;
  EXPECT_EQ(bye.run(replies("g\r")), false);

  RepliesHarness next;
  EXPECT_EQ(next.run(replies("n\r")), std::nullopt);
  EXPECT_NE(next.promptLine().find("Read Command:"), std::string::npos);
  // n goes to read mode at the next conference, whose name heads the screen.
  EXPECT_TRUE(next.shows("General:"));
}

TEST(RepliesMode, HelpWithoutColoursIsThePlainFile) {
  RepliesHarness h;
  h.runInReplies("?\r");
  EXPECT_TRUE(h.shows("Could not open REPLYMNU.ASC for reading."));
}

TEST(RepliesMove, TurnsAReplyIntoANewMessageOfTheTargetWithoutAsking) {
  RepliesHarness h;
  h.dir.write("PADNAME.CNF", kConferenceFile);
  h.plantEnter(1);
  h.plant(2, "** REPLY", "General", "101 Ann Author", "Welcome", 'y');
  // Target and number come with the command, so nothing is asked. te resolves to Tech, the REPLY
  // record becomes an ENTER record, the receiver loses its number 101, and the flag stays y.
  h.runInReplies("mo 2 te\r");
  EXPECT_TRUE(h.shows("Message moved."));
  EXPECT_EQ(h.index(), h.record("** ENTER", "General", 1, "Bob", "Hello", 'n') +
                           h.record("** ENTER", "Tech", 2, "Ann Author", "Welcome", 'y'));
}

TEST(RepliesMove, AsksForTheTargetAndRefusesWhatTheConferenceForbids) {
  struct Case {
    std::string_view receiver, keys, shown;
    std::string_view conferenceAfter;
  };
  // Each case starts from a fresh harness with one ENTER record in General. Allan passing where
  // All fails shows that the Mail Box rule matches the whole name.
  const Case cases[] = {
      {"All", "move\rmail\r", "Cannot move \"All\" message to mail conference.", "General"},
      {"Allan", "move\rmail\r", "Message moved.", "Mail Box"},
      {"Bob", "move\rlocal\r", "This is a read-only conference.", "General"},
      {"Bob", "move\routside\rn", "Aborted.", "General"},
      {"Bob", "move\routside\ry\r", "Message moved.", "Outside"},
      {"Bob", "move\rnowhere\r", "Move aborted.", "General"},
      {"Bob", "move\r\x1b", "Move message 1 to which conference (Enter=list): ", "General"},
  };
  for (const Case& c : cases) {
    RepliesHarness h;
    h.dir.write("PADNAME.CNF", kConferenceFile);
    h.plantEnter(1, c.receiver);
    SCOPED_TRACE(c.keys);
    h.runInReplies(c.keys);
    EXPECT_TRUE(h.shows(c.shown)) << c.keys << "\n" << h.console.screen().dump();
    EXPECT_EQ(h.index(), h.record("** ENTER", c.conferenceAfter, 1, c.receiver, "Hello", 'n'))
        << c.keys;
    // No temporary file is left behind, whichever way the move ends.
    EXPECT_FALSE(h.dir.exists("KAVRIK.TMP"));
  }
}

TEST(RepliesMove, IntoANonAliasConferenceAsksForTheRealName) {
  RepliesHarness h;
  h.dir.write("PADNAME.CNF", kConferenceFile);
  h.plantEnter(1, "Cool Nick");
  // Ctrl-X clears the offered receiver, Cool Nick, before the real name is typed.
  h.runInReplies("move 1 quiet\r\x18Real Person\r");
  EXPECT_TRUE(h.shows("You must tell Kavrik receiver's real name."));
  EXPECT_EQ(h.index(), h.record("** ENTER", "Quiet", 1, "Real Person", "Hello", 'n'));
}

TEST(RepliesMove, WithoutAConferenceFileTheNameStaysAsTyped) {
  RepliesHarness h;
  h.plantEnter(1);
  // With no conference file, loc is not resolved to a listed name and is stored exactly as typed.
  h.runInReplies("move 1 loc\r");
  EXPECT_EQ(h.index(), h.record("** ENTER", "loc", 1, "Bob", "Hello", 'n'));

  RepliesHarness unknown;
  unknown.plantEnter(1);
  unknown.runInReplies("move 1 elsewhere\rn");
  // A name that is not in the pad asks first; n keeps the record as it was.
  EXPECT_TRUE(unknown.shows("Area not in pad. Continue anyway (y/N)?"));
  EXPECT_EQ(unknown.index(), unknown.record("** ENTER", "General", 1, "Bob", "Hello", 'n'));
}

TEST(RepliesModify, ChangesSubjectAndPrivacyThenRunsTheEditor) {
  RepliesHarness h;
  h.dir.write("PADNAME.CNF", kConferenceFile);
  h.editor("printf 'More.\\r\\n' >> \"$1\"\n");
  h.plantEnter(1, "Bob", 'y');
  h.plantEnter(2);
  // Enter at the privacy question takes the default Y, which comes from the record's y flag. The
  // record is then written with an upper-case flag.
  h.runInReplies("mod\rNew subject\r\r");
  EXPECT_TRUE(h.shows("Private message (Enter=Y): Y"));
  EXPECT_TRUE(h.shows("Message updated."));
  // Only the current record 1 changes; record 2 keeps its lowercase n.
  EXPECT_EQ(h.index(), h.record("** ENTER", "General", 1, "Bob", "New subject", 'Y') +
                           h.record("** ENTER", "General", 2, "Bob", "Hello", 'n'));
  EXPECT_EQ(h.dir.read("upload/PADNAME.1"), "Some text.\r\nMore.\r\n");
}

TEST(RepliesModify, EndsWithoutChangeOnEscOrAnUnknownConference) {
  struct Case {
    std::string_view conference, keys, shown;
  };
  // Esc at the subject prompt, an emptied subject, Esc at the privacy question, and a conference
  // missing from the file all leave the index unchanged. The editor never runs, so the reply text
  // stays as it was.
  const Case cases[] = {
      {"General", "modify\r\x1b", "Aborted."},
      {"General", "modify\r\x18\r", "Aborted."},
      {"General", "modify\r\r\x1b", "Aborted."},
      {"Gone", "modify\r", "Conference does not exist."},
  };
  for (const Case& c : cases) {
    RepliesHarness h;
    h.dir.write("PADNAME.CNF", kConferenceFile);
    h.editor("printf 'More.\\r\\n' >> \"$1\"\n");
    h.plant(1, "** ENTER", c.conference, "Bob", "Hello", 'n');
    const std::string before = h.index();
    SCOPED_TRACE(c.keys);
    h.runInReplies(c.keys);
    EXPECT_TRUE(h.shows(c.shown)) << c.keys << "\n" << h.console.screen().dump();
    EXPECT_EQ(h.index(), before) << c.keys;
    EXPECT_EQ(h.dir.read("upload/PADNAME.1"), "Some text.\r\n") << c.keys;
  }
}

TEST(RepliesModify, EnterKeepsTheWholeSubjectThatEntryAllowed) {
  RepliesHarness h;
  h.dir.write("PADNAME.CNF", kConferenceFile);
  h.editor("true\n");
  // Sixty characters is the full subject length checked here; Enter must keep all of it.
  const std::string subject = "Sixty characters are what the subject of a new message holds";
  ASSERT_EQ(subject.size(), 60u);
  h.plant(1, "** ENTER", "General", "Bob", subject, 'n');
  h.runInReplies("mod 1\r\r\r");
  EXPECT_EQ(h.index(), h.record("** ENTER", "General", 1, "Bob", subject, 'N'));
}

TEST(RepliesModify, APublicOnlyConferenceWritesNWithoutAQuestion) {
  RepliesHarness h;
  h.dir.write("PADNAME.CNF", kConferenceFile);
  h.editor("true\n");
  // The y flag still becomes N, because Quiet allows only public messages and asks nothing.
  h.plant(1, "** ENTER", "Quiet", "Bob", "Hello", 'y');
  h.runInReplies("mod 1\r\r");
  EXPECT_FALSE(h.shows("Private message"));
  EXPECT_TRUE(h.shows("Message updated."));
  EXPECT_EQ(h.index(), h.record("** ENTER", "Quiet", 1, "Bob", "Hello", 'N'));
}

TEST(RepliesKill, DeletesTheFileAndItsRecordOnEveryPad) {
  // Both pad systems must remove the reply file and its index record in the same way.
  for (const PadSystem system : {PadSystem::Grab, PadSystem::Omen}) {
    RepliesHarness h(system);
    h.plantEnter(1);
    h.plantEnter(2);
    // Shows reply 2, kills it after confirming with y, then . finds it gone.
    h.runInReplies("2\rk\ry\r.\r");
    EXPECT_TRUE(h.shows("Message killed."));
    EXPECT_TRUE(h.shows("Message 2 not available."));
    EXPECT_FALSE(h.replyExists(2));
    EXPECT_EQ(h.index(), h.record("** ENTER", "General", 1, "Bob", "Hello", 'n'));
  }

  RepliesHarness last;
  last.plantEnter(1);
  last.runInReplies("kill 1\ry");
  EXPECT_FALSE(last.replyExists(1));
  // Killing the only reply leaves an empty or absent index; both read as "".
  EXPECT_EQ(last.index(), "");

  RepliesHarness kept;
  kept.plantEnter(1);
  kept.runInReplies("kill 1\rn");
  EXPECT_TRUE(kept.replyExists(1));
}

TEST(RepliesMode, TheShellStartsUnderItsOwnLineWithoutAFullStop) {
  RepliesHarness h;
  h.dir.write("shell.sh", "#!/bin/sh\necho ran > ran.txt\n");
  std::filesystem::permissions(h.dir.path() / "shell.sh", std::filesystem::perms::owner_all);
  // SHELL points at a script that records that it ran; the scoped value is restored when the test
  // ends.
  const ScopedEnvironmentValue shell("SHELL", h.dir.file("shell.sh").c_str());
  h.runInReplies("os\r");
  EXPECT_EQ(h.dir.read("ran.txt"), "ran\n");
  const std::string& shown = h.console.shownAtLastSuspend();
  // The line shown before the shell has two trailing spaces and no full stop, unlike osCommand's
  // "Kavrik.  " in save_commands_test.
  EXPECT_EQ(shown.rfind("Type EXIT to return to Kavrik  ", 0), 0u) << shown;
}

}  // namespace
}  // namespace kavrik::test

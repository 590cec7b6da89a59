#include "reader/reading/save_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "common/text_conversions.h"
#include "platform/console.h"
#include "platform/process.h"
#include "reader/pad/pad_index.h"
#include "reader/pad/summary_reader.h"
#include "tests/reader/pad/pad_test_support.h"

namespace kavrik::test {
namespace {

namespace fs = std::filesystem;

std::string readingFixture(std::string_view name) {
  std::string content;
  EXPECT_TRUE(platform::readWholeFile(
      std::string(KAVRIK_FIXTURES) + "/reading/" + std::string(name), content))
      << name;
  return content;
}

// commands_save.pad: an intro, General #1 (four text lines: a tab, an ISO letter, a line
// beginning with byte 03h, and a last one), General #2 (a reply), Local #7. CR LF line ends.
const std::string kFirstMessage =
    "General message #1 from Ann Author to My Name.\r\n"
    "   Entered on 2nd Mar, 1994 at 09:05, 4 lines.\r\n"
    "Subject: Save me\r\n"
    "================\r\n"
    "\r\n"
    "First line\twith a tab\r\n"
    "ISO \x84 letter\r\n"  // converted from ISO to the PC character set
    "Last line\r\n";
const std::string kSecondMessage =
    "General message #2 from Bob Builder to Ann Author (PRIVATE).\r\n"
    "   Entered on 3rd Mar, 1994 at 10:15, 2 lines.\r\n"
    "   Reply to msg # 1.\r\n"
    "Subject: Re: Save me\r\n"
    "====================\r\n"
    "\r\n"
    "Thanks.\r\n"
    "> quoted\r\n";

// A pad opened as read mode holds it, with message n current.
struct CommandHarness : PadHarness {
  explicit CommandHarness(bool omen = false, std::string_view pad = "") : PadHarness(omen) {
    writePad(pad.empty() ? omen ? fixture("NEWMSG12.TXT") : readingFixture("commands_save.pad")
                         : pad);
    k.config.set(cfg::incomingConversion,
                 static_cast<std::uint8_t>(common::CharsetConversion::IsoToIbm));
    EXPECT_TRUE(openPadIndex(k));
    EXPECT_TRUE(k.padFiles.pad.open(padName(), platform::LineReader::Mode::Text));
    if (k.config.on(cfg::indexOnDisk)) {
      k.padFiles.summary = platform::openFile(k.session.padBase + ".NDX", "rb");
    }
    at(0);
  }

  void at(int n) {
    k.readMode.currentMessage = static_cast<std::int16_t>(n);
    EXPECT_EQ(readSummary(k, n), HeaderResult::Ok);
  }

  int words(std::string_view line) {
    k.readMode.wordCount = common::splitWords(line, k.readMode.words);
    return k.readMode.wordCount;
  }
  void save(std::string_view line) { saveCommand(k, words(line)); }
  void split(std::string_view line) { splitCommand(k, words(line)); }
  void command(std::string_view line) { commandCommand(k, words(line)); }
};

// SHELL for the duration of a test.
class ShellSet {
 public:
  explicit ShellSet(const std::string& shell) : previous_(platform::environmentValue("SHELL")) {
    platform::setEnvironmentValue("SHELL", shell);
  }
  ~ShellSet() { platform::setEnvironmentValue("SHELL", previous_); }

 private:
  std::string previous_;
};

TEST(SaveCommand, WritesTheMessageAsTheDisplayHasItInDosText) {
  CommandHarness h;
  h.save("save msg.txt");
  EXPECT_EQ(h.dir.read("msg.txt"), kFirstMessage);
  EXPECT_TRUE(h.shows("Message saved."));
  EXPECT_EQ(h.k.readMode.lastSaveName, "msg.txt");

  // The last message of the pad ends with the pad.
  h.at(2);
  h.save("save last.txt");
  EXPECT_EQ(h.dir.read("last.txt"),
            "Local message #7 from Carl Cook to All.\r\n"
            "   Entered on 4th Mar, 1994 at 11:00, 1 lines.\r\n"
            "Subject: Lunch\r\n==============\r\n\r\nLunch at noon?\r\n");
}

// Lines are read in pieces of 119 bytes; a longer line is still one line of the count, so
// the lines after it are saved too.
TEST(SaveCommand, ALineLongerThanAPieceKeepsTheRestOfTheMessage) {
  const std::string longLine(150, 'y');
  const std::string message =
      "General message #1 from Ann Author to My Name.\r\n"
      "   Entered on 2nd Mar, 1994 at 09:05, 2 lines.\r\n"
      "Subject: Long\r\n=============\r\n\r\n" +
      longLine + "\r\nThe end.\r\n";
  CommandHarness h(false, "Grabbed from Demo BBS\r\n\r\n" + message + "\r\n");
  h.save("save long.txt");
  EXPECT_EQ(h.dir.read("long.txt"), message);
}

TEST(SaveCommand, SavePathTakesNamesWithoutADirectory) {
  CommandHarness h;
  fs::create_directory(h.dir.path() / "SAVE");
  fs::create_directory(h.dir.path() / "out");
  h.k.config.set(cfg::savePath, (h.dir.path() / "SAVE").string());

  h.save("save msg.txt");
  EXPECT_EQ(h.dir.read("SAVE/msg.txt"), kFirstMessage);
  EXPECT_FALSE(h.dir.exists("msg.txt"));
  EXPECT_EQ(h.k.readMode.lastSaveName, "msg.txt");

  // A name with a directory of its own, in either separator, is kept.
  h.save("save out\\a.txt");
  h.save("save out/b.txt");
  EXPECT_EQ(h.dir.read("out/a.txt"), kFirstMessage);
  EXPECT_EQ(h.dir.read("out/b.txt"), kFirstMessage);
  EXPECT_FALSE(h.dir.exists("SAVE/a.txt"));
  EXPECT_EQ(h.k.readMode.lastSaveName, "b.txt");
}

TEST(SaveCommand, AppendKeepsTwoMessagesApartByAnEmptyLine) {
  CommandHarness h;
  h.save("save both.txt");
  h.at(1);
  h.console.type("a");
  h.save("save both.txt");
  EXPECT_EQ(h.dir.read("both.txt"), kFirstMessage + "\r\n" + kSecondMessage);
  EXPECT_TRUE(h.shows("File already exist. <A>ppend, <O>verwrite or a<B>ort: A"));

  h.console.type("O");
  h.save("save both.txt");
  EXPECT_EQ(h.dir.read("both.txt"), kSecondMessage);
  EXPECT_TRUE(h.shows("a<B>ort: O"));
}

TEST(SaveCommand, TheExistenceQuestionAborts) {
  struct Case {
    const char* keys;
    const char* what;
  };
  // Enter, other letters and extended keys are no answer; B, Esc and Ctrl-Enter (10) are.
  const Case cases[] = {{"\rxb", "b"}, {"\x1b", "Esc"}, {"\n", "code 10"}};
  for (const Case& c : cases) {
    CommandHarness h;
    h.dir.write("old.txt", "old");
    h.console.pressExtended(platform::key::kDown);
    h.console.type(c.keys);
    h.save("save old.txt");
    EXPECT_EQ(h.dir.read("old.txt"), "old") << c.what;
    EXPECT_TRUE(h.shows("a<B>ort: B")) << c.what;
    EXPECT_TRUE(h.shows("Save aborted.")) << c.what;
    EXPECT_EQ(h.console.keysLeft(), 0u) << c.what;
  }
}

TEST(SaveCommand, AsksForTheNameOfferingTheLastOne) {
  CommandHarness h;
  h.console.type("first.txt\r");
  h.save("save");
  EXPECT_TRUE(h.shows("Enter filename: first.txt"));
  EXPECT_EQ(h.dir.read("first.txt"), kFirstMessage);

  // Enter takes the offered name: the file exists, so the question follows.
  h.console.type("\ra");
  h.save("s");
  EXPECT_EQ(h.dir.read("first.txt"), kFirstMessage + "\r\n" + kFirstMessage);

  // Typing replaces the offered name rather than extending it.
  h.console.type("other.txt\r");
  h.save("save");
  EXPECT_TRUE(h.dir.exists("other.txt"));
  EXPECT_FALSE(h.dir.exists("first.txtother.txt"));

  for (const char* keys : {"\x1b", "\x18\r"}) {  // Esc; Ctrl-X empties the field, then Enter
    CommandHarness none;
    none.console.type(keys);
    none.save("save");
    EXPECT_TRUE(none.shows("Save aborted."));
    EXPECT_EQ(none.console.keysLeft(), 0u);
  }
}

TEST(SaveCommand, FailuresAreReported) {
  CommandHarness h;
  h.k.header.number.clear();
  h.save("save msg.txt");
  EXPECT_TRUE(h.shows("No current message."));
  EXPECT_FALSE(h.dir.exists("msg.txt"));

  CommandHarness missing;
  missing.k.config.set(cfg::savePath, (missing.dir.path() / "nowhere").string());
  missing.save("save msg.txt");
  std::string name = (missing.dir.path() / "nowhere" / "msg.txt").string();
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  EXPECT_TRUE(missing.shows("Could not open " + name + " for writing.")) << name;
  EXPECT_FALSE(missing.shows("Message saved."));
}

TEST(SaveCommand, AnOmenMessageGetsItsHeaderInTheDisplayedForm) {
  CommandHarness h(true);
  h.save("save omen.txt");
  EXPECT_EQ(h.dir.read("omen.txt"),
            "General Chat message #1234 from Ann Author to All (read).\r\n"
            "   Entered on 05th Mar, 94 at 12:30.\r\n"
            "   There are replies to this message.\r\n\r\n"
            "Subject: Welcome back\r\n"
            "=====================\r\n\r\n"
            "Hello all,\r\n");
}

TEST(SplitCommand, CopiesThePadFromTheCurrentMessageOn) {
  const std::string pad = readingFixture("commands_save.pad");
  CommandHarness h;
  h.at(1);
  h.split("split rest.txt");
  EXPECT_EQ(h.dir.read("rest.txt"), pad.substr(pad.find("General message #2")));
  EXPECT_TRUE(h.shows("Split complete."));
  EXPECT_EQ(h.k.header.number, "2");  // the summary of the current message again

  // Before the first message, as when reading has not begun, from message 0; still no
  // current message afterwards.
  CommandHarness start;
  start.k.readMode.currentMessage = -1;
  start.k.header.number.clear();
  start.console.type("all.txt\r");
  start.split("split");
  EXPECT_EQ(start.dir.read("all.txt"), pad.substr(pad.find("General message #1")));
  EXPECT_TRUE(start.k.header.number.empty());
}

TEST(SplitCommand, TheExistenceQuestionTakesNoCtrlEnter) {
  CommandHarness h;
  h.dir.write("old.txt", "old");
  h.console.type("\n\x1b");
  h.split("split old.txt");
  EXPECT_TRUE(h.shows("Split aborted."));
  EXPECT_EQ(h.dir.read("old.txt"), "old");
  EXPECT_EQ(h.console.keysLeft(), 0u);

  h.at(2);
  h.console.type("a");
  h.split("split old.txt");
  const std::string pad = readingFixture("commands_save.pad");
  EXPECT_EQ(h.dir.read("old.txt"), "old" + pad.substr(pad.find("Local message #7")));
}

TEST(CommandCommand, AloneItShowsItsUsage) {
  CommandHarness h;
  h.command("command");
  EXPECT_TRUE(h.shows("Usage: Command [/s<filename>] <command> [params]"));
  // A line feed keeps the column, so the second line starts where the first ended and wraps.
  EXPECT_TRUE(h.shows("    Parameters closed in bra"));
  EXPECT_TRUE(h.shows("s are optional."));
  EXPECT_TRUE(h.shows("    Use /s switch to save current message to <filename>."));
  EXPECT_EQ(h.console.suspends(), 0);
}

TEST(CommandCommand, SavesTheMessageForTheShellCommandAndRemovesItAfterwards) {
  CommandHarness h;
  const ShellSet shell("/bin/sh");
  h.k.screen().moveCursor(1, 10);
  h.k.screen().writeText("before");
  const std::string screenBefore = h.k.screen().dump();

  h.console.type("x");  // the key that returns to Kavrik
  h.command("command /sout.txt cat out.txt>kept.txt");
  EXPECT_EQ(h.dir.read("kept.txt"), kFirstMessage);
  EXPECT_FALSE(h.dir.exists("out.txt"));
  EXPECT_EQ(h.console.suspends(), 1);
  // The wait for the key stands below the command's own output.
  EXPECT_EQ(h.console.afterChild(), "\nPress any key to return to Kavrik...");
  EXPECT_EQ(h.console.keysLeft(), 0u);
  // The reading screen is back, and the line after the command starts below the cursor.
  EXPECT_EQ(h.k.screen().dump(), screenBefore);
  EXPECT_EQ(h.k.screen().cursorRow(), 11);
}

TEST(CommandCommand, RunsTheCommandWithItsParameterAsOneLine) {
  CommandHarness h;
  const ShellSet shell("/bin/sh");
  h.console.type("x");
  h.command("command echo x>out.txt");
  EXPECT_EQ(h.dir.read("out.txt"), "x\n");  // ">" is the shell's

  h.k.header.number.clear();
  h.command("command /sout.txt cat out.txt");
  EXPECT_TRUE(h.shows("No current message to save."));
  EXPECT_EQ(h.console.suspends(), 1);
}

TEST(OsCommand, RunsTheShellWithoutArgumentsAndPutsTheScreenBack) {
  CommandHarness h;
  h.dir.write("shell.sh", "#!/bin/sh\necho \"$#\" > ran.txt\n");
  fs::permissions(h.dir.path() / "shell.sh", fs::perms::owner_all);
  const ShellSet shell(h.dir.file("shell.sh"));
  h.k.screen().moveCursor(1, 5);
  h.k.screen().writeText("reading");
  const std::string screenBefore = h.k.screen().dump();
  h.k.header.number.clear();

  osCommand(h.k);
  EXPECT_EQ(h.dir.read("ran.txt"), "0\n");
  EXPECT_EQ(h.console.shownAtLastSuspend().rfind("Type EXIT to return to Kavrik.  ", 0), 0u);
  EXPECT_EQ(h.console.suspendColumn(), 1);  // the shell's prompt starts a line
  EXPECT_EQ(h.k.screen().dump(), screenBefore);
  EXPECT_EQ(h.k.screen().cursorRow(), 6);
  EXPECT_EQ(fs::current_path(), h.dir.path());
  EXPECT_TRUE(h.k.header.number.empty());
}

TEST(OsCommand, AShellThatCannotStartIsReported) {
  CommandHarness h;
  const ShellSet shell(h.dir.file("no-such-shell"));
  osCommand(h.k);
  EXPECT_TRUE(h.shows("Exec error: Invalid path or filename."));
  // The temporary directory's path may wrap; the row's start is enough.
  EXPECT_TRUE(h.shows("(could not start /")) << h.k.screen().dump();
}

}  // namespace
}  // namespace kavrik::test

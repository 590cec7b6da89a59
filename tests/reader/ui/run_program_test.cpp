/*
 * Checks how a command text becomes a ProgramCall and how that call is run. splitProgramArgs
 * breaks the text into a program and its arguments. substitutePlaceholder fills placeholders
 * either in the text or word by word, expanding wildcards against the disk. runProgram,
 * runWithScreenSaved and interpreterCall start real host processes, and execErrorText turns a
 * StartResult into the message shown for a failed start.
 */
#include "reader/ui/run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/reader/reader_fixture.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_dir.h"

namespace kavrik::test {
namespace {

using Words = std::vector<std::string>;

// Flattens a call into the program followed by its arguments, so a whole split compares as one
// vector.
Words wordsOf(const ProgramCall& call) {
  Words words{call.program};
  words.insert(words.end(), call.arguments.begin(), call.arguments.end());
  return words;
}

TEST(SplitProgramArgs, BlanksSeparateAndDoubleQuotesGroup) {
  // Blanks and tabs separate words, and a run of them counts once. Double quotes group without
  // ending a word, so -z"a b"c is the one word "-za bc". An empty pair of quotes gives an empty
  // word, and an unclosed quote runs to the end.
  const struct {
    const char* command;
    Words words;
  } cases[] = {
      {"unzip -o @p", {"unzip", "-o", "@p"}},
      {"unzip", {"unzip"}},
      {"  arj   e  -y @p  ", {"arj", "e", "-y", "@p"}},
      {"\"/opt/my tools/unzip\" -o @p", {"/opt/my tools/unzip", "-o", "@p"}},
      {"zip -z\"a b\"c @p", {"zip", "-za bc", "@p"}},
      {"prog \"\" x", {"prog", "", "x"}},
      {"prog \"open quote to the end", {"prog", "open quote to the end"}},
      {"prog\ttab", {"prog", "tab"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wordsOf(splitProgramArgs(c.command)), c.words) << c.command;
  }
  // A command of blanks only gives an empty program and no arguments.
  const ProgramCall empty = splitProgramArgs("   ");
  EXPECT_EQ(empty.program, "");
  EXPECT_TRUE(empty.arguments.empty());
}

TEST(SubstitutePlaceholder, OneOccurrenceAndUpperCaseFirst) {
  // The text form replaces one occurrence: the upper-case placeholder if it appears anywhere,
  // otherwise the first lower-case one. The match can sit inside a word, as in "x@py".
  const struct {
    const char* command;
    const char* placeholder;
    const char* expected;
  } cases[] = {
      {"unzip -o @p", "@p", "unzip -o X"},
      {"unzip -o @P", "@p", "unzip -o X"},
      {"zip @p @f", "@f", "zip @p X"},
      {"a @p b @p", "@p", "a X b @p"},  // only the first
      {"a @p b @P", "@p", "a @p b X"},  // upper case wins though it comes later
      {"a @P b @P", "@p", "a X b @P"},
      {"unzip -o", "@p", "unzip -o"},  // none: unchanged
      {"x@py", "@p", "xXy"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(substitutePlaceholder(c.command, c.placeholder, "X"), c.expected) << c.command;
  }
}

TEST(SubstitutePlaceholder, InsideWordsAValueStaysOneArgument) {
  // Substituting after the split puts the value into one argument as it stands, blanks and
  // semicolon included, with no further splitting.
  ProgramCall call = splitProgramArgs("unzip -o @p");
  substitutePlaceholder(call, "@p", {"/tmp/my downloads/A;rm -rf x.ZIP"});
  EXPECT_EQ(wordsOf(call), (Words{"unzip", "-o", "/tmp/my downloads/A;rm -rf x.ZIP"}));

  // Word by word the upper-case rule still holds: "@P" inside "-o@P" is replaced, and the plain
  // "@p" word is left alone.
  ProgramCall mixed = splitProgramArgs("tool @p -o@P");
  substitutePlaceholder(mixed, "@p", {"V"});
  EXPECT_EQ(wordsOf(mixed), (Words{"tool", "@p", "-oV"}));
}

TEST(SubstitutePlaceholder, SeveralFilesGiveSeveralArguments) {
  // A list of values replaces the placeholder word with that many arguments, in order, between the
  // words around it.
  ProgramCall call = splitProgramArgs("zip -j @p @f -q");
  substitutePlaceholder(call, "@p", {"OUT.ZIP"});
  substitutePlaceholder(call, "@f", {"HEADER12.BBS", "MSG1201.TXT"});
  EXPECT_EQ(wordsOf(call), (Words{"zip", "-j", "OUT.ZIP", "HEADER12.BBS", "MSG1201.TXT", "-q"}));
}

TEST(SubstitutePlaceholder, WildcardsBecomeTheMatchingFiles) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "up");
  for (const char* name : {"msg1202.txt", "MSG1201.TXT", "MSG1301.TXT", "HEADER12.BBS"}) {
    dir.write(std::string("up/") + name, "x");
  }
  // A name without wildcards goes on unchanged, backslash included. A mask matches the directory
  // and the names ignoring case, and the matches come back as "up/" paths with the names as they
  // are on disk. MSG1301.TXT is left out by the mask.
  ProgramCall call = splitProgramArgs("zip @p @f");
  substitutePlaceholder(call, "@f", {"UP\\HEADER12.BBS", "UP\\MSG12*.TXT"});
  EXPECT_EQ(call.arguments, (Words{"@p", "UP\\HEADER12.BBS", "up/MSG1201.TXT", "up/msg1202.txt"}));

  // A file that looks like an option stays a file name.
  dir.write("-RF.TXT", "x");
  ProgramCall dashed = splitProgramArgs("zip @p @f");
  substitutePlaceholder(dashed, "@f", {"*.TXT"});
  // The match comes back with "./" in front, so a name starting with a dash cannot be read as an
  // option.
  EXPECT_EQ(dashed.arguments, (Words{"@p", "./-RF.TXT"}));

  // A file whose own name holds a wildcard character is that file alone.
  dir.write("A*.ZIP", "x");
  dir.write("AB.ZIP", "x");
  ProgramCall literal = splitProgramArgs("unzip -o @p");
  // A file named literally A*.ZIP exists, so the mask stands for that file alone and AB.ZIP is not
  // added.
  substitutePlaceholder(literal, "@p", {"A*.ZIP"});
  EXPECT_EQ(literal.arguments, (Words{"-o", "A*.ZIP"}));

  // Nothing matches: the mask goes on as it stands, for the program to report.
  ProgramCall none = splitProgramArgs("zip @p @f");
  substitutePlaceholder(none, "@f", {"MSG99*.TXT"});
  EXPECT_EQ(none.arguments, (Words{"@p", "MSG99*.TXT"}));
}

TEST(ExecErrorText, TheDosNumbers) {
  // A start error of 0 gives no text. A number without a text of its own is shown as "Error
  // number" followed by the number.
  const struct {
    int dosError;
    const char* text;
  } cases[] = {
      {0, ""},
      {2, "Exec error: Invalid path or filename"},
      {8, "Exec error: Not enough memory"},
      {19, "Exec error: Invalid argument"},
      {20, "Exec error: Argument list too long"},
      {21, "Exec error: Incorrect format"},
      {13, "Exec error: Error number 13"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(execErrorText(StartResult{0, c.dosError}), c.text) << c.dosError;
  }
  // A program that ran and failed is no exec error.
  EXPECT_EQ(execErrorText(StartResult{1, 0}), "");
}

TEST(RunProgram, HandsTheTerminalOverAndTellsWhatBecameOfTheStart) {
  TempDir dir;
  ReaderHarness h;
  // Both swapping settings must behave alike. Each run suspends the console once to hand over the
  // terminal, and false's exit status of 1 still counts as started.
  for (const bool swapping : {false, true}) {
    h.k.config.set(cfg::swapping, swapping ? 1 : 0);
    const int suspendsBefore = h.console.suspends();
    const StartResult ran = runProgram(h.k, ProgramCall{"false", {}});
    EXPECT_TRUE(ran.started());
    EXPECT_EQ(ran.exitStatus, 1);
    EXPECT_EQ(h.console.suspends(), suspendsBefore + 1);

    const StartResult missing = runProgram(h.k, ProgramCall{"no-such-program-here", {"x"}});
    EXPECT_FALSE(missing.started());
    EXPECT_EQ(execErrorText(missing), "Exec error: Invalid path or filename");
  }
  // A file that is no program is told as such.
  dir.write("NOTEXEC",
            "\x7F"
            "ELF junk");
  // The literal above is split because E is a hex digit and would otherwise join the \x7F escape.
  // owner_all makes the file executable, so the start fails on the file's content rather than its
  // permissions.
  std::filesystem::permissions(dir.path() / "NOTEXEC", std::filesystem::perms::owner_all);
  EXPECT_EQ(execErrorText(runProgram(h.k, ProgramCall{"./NOTEXEC", {}})),
            "Exec error: Incorrect format");
}

TEST(RunWithScreenSaved, PutsTheScreenBackExactly) {
  TempDir dir;
  ReaderHarness h;
  platform::Screen& screen = h.k.screen();
  screen.setAttribute(0x1E);
  screen.moveCursor(10, 5);
  screen.writeText("before the child");
  screen.setWindow(5, 5, 60, 20);
  screen.moveCursor(3, 4);
  // Cells, attributes, window and cursor are captured before the child runs. All of them must
  // match afterwards, both when the start succeeds and when it fails.
  const std::string cells = screen.dump();
  const std::string attributes = screen.attributeDump();
  const platform::TextState state = screen.getTextState();

  // Success returns an empty string, and a failed start returns the exec error text.
  EXPECT_EQ(runWithScreenSaved(h.k, ProgramCall{"true", {}}), "");
  EXPECT_EQ(screen.dump(), cells);
  EXPECT_EQ(screen.attributeDump(), attributes);
  EXPECT_EQ(screen.getTextState().window, state.window);
  EXPECT_EQ(screen.cursorColumn(), 3);
  EXPECT_EQ(screen.cursorRow(), 4);

  EXPECT_EQ(runWithScreenSaved(h.k, ProgramCall{"/no/such/unpacker", {}}),
            "Exec error: Invalid path or filename");
  EXPECT_EQ(screen.dump(), cells);
}

TEST(InterpreterCall, ShellAloneOrOneCommandLineAfterMinusC) {
  const ScopedEnvironmentValue shell{"SHELL", "/bin/sh"};
  // With no command, the shell is started with no arguments. With one, the command and its
  // arguments are joined by one blank into a single word after "-c"; empty arguments add no blank.
  const ProgramCall alone = interpreterCall();
  EXPECT_EQ(alone.program, "/bin/sh");
  EXPECT_TRUE(alone.arguments.empty());
  EXPECT_EQ(interpreterCall("type", "out.txt").arguments, (Words{"-c", "type out.txt"}));
  EXPECT_EQ(interpreterCall("ls", "").arguments, (Words{"-c", "ls"}));

  // The command line really reaches the interpreter as one argument.
  TempDir dir;
  ReaderHarness h;
  // The redirection only works if the shell receives "echo a b > OUT.TXT" as one command line. The
  // file it writes is read back through dir.
  EXPECT_TRUE(runProgram(h.k, interpreterCall("echo", "a b > OUT.TXT")).started());
  EXPECT_EQ(dir.read("OUT.TXT"), "a b\n");
}

}  // namespace
}  // namespace kavrik::test

#include <gtest/gtest.h>

#include <filesystem>

#include <cstdlib>
#include <vector>

#include "platform/console.h"
#include "reader/config/config_file.h"
#include "reader/program_exit.h"
#include "reader/session/startup.h"
#include "tests/reader/reader_fixture.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_dir.h"

namespace kavrik::test {
namespace {

// Runs the whole program on the headless console; returns its exit status.
int runToEnd(ReaderHarness& h) {
  try {
    runKavrik(h.k);
  } catch (const ProgramExit& exit) {
    h.console.leaveFullScreen();
    return exit.status;
  }
  ADD_FAILURE() << "the program did not end";
  return -1;
}

struct StartupTest : ::testing::Test {
  StartupTest() {
    // A configured user: KAVRIK.CFG holds the defaults.
    ReaderHarness defaults;
    saveConfigAs(defaults.k.config, "KAVRIK");
  }
  // Whatever the caller's environment holds, the interpreter check passes quietly.
  ScopedEnvironmentValue shell{"SHELL", "/bin/sh"};
  TempDir dir;
  ReaderHarness h;
};

TEST_F(StartupTest, MainMenuThenExitByItemFourOrEscape) {
  for (const int key : {int{'4'}, platform::key::kEscape}) {
    ReaderHarness run;
    run.console.press(key);
    EXPECT_EQ(runToEnd(run), 0);
    EXPECT_EQ(run.console.printed(), "Thank you for using Kavrik.\n");
    // Rows 5 to 25 were emptied and the farewell written at the cursor.
    EXPECT_EQ(run.row(2).substr(4, 36), "Kavrik v0.62\xE1 - GRAB/OMEN/QWK reader");
    EXPECT_EQ(run.console.keysLeft(), 0u);
  }
}

TEST_F(StartupTest, MainMenuAsTheUserSeesIt) {
  try {
    runKavrik(h.k);
  } catch (const ScriptRanDry&) {
  }
  // "2. Continue old session" is the widest label (23): columns 40 - 11 - 2 = 27 to 53.
  EXPECT_EQ(h.row(9).substr(26, 27),
            "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD Mainmenu \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(h.row(10).substr(26, 27), "\xBA 1. Begin a new session  \xBA");
  EXPECT_EQ(h.row(11).substr(26, 27), "\xBA 2. Continue old session \xBA");
  EXPECT_EQ(h.row(12).substr(26, 27), "\xBA 3. Reconfigure          \xBA");
  EXPECT_EQ(h.row(13).substr(26, 27), "\xBA 4. Exit Kavrik          \xBA");
  EXPECT_EQ(h.row(25).substr(0, 20), "Start a new session ");
  EXPECT_TRUE(h.console.fullScreen());
}

TEST_F(StartupTest, SessionItemsComeBackToTheMainMenu) {
  // Each session item opens the file picker; Esc gives up and the main menu comes back.
  h.console.type("1");
  h.console.press(platform::key::kEscape);
  h.console.type("2");
  h.console.press(platform::key::kEscape);
  h.console.type("4");
  EXPECT_EQ(runToEnd(h), 0);
  EXPECT_EQ(h.console.keysLeft(), 0u);
}

TEST_F(StartupTest, CtrlBreakInTheMenuEndsWithTheNoticeAndFarewell) {
  h.console.pressBreak();
  EXPECT_EQ(runToEnd(h), 130);
  EXPECT_EQ(h.console.printed(), "Kavrik aborted.\nThank you for using Kavrik.\n");
  // The notice stood for one second before the screen was cleared.
  EXPECT_EQ(h.clock.milliseconds(), 1000);
  EXPECT_EQ(h.row(1).substr(0, 15), "Kavrik aborted.");
}

TEST(DiskSpace, WarnsBelowOneHundredKilobytesAndEscapeContinues) {
  struct Case {
    const char* name;
    std::uint64_t freeBytes;
    std::vector<int> keys;
    bool abort;
  };
  const std::vector<Case> cases = {
      {"exactly 100 KB: no question", 102400, {}, false},
      {"one byte less: No aborts", 102399, {'1'}, true},
      {"Enter takes the highlighted No", 0, {platform::key::kEnter}, true},
      {"Yes continues", 1000, {'2'}, false},
      {"Escape continues", 1000, {platform::key::kEscape}, false},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    for (const int key : c.keys) h.console.press(key);
    EXPECT_EQ(checkDiskSpace(h.k, c.freeBytes), c.abort) << c.name;
    EXPECT_EQ(h.console.keysLeft(), 0u) << c.name;
    const bool warned = h.row(7).find("WARNING: UNDER 100KB FREE ON DISK") != std::string::npos;
    // Going on clears rows 5 to 25, the warning with them.
    EXPECT_EQ(warned, c.abort) << c.name;
  }
}

TEST(DiskSpace, TheQuestionAsItStands) {
  ReaderHarness h;
  try {
    checkDiskSpace(h.k, 5);
  } catch (const ScriptRanDry&) {
  }
  // Two items centred on row 12: the frame spans rows 10 to 13.
  EXPECT_NE(h.row(10).find(" Continue? "), std::string::npos);
  EXPECT_NE(h.row(11).find(" 1. No    "), std::string::npos);
  EXPECT_NE(h.row(12).find(" 2. Yes   "), std::string::npos);
  EXPECT_EQ(h.row(25).substr(0, 12), "Abort to OS ");
}

TEST(Interpreter, AWrongShellIsReplacedFromThePath) {
  ReaderHarness h;
  const ScopedEnvironmentValue wrong{"SHELL", "/no/such/shell"};
  findInterpreter(h.k);
  const std::string shell = std::getenv("SHELL");
  EXPECT_TRUE(shell.ends_with("/bash") || shell.ends_with("/sh")) << shell;
  EXPECT_EQ(h.console.printed(),
            "\nKavrik: SHELL environment variable is not properly initialized.\n");
  EXPECT_EQ(h.clock.milliseconds(), 800);

  ReaderHarness fine;
  findInterpreter(fine.k);  // now it names a program: nothing is said
  EXPECT_EQ(fine.console.printed(), "");
}

TEST(FirstStart, ConfigurationMenuComesFirstAndQuittingSavesNothing) {
  for (const std::string_view shortFile : {"", "100 bytes"}) {
    TempDir dir;
    if (!shortFile.empty()) dir.write("KAVRIK.CFG", std::string(100, 'A'));
    ReaderHarness standing;
    try {
      runKavrik(standing.k);
    } catch (const ScriptRanDry&) {
    }
    EXPECT_NE(standing.k.screen().dump().find(" Choose "), std::string::npos);

    ReaderHarness h;
    h.console.type("7");
    // A short KAVRIK.CFG is reported before the main menu and waits for a key.
    if (!shortFile.empty()) h.console.type("x");
    h.console.type("4");
    EXPECT_EQ(runToEnd(h), 0);
    EXPECT_EQ(dir.exists("KAVRIK.CFG"), !shortFile.empty());
    EXPECT_EQ(h.k.config.get(cfg::promptType), 1);  // the defaults rule the run
  }
}

// Saving the first configuration makes its directories, so the first session finds them;
// quitting makes none.
TEST(FirstStart, SavingTheConfigurationCreatesItsDirectories) {
  for (const bool save : {true, false}) {
    TempDir dir;
    ScopedEnvironmentValue home("HOME", dir.path().c_str());
    ReaderHarness h;
    h.console.type(save ? "6\r4" : "74");
    EXPECT_EQ(runToEnd(h), 0);
    for (const char* made : {"kavrik/download", "kavrik/upload", "kavrik/script"}) {
      EXPECT_EQ(std::filesystem::is_directory(dir.path() / made), save) << made;
    }
  }
}

}  // namespace
}  // namespace kavrik::test

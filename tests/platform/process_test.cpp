/*
 * Exercises the process helpers: spawnAndWait runs an argument vector without a shell and reports
 * either an exit status or, when the program cannot start, a number from dosErrorNumber's table;
 * findOnPath and isExecutableFile decide which file a name runs; the environment setters are read
 * back by a child. makeExecutable and PathOverride prepare programs inside a TempDir and a PATH
 * for one test, and the override must outlive every call that depends on it.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

using kavrik::test::TempDir;

// The chmod to 0755 makes the file runnable by the spawn and search helpers. A failed ASSERT here
// returns from this helper only, so the calling test carries on.
void makeExecutable(const TempDir& dir, const std::string& name, const std::string& content) {
  dir.write(name, content);
  ASSERT_EQ(chmod(dir.file(name).c_str(), 0755), 0);
}

// Sets PATH for one test and puts the old value back.
class PathOverride {
 public:
  // The old PATH is read before it is replaced. The destructor puts it back even when an ASSERT
  // ends the test early.
  explicit PathOverride(const std::string& path) : saved_(platform::environmentValue("PATH")) {
    platform::setEnvironmentValue("PATH", path);
  }
  ~PathOverride() { platform::setEnvironmentValue("PATH", saved_); }

 private:
  std::string saved_;
};

TEST(SpawnAndWait, ReportsTheChildsExitStatus) {
  struct Case {
    std::vector<std::string> argv;
    int exitStatus;
  };
  // A child killed by a signal reports 128 plus the signal, so kill -9 gives 137. In the last case
  // "sh" fills $0, so $# = 1 proves the quoted words arrived as one argument.
  const Case cases[] = {
      {{"true"}, 0},
      {{"false"}, 1},
      {{"sh", "-c", "exit 3"}, 3},
      // A child may end with 127 itself; it still ran.
      {{"sh", "-c", "exit 127"}, 127},
      {{"sh", "-c", "kill -9 $$"}, 128 + 9},
      // Arguments arrive as they are, blanks and quotes included, with no shell between.
      {{"sh", "-c", "test \"$1\" = 'two words \"quoted\"' && test $# = 1", "sh",
        "two words \"quoted\""},
       0},
  };
  for (const Case& c : cases) {
    const platform::SpawnResult result = platform::spawnAndWait(c.argv);
    // A dosError of 0 means the program started, so exitStatus is the child's own, even 127.
    EXPECT_EQ(result.dosError, 0) << c.argv.back();
    EXPECT_EQ(result.exitStatus, c.exitStatus) << c.argv.back();
  }
}

TEST(SpawnAndWait, GivesTheDosErrorOfAFailedStart) {
  TempDir dir;
  dir.write("plain.txt", "not a program\n");
  // The explicit length of 11 keeps the whole string, four control bytes and seven letters, so the
  // file has its exec bit but is no runnable format.
  makeExecutable(dir, "garbage.bin", std::string("\x01\x02\x03\x04garbage", 11));
  struct Case {
    std::vector<std::string> argv;
    int dosError;
  };
  // The expected numbers agree with dosErrorNumber below: a plain file without the exec bit and a
  // directory give the EACCES number 2, the garbage binary gives the ENOEXEC number 21, and an
  // empty argv gives 2 rather than crashing.
  const Case cases[] = {
      {{"kavrik-no-such-program"}, 2}, {{"/no/such/dir/program"}, 2}, {{"./plain.txt"}, 2},
      {{dir.path().string()}, 2},      {{"./garbage.bin"}, 21},       {{}, 2},
  };
  for (const Case& c : cases) {
    const platform::SpawnResult result = platform::spawnAndWait(c.argv);
    EXPECT_EQ(result.dosError, c.dosError) << (c.argv.empty() ? "(none)" : c.argv[0]);
  }
}

TEST(SpawnAndWait, FindsAProgramPathWithoutRegardToCase) {
  TempDir dir;
  makeExecutable(dir, "Tools/Unpack.sh", "#!/bin/sh\nexit 7\n");
  // The upper-case forward-slash and lower-case backslash forms must both reach Tools/Unpack.sh,
  // and the script's exit 7 proves it ran.
  for (const char* program : {"./TOOLS/UNPACK.SH", ".\\tools\\unpack.sh"}) {
    const platform::SpawnResult result = platform::spawnAndWait({program});
    EXPECT_EQ(result.dosError, 0) << program;
    EXPECT_EQ(result.exitStatus, 7) << program;
  }
}

// A volatile sig_atomic_t is the type a signal handler may write and the test then read.
volatile std::sig_atomic_t interrupted = 0;

// The child signals both its parent and itself. The parent's flag staying 0 shows spawnAndWait
// kept SIGINT from this process while the child ran, and the child's 128 + SIGINT status shows the
// child received it.
TEST(SpawnAndWait, CtrlCIsTheChildsWhileItRuns) {
  struct sigaction flagOnly {
  }, saved{};
  flagOnly.sa_handler = [](int) { interrupted = 1; };
  sigemptyset(&flagOnly.sa_mask);
  ASSERT_EQ(sigaction(SIGINT, &flagOnly, &saved), 0);

  // The interrupt reaches both, as a Ctrl-C at the terminal does.
  const platform::SpawnResult result =
      platform::spawnAndWait({"sh", "-c", "kill -INT $PPID; kill -INT $$; exit 0"});
  EXPECT_EQ(result.exitStatus, 128 + SIGINT);
  EXPECT_EQ(interrupted, 0);
  // Our own handler is back afterwards.
  raise(SIGINT);
  // Raising SIGINT after the call must reach the test's own handler, so spawnAndWait restored the
  // disposition it found.
  EXPECT_EQ(interrupted, 1);
  // This puts back the disposition the test found, so later tests see the usual SIGINT handling.
  sigaction(SIGINT, &saved, nullptr);
}

TEST(SpawnAndWait, SearchesOnlyPathForABareName) {
  TempDir dir;
  makeExecutable(dir, "here-only", "#!/bin/sh\nexit 0\n");
  // here-only exists in the current directory, but a bare name is looked up only on this PATH, so
  // the start fails with 2.
  PathOverride path("/usr/bin:/bin");
  EXPECT_EQ(platform::spawnAndWait({"here-only"}).dosError, 2);
}

TEST(DosErrorNumber, MapsErrnoToTheExecErrorTable) {
  EXPECT_EQ(platform::dosErrorNumber(ENOENT), 2);
  EXPECT_EQ(platform::dosErrorNumber(ENOTDIR), 2);
  EXPECT_EQ(platform::dosErrorNumber(EACCES), 2);
  EXPECT_EQ(platform::dosErrorNumber(ENOMEM), 8);
  EXPECT_EQ(platform::dosErrorNumber(EINVAL), 19);
  EXPECT_EQ(platform::dosErrorNumber(E2BIG), 20);
  EXPECT_EQ(platform::dosErrorNumber(ENOEXEC), 21);
  // ETXTBSY is expected back as its own number, not one from the table.
  EXPECT_EQ(platform::dosErrorNumber(ETXTBSY), ETXTBSY);
}

TEST(FindOnPath, LooksInPathButNeverInTheCurrentDirectory) {
  TempDir dir;
  makeExecutable(dir, "bin1/tool", "#!/bin/sh\n");
  makeExecutable(dir, "bin2/tool", "#!/bin/sh\n");
  dir.write("bin1/data", "not executable");
  makeExecutable(dir, "bin2/data", "#!/bin/sh\n");
  // PATH lists bin1 before bin2, so a name present in both resolves to bin1. A file in bin1
  // without the exec bit is skipped in favour of bin2.
  PathOverride path(dir.file("bin1") + ":" + dir.file("bin2"));

  EXPECT_EQ(platform::findOnPath("tool"), dir.file("bin1/tool"));
  EXPECT_EQ(platform::findOnPath("data"), dir.file("bin2/data"));
  EXPECT_EQ(platform::findOnPath("missing"), "");
  // A directory named like the program is never a match.
  EXPECT_EQ(platform::findOnPath("bin1"), "");
  // A name with a slash is resolved from the current directory without regard to case, and the
  // result carries the real case in the same relative form.
  EXPECT_EQ(platform::findOnPath("./BIN1/TOOL"), "./bin1/tool");

  // A program in the current directory (where packets are unpacked) is never taken.
  makeExecutable(dir, "tool", "#!/bin/sh\n");
  makeExecutable(dir, "shell", "#!/bin/sh\n");
  EXPECT_EQ(platform::findOnPath("tool"), dir.file("bin1/tool"));
  // shell exists only in the current directory, so even though no PATH entry has it, nothing is
  // found.
  EXPECT_EQ(platform::findOnPath("shell"), "");
}

TEST(FindOnPath, ABareNameInAnyCaseFindsTheProgramExactCaseFirst) {
  TempDir dir;
  makeExecutable(dir, "bin1/edit", "#!/bin/sh\n");
  makeExecutable(dir, "bin2/EDIT", "#!/bin/sh\n");
  makeExecutable(dir, "bin2/unpack", "#!/bin/sh\n");
  PathOverride path(dir.file("bin1") + ":" + dir.file("bin2"));

  // An exact-case match in a later PATH entry beats a case-insensitive match in an earlier one.
  EXPECT_EQ(platform::findOnPath("EDIT"), dir.file("bin2/EDIT"));  // exact case wins
  // With no exact match anywhere, the first entry that matches without regard to case wins.
  EXPECT_EQ(platform::findOnPath("Edit"), dir.file("bin1/edit"));
  EXPECT_EQ(platform::findOnPath("UNPACK"), dir.file("bin2/unpack"));
  EXPECT_EQ(platform::spawnAndWait({"UNPACK"}).dosError, 0);
}

TEST(FindOnPath, IsExecutableFileWantsAnExecutableRegularFile) {
  TempDir dir;
  makeExecutable(dir, "run", "#!/bin/sh\n");
  dir.write("text", "x");
  EXPECT_TRUE(platform::isExecutableFile(dir.file("run")));
  EXPECT_FALSE(platform::isExecutableFile(dir.file("text")));
  // A directory, a missing file and an empty path all fail, even though the directory has its
  // execute bits.
  EXPECT_FALSE(platform::isExecutableFile(dir.path().string()));
  EXPECT_FALSE(platform::isExecutableFile(dir.file("missing")));
  EXPECT_FALSE(platform::isExecutableFile(""));
}

TEST(Environment, ReadsAndSetsVariables) {
  // The value holds a backslash and a colon, and must be stored and read back byte for byte.
  platform::setEnvironmentValue("KAVRIK_TEST_VARIABLE", "C:\\COMMAND.COM");
  EXPECT_EQ(platform::environmentValue("KAVRIK_TEST_VARIABLE"), "C:\\COMMAND.COM");
  EXPECT_EQ(platform::environmentValue("KAVRIK_TEST_UNSET_VARIABLE"), "");
  // The child sees what we set.
  EXPECT_EQ(
      platform::spawnAndWait({"sh", "-c", "test \"$KAVRIK_TEST_VARIABLE\" = 'C:\\COMMAND.COM'"})
          .exitStatus,
      0);
}

}  // namespace

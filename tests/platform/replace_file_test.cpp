/*
 * Checks platform::replaceFile and FileReplacement, which write new content under the target name
 * with .new appended and swap it in on commit, matching an existing file's name without regard to
 * case. A replacement destroyed without commit removes its .new file and leaves the old file
 * whole. discardUnfinishedReplacement removes every .new file still being written. Each test runs
 * inside a TempDir, whose directory receives the relative names.
 */
#include "platform/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

using kavrik::test::TempDir;
namespace fs = std::filesystem;

TEST(ReplaceFile, TheWholeNewFileTakesTheOldOnesPlaceAndPermissions) {
  TempDir dir;
  dir.write("KAVRIK.CFG", "old");
  fs::permissions(dir.path() / "KAVRIK.CFG", fs::perms::owner_read | fs::perms::owner_write);
  // The 9-byte content holds a NUL, so the given length, not a terminator, must decide how much is
  // written.
  EXPECT_TRUE(platform::replaceFile("kavrik.cfg", std::string("new\0bytes", 9)));
  EXPECT_EQ(dir.read("KAVRIK.CFG"), std::string("new\0bytes", 9));
  EXPECT_EQ(fs::status(dir.path() / "KAVRIK.CFG").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The lower-case name found the upper-case file, so no second file appeared beside it, and no
  // .new file is left behind.
  EXPECT_FALSE(dir.exists("kavrik.cfg"));
  EXPECT_FALSE(dir.exists("KAVRIK.CFG.new"));

  // With nothing under the name, the file is simply created.
  EXPECT_TRUE(platform::replaceFile("NEW.CFG", "first"));
  EXPECT_EQ(dir.read("NEW.CFG"), "first");
}

TEST(ReplaceFile, AFailureLeavesTheOldFileAsItWas) {
  TempDir dir;
  dir.write("PAD.IDX", "old flags");
  {  // written but never committed, as when the writer gives up midway
    platform::FileReplacement replacement("PAD.IDX");
    ASSERT_NE(replacement.file(), nullptr);
    std::fputs("half", replacement.file());
  }
  EXPECT_EQ(dir.read("PAD.IDX"), "old flags");
  EXPECT_FALSE(dir.exists("PAD.IDX.new"));

  // The new file cannot be made.
  fs::create_directory(dir.path() / "PAD.IDX.new");
  // A directory standing at PAD.IDX.new makes the write fail before the old file is touched.
  EXPECT_FALSE(platform::replaceFile("PAD.IDX", "new flags"));
  EXPECT_EQ(dir.read("PAD.IDX"), "old flags");

  // What stands under the name is no plain file: it is neither written nor replaced.
  fs::create_directory(dir.path() / "SUB");
  EXPECT_FALSE(platform::replaceFile("SUB", "text"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "SUB"));
  // A FIFO is refused as well and stays a FIFO.
  ASSERT_EQ(mkfifo(dir.file("PIPE").c_str(), 0600), 0);
  EXPECT_FALSE(platform::replaceFile("PIPE", "text"));
  EXPECT_TRUE(fs::is_fifo(dir.path() / "PIPE"));
}

TEST(ReplaceFile, ABufferOfItsOwnHoldsBackNothingAndLeavesNothingBehind) {
  TempDir dir;
  std::string content;
  for (int i = 0; content.size() < 3000; ++i) content += std::to_string(i) + ',';
  {
    platform::FileReplacement replacement("BIG.NDX");
    // bufferWrites gives the stream its own 1024-byte buffer. The 3000-odd bytes, written in
    // 7-byte pieces, fill it several times before commit writes out the rest.
    replacement.bufferWrites(1024);
    for (std::size_t at = 0; at < content.size(); at += 7) {
      std::fputs(content.substr(at, 7).c_str(), replacement.file());
    }
    EXPECT_TRUE(replacement.commit());
  }
  EXPECT_EQ(dir.read("BIG.NDX"), content);
  {  // given up with the buffer half full
    platform::FileReplacement replacement("BIG.NDX");
    replacement.bufferWrites(1024);
    // Dropping the replacement with unwritten bytes still in that buffer must still remove the
    // .new file.
    std::fputs("half", replacement.file());
  }
  EXPECT_EQ(dir.read("BIG.NDX"), content);
  EXPECT_FALSE(dir.exists("BIG.NDX.new"));
}

TEST(ReplaceFile, ASignalHandlerCanDropTheFileBeingWritten) {
  TempDir dir;
  platform::FileReplacement replacement("NAME.CFG");
  // The .new file exists from construction, before anything is written.
  ASSERT_TRUE(dir.exists("NAME.CFG.new"));
  // Files written side by side are all removed, also after another one was finished.
  platform::FileReplacement beside("BESIDE.NDX");
  {
    platform::FileReplacement finished("DONE.IDX");
    EXPECT_TRUE(finished.commit());
  }
  ASSERT_TRUE(dir.exists("BESIDE.NDX.new"));
  // NAME.CFG and BESIDE.NDX are both still unfinished here. DONE.IDX was committed, so only its
  // final name remains.
  platform::discardUnfinishedReplacement();
  EXPECT_FALSE(dir.exists("NAME.CFG.new"));
  EXPECT_FALSE(dir.exists("BESIDE.NDX.new"));
  EXPECT_TRUE(dir.exists("DONE.IDX"));
}

}  // namespace

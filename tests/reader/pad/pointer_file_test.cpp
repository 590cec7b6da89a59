/*
 * Tests the read-flag bit array and `savePointers`, which writes PADNAME.IDX as a stamp line
 * followed by one line per message: a 0 or 1 read digit, then that message's offset.
 * `openPadIndex` is called again afterwards to show that the saved flags come back in a later
 * session, whether or not the summary file is kept on disk. The failure cases check that a pad or
 * index that cannot be opened leaves the old index unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "reader/pad/pad_index.h"
#include "reader/pad/pointer_file.h"
#include "reader/pad/read_flags.h"
#include "tests/reader/pad/pad_test_support.h"

namespace kavrik::test {
namespace {

// Message n lives in byte n/8 at bit n%8. For 9 that is byte 1, bit 1, so 0x02. For 100000 it is
// byte 12500, bit 0, so the array grows to 12501 bytes.
TEST(ReadFlags, BitNOfByteNDivEightGrowingWithThePad) {
  ReadFlags flags{};
  setReadFlag(flags, 0, true);
  setReadFlag(flags, 9, true);
  setReadFlag(flags, 100000, true);
  EXPECT_EQ(flags[0], 0x01);
  EXPECT_EQ(flags[1], 0x02);
  ASSERT_EQ(flags.size(), 12501u);
  EXPECT_EQ(flags[12500], 0x01);
  EXPECT_TRUE(isRead(flags, 9));
  EXPECT_TRUE(isRead(flags, 100000));
  EXPECT_FALSE(isRead(flags, 8));
  EXPECT_FALSE(isRead(flags, 100001));
  // Asking about an index beyond the array answers false and does not grow it.
  EXPECT_FALSE(isRead(flags, 2000000));
  setReadFlag(flags, 9, false);
  EXPECT_EQ(flags[1], 0x00);
  // Marking unread past the end needs no room; a negative index is never set.
  setReadFlag(flags, 3000000, false);
  setReadFlag(flags, -1, true);
  EXPECT_EQ(flags.size(), 12501u);
  EXPECT_FALSE(isRead(flags, -1));
  clearAllReadFlags(flags);
  EXPECT_FALSE(isRead(flags, 0));
  EXPECT_FALSE(isRead(flags, 100000));
}

TEST(SavePointers, WritesTheFlagsOfTheSession) {
  PadHarness h;
  std::string pad;
  for (int i = 1; i <= 10; ++i) {
    PadMessage m;
    m.number = std::to_string(i);
    pad += padMessage(m);
  }
  h.writePad(pad);
  ASSERT_TRUE(openPadIndex(h.k));
  setReadFlag(h.k.session.readFlags, 0, true);
  setReadFlag(h.k.session.readFlags, 5, true);
  ASSERT_TRUE(savePointers(h.k));

  // The expected text is the stamp of PADNAME, then for each message "1" or "0" written directly
  // before its decimal offset. Only messages 0 and 5 are marked read here.
  const std::string saved = h.dir.read("PADNAME.IDX");
  std::string expected = std::to_string(padStamp("PADNAME")) + "\n";
  for (int i = 0; i < 10; ++i) {
    expected +=
        (i == 0 || i == 5 ? "1" : "0") + std::to_string(h.k.session.messageOffsets[i]) + "\n";
  }
  EXPECT_EQ(saved, expected);
  EXPECT_TRUE(h.shows("Kavrik v"));  // the title bar stays; the rest is cleared
  EXPECT_FALSE(h.shows("Saving..."));

  // The next session starts where this one ended.
  clearAllReadFlags(h.k.session.readFlags);
  // Reopening the index after clearing the flags in memory shows they were read back from
  // PADNAME.IDX.
  ASSERT_TRUE(openPadIndex(h.k));
  EXPECT_TRUE(isRead(h.k.session.readFlags, 5));
  EXPECT_FALSE(isRead(h.k.session.readFlags, 4));
}

TEST(SavePointers, WithoutIndexOnDiskTheFlagsStillReachTheNextSession) {
  PadHarness h;
  h.k.config.set(cfg::indexOnDisk, 0);
  std::string pad;
  for (int i = 1; i <= 3; ++i) {
    PadMessage m;
    m.number = std::to_string(i);
    pad += padMessage(m);
  }
  h.writePad(pad);
  ASSERT_TRUE(openPadIndex(h.k));
  setReadFlag(h.k.session.readFlags, 1, true);
  ASSERT_TRUE(savePointers(h.k));
  // With the summary file turned off, no PADNAME.NDX is written, yet the next `openPadIndex` still
  // restores flag 1 from the pointer file.
  ASSERT_FALSE(h.dir.exists("PADNAME.NDX"));

  clearAllReadFlags(h.k.session.readFlags);
  ASSERT_TRUE(openPadIndex(h.k));
  EXPECT_TRUE(h.shows("Reading index..."));
  EXPECT_TRUE(isRead(h.k.session.readFlags, 1));
  EXPECT_FALSE(isRead(h.k.session.readFlags, 0));

  // Turned on again, the missing summary file makes the index be built anew.
  h.k.config.set(cfg::indexOnDisk, 1);
  ASSERT_TRUE(openPadIndex(h.k));
  EXPECT_TRUE(h.dir.exists("PADNAME.NDX"));
  // After the index is rebuilt, message 1 reads as unread, so this rebuild does not carry the
  // earlier flags across.
  EXPECT_FALSE(isRead(h.k.session.readFlags, 1));
}

TEST(SavePointers, APadOfNoMessagesGivesOnlyTheStamp) {
  PadHarness h;
  h.writePad("");
  // The message count is zeroed directly, without opening the index, so the loop over messages
  // writes nothing after the stamp.
  h.k.session.messageCount = 0;
  ASSERT_TRUE(savePointers(h.k));
  EXPECT_EQ(h.dir.read("PADNAME.IDX"), std::to_string(padStamp("PADNAME")) + "\n");
}

TEST(SavePointers, FailuresLeaveTheOldIndex) {
  {  // the pad deleted while reading
    PadHarness h;
    h.dir.write("PADNAME.IDX", "old");
    // A key is queued before the call, so any wait for a keypress after the error message does not
    // hold up the test.
    h.console.press(platform::key::kEnter);
    EXPECT_FALSE(savePointers(h.k));
    EXPECT_TRUE(h.shows("Could not open PADNAME for reading"));
    EXPECT_EQ(h.dir.read("PADNAME.IDX"), "old");
  }
  {
    PadHarness h;
    h.writePad("x");
    // A directory in place of PADNAME.IDX makes the index impossible to open for writing.
    std::filesystem::create_directory(h.dir.path() / "PADNAME.IDX");
    h.console.press(platform::key::kEnter);
    EXPECT_FALSE(savePointers(h.k));
    EXPECT_TRUE(h.shows("Could not open PADNAME.IDX for writing"));
  }
  {  // the new index cannot be written beside the old: the old one and its flags stay
    PadHarness h;
    h.writePad("x");
    h.dir.write("PADNAME.IDX", "1\n10\n");
    // Blocking PADNAME.IDX.new makes the save fail, yet the error still names PADNAME.IDX and the
    // old file keeps its bytes.
    std::filesystem::create_directory(h.dir.path() / "PADNAME.IDX.new");
    h.console.press(platform::key::kEnter);
    EXPECT_FALSE(savePointers(h.k));
    EXPECT_TRUE(h.shows("Could not open PADNAME.IDX for writing"));
    EXPECT_EQ(h.dir.read("PADNAME.IDX"), "1\n10\n");
  }
}

}  // namespace
}  // namespace kavrik::test

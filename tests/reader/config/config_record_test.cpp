/*
 * Checks ConfigRecord, a fixed 1189-byte record whose fields sit at set byte offsets. Also checks
 * the functions that save it, load it at startup, reload it before the main menu and replace it
 * from a packet's own file. Text fields end at a NUL within fixed areas, and two-byte numbers are
 * stored low byte first. ReaderHarness supplies a filled-in record and a scripted console, and
 * TempDir holds the files.
 */
#include <gtest/gtest.h>

#include "platform/dos_file.h"
#include "reader/config/config_file.h"
#include "tests/reader/reader_fixture.h"
#include "tests/support/temp_dir.h"

namespace kavrik::test {
namespace {

TEST(ConfigRecord, FieldsLieAtTheirOffsets) {
  ConfigRecord record;
  record.set(cfg::linesPerScreen, 23);
  // -2 is stored in two's complement, as 0xFE 0xFF at offset 1183.
  record.set(cfg::saverTimeout, -2);
  record.set(cfg::quoteChars, "abcdefg");  // at most four characters
  record.set(cfg::tabSize, 8);
  const auto& bytes = record.bytes();
  EXPECT_EQ(bytes[1185], 0x17);
  EXPECT_EQ(bytes[1186], 0x00);
  EXPECT_EQ(bytes[1183], 0xFE);
  EXPECT_EQ(bytes[1184], 0xFF);
  EXPECT_EQ(record.get(cfg::saverTimeout), -2);
  EXPECT_EQ(record.get(cfg::quoteChars), "abcd");
  EXPECT_EQ(bytes[1163], 0);
  EXPECT_EQ(bytes[1177], 8);
}

TEST(ConfigRecord, ShorterTextKeepsTheTailOfTheLongerOne) {
  ConfigRecord record;
  record.set(cfg::yourName, "Long name here");
  record.set(cfg::yourName, "Bo");
  EXPECT_EQ(record.get(cfg::yourName), "Bo");
  EXPECT_EQ(record.bytes()[732 + 3], 'g');  // what a DOS program would have left there
  // A foreign file may leave no NUL in the area: the text ends with the area.
  for (std::size_t i = 0; i < 61; ++i) record.bytes()[732 + i] = 'x';
  EXPECT_EQ(record.get(cfg::yourName), std::string(61, 'x'));
}

TEST(ConfigFile, SaveWritesTheWholeRecordUnderTheUpperCaseName) {
  TempDir dir;
  ReaderHarness h;
  // The name is upper-cased and given .CFG, and the file is exactly the record's 1189 bytes.
  ASSERT_TRUE(saveConfigAs(h.k.config, "mybbs"));
  const std::string saved = dir.read("MYBBS.CFG");
  ASSERT_EQ(saved.size(), 1189u);
  EXPECT_EQ(saved.substr(0, 12), std::string("unzip -o @p\0", 12));
  EXPECT_EQ(static_cast<unsigned char>(saved[1185]), 0x17);
  EXPECT_EQ(static_cast<unsigned char>(saved[1186]), 0x00);
  EXPECT_EQ(saved[1177], 8);
  EXPECT_EQ(saved[1168], 1);

  ConfigRecord loaded;
  // Loading finds the file without regard to case and yields an equal record. A missing file
  // returns false.
  ASSERT_TRUE(loadConfigFrom(loaded, "MyBbs"));
  EXPECT_EQ(loaded, h.k.config);
  EXPECT_FALSE(loadConfigFrom(loaded, "missing"));
}

TEST(ConfigFile, DefaultsLeaveVideoWritesAndLineDelayAlone) {
  ReaderHarness h;
  h.k.config.set(cfg::videoWrites, 1);
  h.k.config.set(cfg::lineDelay, 50);
  // applyDefaultConfig sets the other fields but keeps these two.
  applyDefaultConfig(h.k);
  EXPECT_EQ(h.k.config.get(cfg::videoWrites), 1);
  EXPECT_EQ(h.k.config.get(cfg::lineDelay), 50);
  EXPECT_EQ(h.k.config.get(cfg::writtenLine), "- Written @d-@m-@y at @h:@i");
  EXPECT_EQ(h.k.config.get(cfg::quoteChars), ">");
  EXPECT_EQ(h.k.config.get(cfg::promptType), 1);
}

TEST(ConfigFile, StartupNeedsAWholeRecord) {
  TempDir dir;
  ReaderHarness h;
  EXPECT_FALSE(loadStartupConfig(h.k));
  dir.write("kavrik.cfg", std::string(100, 'A'));  // found without regard to case
  // 100 bytes is too short. A file of at least a whole record loads, here 1200 zeros.
  EXPECT_FALSE(loadStartupConfig(h.k));
  dir.write("kavrik.cfg", std::string(1200, '\0'));
  EXPECT_TRUE(loadStartupConfig(h.k));
}

// A short file is no file at all: the defaults leave videoWrites and lineDelay alone, so
// they must not keep what the short file put there.
TEST(ConfigFile, ShortFileAtStartupLeavesNothingBehind) {
  TempDir dir;
  ReaderHarness h;
  h.k.config = ConfigRecord{};
  dir.write("KAVRIK.CFG", std::string(1188, '\x05'));
  // 1188 bytes, one short of a record, is refused, so the defaults that follow see the blank
  // record and none of the 5s.
  ASSERT_FALSE(loadStartupConfig(h.k));
  applyDefaultConfig(h.k);
  EXPECT_EQ(h.k.config.get(cfg::videoWrites), 0);
  EXPECT_EQ(h.k.config.get(cfg::lineDelay), 0);
  EXPECT_EQ(h.k.config.get(cfg::unpackZip), "unzip -o @p");
}

TEST(ConfigFile, ShortFileBeforeTheMainMenuReplacesOnlyTheStartAndSaysSo) {
  TempDir dir;
  ReaderHarness h;
  dir.write("KAVRIK.CFG", std::string(100, 'A'));
  h.console.type("x");
  // reloadConfig copies the 100 bytes over the start of the record: 61 fill unpackZip's area and
  // 39 begin unpackArj's, while yourName further on is kept. It then shows the message and takes
  // the typed key.
  reloadConfig(h.k);
  EXPECT_EQ(h.k.config.get(cfg::unpackZip), std::string(61, 'A'));
  EXPECT_EQ(h.k.config.get(cfg::unpackArj), std::string(39, 'A'));
  EXPECT_EQ(h.k.config.get(cfg::yourName), "My Name");
  EXPECT_NE(h.row(7).find("Unable to read KAVRIK.CFG. Please reconfigure."), std::string::npos);
  EXPECT_EQ(h.row(25).substr(0, 28), "Press any key to continue...");
  EXPECT_EQ(h.console.keysLeft(), 0u);
}

TEST(ConfigFile, PacketConfigReplacesTheRecordWhenPresent) {
  TempDir dir;
  ReaderHarness h;
  // With no MYBBS.CFG present, the record stays as it was.
  loadPacketConfig(h.k, "MYBBS");
  EXPECT_EQ(h.k.config.get(cfg::yourName), "My Name");

  ConfigRecord other = h.k.config;
  other.set(cfg::yourName, "Packet Person");
  ASSERT_TRUE(saveConfigAs(other, "MYBBS"));
  // Once the packet's file exists, it replaces the whole record.
  loadPacketConfig(h.k, "MYBBS");
  EXPECT_EQ(h.k.config.get(cfg::yourName), "Packet Person");
}

}  // namespace
}  // namespace kavrik::test

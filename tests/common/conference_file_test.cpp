/*
 * Tests the routines that read and change .CNF files, a BBS name line followed by pairs of
 * conference name and flag lines. readBbsName takes the first line; findConference and
 * ConferenceFileReader walk the pairs, the former comparing a folded prefix, optionally after a
 * conversion of each name; setMembership rewrites the first flag of matching entries through
 * KAVRIK.TMP beside the file. writeMembership and replaceConferenceFile are setMembership's two
 * halves: the first writes the temporary file, the second moves it over the conference file.
 */
#include "common/conference_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using common::ConferenceEntry;
using common::ConferenceFlag;
using common::FindResult;
using common::MembershipResult;
using kavrik::test::TempDir;

// As the creator writes it: CR LF line ends, none after the last flags.
const std::string kToolFile =
    "My BBS\r\n"
    "Prog\r\n"
    "-+----+\r\n"
    "Programming languages\r\n"
    "+--+-+-\r\n"
    "\x8Erlig talk\r\n"
    "+-+----";

// CR LF, LF and no line end at all each give the bare name.
TEST(ReadBbsName, TakesTheFirstLineWithoutItsLineEnd) {
  TempDir dir;
  dir.write("CRLF.CNF", kToolFile);
  dir.write("LF.CNF", "Other BBS\nX\n+------\n");
  dir.write("ONLY.CNF", "Alone");
  EXPECT_EQ(common::readBbsName(dir.file("CRLF.CNF"), "CRLF"), "My BBS");
  EXPECT_EQ(common::readBbsName(dir.file("LF.CNF"), "LF"), "Other BBS");
  EXPECT_EQ(common::readBbsName(dir.file("ONLY.CNF"), "ONLY"), "Alone");
}

TEST(ReadBbsName, KeepsAtMost39Characters) {
  TempDir dir;
  const std::string sixty = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX";
  ASSERT_EQ(sixty.size(), 60u);
  dir.write("LONG.CNF", sixty + "\r\nConf\r\n+------");
  // A 60-character name is cut to its first 39 characters.
  EXPECT_EQ(common::readBbsName(dir.file("LONG.CNF"), "LONG"), sixty.substr(0, 39));
}

// A missing file and an empty one both give the second argument back.
TEST(ReadBbsName, FallsBackOnThePadNameWithoutAFile) {
  TempDir dir;
  dir.write("EMPTY.CNF", "");
  EXPECT_EQ(common::readBbsName(dir.file("MYBBS.CNF"), "MYBBS"), "MYBBS");
  EXPECT_EQ(common::readBbsName(dir.file("EMPTY.CNF"), "EMPTY"), "EMPTY");
}

TEST(FindConference, FindsTheEntryOfAFileMadeByTheCreator) {
  TempDir dir;
  dir.write("ONE.CNF", "My BBS\r\nLocal chat\r\n+-+--+-");
  ConferenceEntry entry;
  // The lower-case prefix "local" finds "Local chat"; a '+' in a flag's position makes isSet true,
  // a '-' makes isClear true.
  ASSERT_EQ(common::findConference(dir.file("ONE.CNF"), "local", entry), FindResult::Found);
  EXPECT_EQ(entry.name, "Local chat");
  EXPECT_EQ(entry.flags, "+-+--+-");
  EXPECT_TRUE(entry.isSet(ConferenceFlag::Member));
  EXPECT_TRUE(entry.isClear(ConferenceFlag::Obligatory));
  EXPECT_TRUE(entry.isSet(ConferenceFlag::ReadOnly));
  EXPECT_TRUE(entry.isSet(ConferenceFlag::AliasAllowed));
  EXPECT_TRUE(entry.isClear(ConferenceFlag::NoReply));
}

// The file is searched in order, so "pro" stops at "Prog" before "Programming languages"; a wanted
// name longer than every entry's name never matches.
TEST(FindConference, TheFirstNameThatBeginsWithTheWantedNameWins) {
  TempDir dir;
  dir.write("TWO.CNF", kToolFile);
  struct Case {
    std::string wanted;
    FindResult result;
    std::string name;
  };
  const Case cases[] = {
      {"Prog", FindResult::Found, "Prog"},
      {"pro", FindResult::Found, "Prog"},
      {"PROGR", FindResult::Found, "Programming languages"},
      {"\x84RLIG", FindResult::Found, "\x8Erlig talk"},  // national letters fold too
      {"Progs", FindResult::NotFound, ""},
      {"Programming languages and more", FindResult::NotFound, ""},
  };
  for (const auto& c : cases) {
    ConferenceEntry entry;
    EXPECT_EQ(common::findConference(dir.file("TWO.CNF"), c.wanted, entry), c.result) << c.wanted;
    EXPECT_EQ(entry.name, c.name) << c.wanted;
  }
}

// Without the conversion "[rlig" does not match the wanted prefix; with it each name line is
// converted before the comparison, and entry.name holds the converted form.
TEST(FindConference, ConvertsEachNameLineBeforeComparing) {
  TempDir dir;
  dir.write("SF7.CNF", "BBS\r\nOther\r\n+------\r\n[rlig\r\n-------\r\n");
  const common::NameConversion sf7ToIbm = [](std::string& name) {
    for (char& c : name) {
      if (c == '[') c = '\x8E';
    }
  };
  ConferenceEntry entry;
  EXPECT_EQ(common::findConference(dir.file("SF7.CNF"), "\x84r", entry), FindResult::NotFound);
  ASSERT_EQ(common::findConference(dir.file("SF7.CNF"), "\x84r", entry, sf7ToIbm),
            FindResult::Found);
  EXPECT_EQ(entry.name, "\x8Erlig");
  EXPECT_EQ(entry.flags, "-------");
}

TEST(FindConference, TellsAMissingFileFromAMissingConference) {
  TempDir dir;
  ConferenceEntry entry;
  EXPECT_EQ(common::findConference(dir.file("NONE.CNF"), "x", entry), FindResult::FileNotOpened);
}

// Only two flags are present, so later positions are neither set nor clear; isSet and isClear are
// not simply each other's opposite.
TEST(FindConference, AShortFlagLineLeavesTheMissingFlagsUnset) {
  TempDir dir;
  dir.write("SHORT.CNF", "BBS\nConf\n+-\nDangling name");
  ConferenceEntry entry;
  ASSERT_EQ(common::findConference(dir.file("SHORT.CNF"), "conf", entry), FindResult::Found);
  EXPECT_TRUE(entry.isClear(ConferenceFlag::Obligatory));
  EXPECT_FALSE(entry.isSet(ConferenceFlag::ReadOnly));
  EXPECT_FALSE(entry.isClear(ConferenceFlag::ReadOnly));
  // A name line without flags after it is no entry.
  EXPECT_EQ(common::findConference(dir.file("SHORT.CNF"), "dangling", entry), FindResult::NotFound);
  // Nor does an entry that was never found set or clear anything.
  const ConferenceEntry none;
  EXPECT_FALSE(none.isSet(ConferenceFlag::Member));
  EXPECT_FALSE(none.isClear(ConferenceFlag::Member));
}

// The BBS name line is skipped whatever its length, and only the name and flag pairs come back.
TEST(ConferenceFileReader, ListsTheNamesInFileOrder) {
  TempDir dir;
  // A BBS name of 79 characters fills its line: the entries after it must not shift.
  const std::string longName(79, 'B');
  dir.write("LIST.CNF", longName + "\r\n" + kToolFile.substr(kToolFile.find("Prog")));
  common::ConferenceFileReader reader(dir.file("LIST.CNF"));
  ASSERT_TRUE(reader.isOpen());
  std::vector<std::string> names, flags;
  ConferenceEntry entry;
  while (reader.next(entry)) {
    names.push_back(entry.name);
    flags.push_back(entry.flags);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Prog", "Programming languages", "\x8Erlig talk"}));
  EXPECT_EQ(flags, (std::vector<std::string>{"-+----+", "+--+-+-", "+-+----"}));
}

// The rest of the 100-character line is thrown away rather than read as the next line, so
// "+------" still pairs with the long name and "Next" with its own flags.
TEST(ConferenceFileReader, ALongLineKeepsItsFirst79CharactersAndThePairsInStep) {
  TempDir dir;
  const std::string longName(100, 'n');
  dir.write("LONG.CNF", "BBS\r\n" + longName + "\r\n+------\r\nNext\r\n-------\r\n");
  common::ConferenceFileReader reader(dir.file("LONG.CNF"));
  ConferenceEntry entry;
  ASSERT_TRUE(reader.next(entry));
  EXPECT_EQ(entry.name, longName.substr(0, 79));
  EXPECT_EQ(entry.flags, "+------");
  ASSERT_TRUE(reader.next(entry));
  EXPECT_EQ(entry.name, "Next");
  EXPECT_FALSE(reader.next(entry));
}

// Both names that begin with "prog" under folding change, "Other" does not, and every line end,
// including the missing one at the end, survives.
TEST(SetMembership, ChangesTheFirstFlagOfEveryMatchingEntryAndNothingElse) {
  TempDir dir;
  // Mixed line ends and a last line without one: all of it must survive byte for byte.
  const std::string before =
      "My BBS\r\n"
      "Prog\n"
      "-------\r\n"
      "Other\r\n"
      "-+-+-+-\r\n"
      "Programming languages\r\n"
      "-------";
  dir.write("PAD.CNF", before);
  ASSERT_EQ(common::setMembership(dir.file("PAD.CNF"), "prog", true), MembershipResult::Updated);
  EXPECT_EQ(dir.read("PAD.CNF"),
            "My BBS\r\n"
            "Prog\n"
            "+------\r\n"
            "Other\r\n"
            "-+-+-+-\r\n"
            "Programming languages\r\n"
            "+------");
  // After a successful update the temporary file is gone.
  EXPECT_FALSE(dir.exists("KAVRIK.TMP"));

  // Clearing with the upper-case "PROG" brings back the exact original bytes.
  ASSERT_EQ(common::setMembership(dir.file("PAD.CNF"), "PROG", false), MembershipResult::Updated);
  EXPECT_EQ(dir.read("PAD.CNF"), before);
}

// No matching entry still reports Updated, and the file stays byte for byte the same.
TEST(SetMembership, ANameNoEntryCarriesLeavesTheFileAsItWas) {
  TempDir dir;
  dir.write("PAD.CNF", kToolFile);
  ASSERT_EQ(common::setMembership(dir.file("PAD.CNF"), "Nowhere", true), MembershipResult::Updated);
  EXPECT_EQ(dir.read("PAD.CNF"), kToolFile);
  EXPECT_FALSE(dir.exists("KAVRIK.TMP"));
}

// KAVRIK.TMP is a symlink to another file beforehand: the linked file keeps its content and the
// conference file ends as a plain file, so the link is replaced, not opened and written through.
TEST(SetMembership, ALeftOverOrPlantedTempFileIsReplacedNotWrittenThrough) {
  TempDir dir;
  dir.write("PAD.CNF", kToolFile);
  dir.write("elsewhere", "precious");
  std::filesystem::create_symlink(dir.file("elsewhere"), dir.file("KAVRIK.TMP"));
  ASSERT_EQ(common::setMembership(dir.file("PAD.CNF"), "Nowhere", true), MembershipResult::Updated);
  EXPECT_EQ(dir.read("elsewhere"), "precious");
  EXPECT_EQ(dir.read("PAD.CNF"), kToolFile);
  EXPECT_FALSE(std::filesystem::is_symlink(dir.file("PAD.CNF")));
}

// An empty flag line becomes just "+", keeping its CR LF, and the Ctrl-Z byte after the last line
// is copied too.
TEST(SetMembership, AnEmptyFlagLineGainsTheFlagAndKeepsItsLineEnd) {
  TempDir dir;
  dir.write("PAD.CNF", "BBS\r\nConf\r\n\r\nNext\r\n-------\x1A");
  ASSERT_EQ(common::setMembership(dir.file("PAD.CNF"), "conf", true), MembershipResult::Updated);
  EXPECT_EQ(dir.read("PAD.CNF"), "BBS\r\nConf\r\n+\r\nNext\r\n-------\x1A");
}

// A missing conference file creates neither the temporary file nor the conference file.
TEST(SetMembership, AMissingFileIsReportedAndNoTemporaryFileStays) {
  TempDir dir;
  EXPECT_EQ(common::setMembership(dir.file("NONE.CNF"), "x", true),
            MembershipResult::FileNotOpened);
  EXPECT_FALSE(dir.exists("KAVRIK.TMP"));
  EXPECT_FALSE(dir.exists("NONE.CNF"));
}

// After writeMembership only KAVRIK.TMP holds the change; replaceConferenceFile moves it into
// place, turning "-+----+" into "++----+".
TEST(SetMembership, TheTwoHalvesLeaveTheOldFileInPlaceUntilTheReplace) {
  TempDir dir;
  dir.write("PAD.CNF", kToolFile);
  ASSERT_EQ(common::writeMembership(dir.file("PAD.CNF"), "prog", true), MembershipResult::Updated);
  EXPECT_EQ(dir.read("PAD.CNF"), kToolFile);
  ASSERT_TRUE(dir.exists("KAVRIK.TMP"));
  ASSERT_TRUE(common::replaceConferenceFile(dir.file("PAD.CNF")));
  EXPECT_FALSE(dir.exists("KAVRIK.TMP"));
  ConferenceEntry entry;
  ASSERT_EQ(common::findConference(dir.file("PAD.CNF"), "Prog", entry), FindResult::Found);
  EXPECT_EQ(entry.flags, "++----+");
}

// The temporary path is the conference file's directory plus KAVRIK.TMP; a bare file name gives a
// bare temporary name.
TEST(MembershipTempPath, LiesBesideTheConferenceFile) {
  EXPECT_EQ(common::membershipTempPath("/home/u/bbs/PAD.CNF"), "/home/u/bbs/KAVRIK.TMP");
  EXPECT_EQ(common::membershipTempPath("PAD.CNF"), "KAVRIK.TMP");
}

}  // namespace

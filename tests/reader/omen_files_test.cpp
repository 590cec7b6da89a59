/*
 * Checks the OMEN helpers: file names built from a two-character suffix, the delete lists for old
 * and ended sessions, recognising header lines, parsing conference-name lines, and reading the
 * board name and per-conference rights from a SYSTEM file.
 */
#include <gtest/gtest.h>

#include <string>

#include "reader/pad/omen_files.h"
#include "tests/support/temp_dir.h"

namespace kavrik::test {
namespace {

TEST(OmenFiles, NamesAndWhatEachQuestionDeletes) {
  const OmenFileNames names = omenFileNames("12");
  EXPECT_EQ(names.messages, "NEWMSG12.TXT");
  EXPECT_EQ(names.conferenceNames, "BNAMES12.BBS");
  EXPECT_EQ(names.rights, "SYSTEM12.BBS");
  EXPECT_EQ(names.omenIndex, "OMEN12.IDX");

  using Files = std::vector<std::string>;
  // The flag adds BNAMES and SYSTEM to the old-session list; an ended session adds the NEWMSG
  // index and drops the OMEN index.
  EXPECT_EQ(omenFilesOfOldSession("12", true),
            (Files{"NEWMSG12.TXT", "NFILE12.BBS", "BULLET12.BBS", "BNAMES12.BBS", "SYSTEM12.BBS",
                   "INFO12.BBS", "OMEN12.IDX"}));
  EXPECT_EQ(omenFilesOfOldSession("12", false),
            (Files{"NEWMSG12.TXT", "NFILE12.BBS", "BULLET12.BBS", "INFO12.BBS", "OMEN12.IDX"}));
  EXPECT_EQ(omenFilesOfEndedSession("12", false),
            (Files{"NEWMSG12.TXT", "NEWMSG12.NDX", "NFILE12.BBS", "BULLET12.BBS", "INFO12.BBS"}));
}

TEST(OmenFiles, HeaderLinesHoldAll3Marks) {
  // A header line needs the leading control byte, the # after it and a colon after the number;
  // removing any one of the three fails.
  EXPECT_TRUE(isOmenHeaderLine("\x01#12  3:Chat"));
  EXPECT_FALSE(isOmenHeaderLine("#12  3:Chat"));
  EXPECT_FALSE(isOmenHeaderLine("\x01 12  3:Chat"));
  EXPECT_FALSE(isOmenHeaderLine("\x01#12  3 Chat"));
}

TEST(ConferenceNames, NumberColonOptionalBlankName) {
  struct Case {
    std::string line;
    bool found;
    std::string number, name;
    std::int16_t value;
  };
  // The colon must fall within the first 80 characters: 81 digits fail, 80 pass. One blank after
  // the colon is dropped, a second kept, and line endings are stripped. Numbers wrap to 16 bits,
  // so 65547 gives 65547 minus 65536, which is 11; number() is only checked on short digit runs.
  const Case cases[] = {
      {"12: Local Chat\r\n", true, "12", "Local Chat", 12},
      {"12:Local Chat\n", true, "12", "Local Chat", 12},
      {"12:  Two blanks", true, "12", " Two blanks", 12},
      {"7:", true, "7", "", 7},
      {"no colon here", false, "", "", 0},
      {std::string(81, '1') + ":late", false, "", "", 0},
      {std::string(80, '1') + ":in time", true, std::string(80, '1'), "in time", 0},
      {"65547:wraps", true, "65547", "wraps", 11},
  };
  for (const Case& c : cases) {
    const std::optional<ConferenceNameLine> line = parseConferenceNameLine(c.line);
    ASSERT_EQ(line.has_value(), c.found) << c.line;
    if (!line) continue;
    EXPECT_EQ(line->numberText, c.number) << c.line;
    EXPECT_EQ(line->name, c.name) << c.line;
    if (c.number.size() < 10) {
      EXPECT_EQ(line->number(), c.value) << c.line;
    }
  }
  // Readers with a narrower window for the colon.
  EXPECT_FALSE(parseConferenceNameLine(std::string(31, '1') + ":x", 31));
  EXPECT_TRUE(parseConferenceNameLine(std::string(30, '1') + ":x", 31));
}

TEST(OmenSystemFile, NameAndRights) {
  // The first byte is the name length and the name follows; the result is cut to the smaller of
  // that length and the second argument, so 7 gives Demo BB and 4 gives Demo, and a length of 200
  // is held to the 40 bytes after the length byte.
  std::string head(41, '\0');
  head[0] = 7;
  head.replace(1, 10, "Demo BBSxx");
  EXPECT_EQ(omenBbsName(head, 38), "Demo BB");
  EXPECT_EQ(omenBbsName(head, 4), "Demo");
  head[0] = static_cast<char>(200);  // a length past the name area stays inside it
  EXPECT_EQ(omenBbsName(head, 200).size(), 40u);
  EXPECT_EQ(omenBbsName("\x05"
                        "ab",
                        38),
            "ab");
  EXPECT_EQ(omenBbsName("", 38), "");

  TempDir dir;
  std::string file = head;
  auto record = [](int number, int rights) {
    std::string r(20, '\0');
    r[0] = static_cast<char>(number);
    r[1] = static_cast<char>(rights);
    return r;
  };
  // Twenty-byte records follow the 41-byte head; the 10-byte tail is too short to be a record, so
  // number 9 is not found, and the lookup matches the file name regardless of case.
  file += record(3, 0xFE) + record(5, 0x01) + record(5, 0x00) + std::string(10, '\x09');
  dir.write("SYSTEM12.BBS", file);

  OmenRightsResult r = findOmenRights("system12.bbs", 3);
  EXPECT_EQ(r.lookup, RightsLookup::Found);
  EXPECT_FALSE(r.rights.mayWrite);
  r = findOmenRights("SYSTEM12.BBS", 5);  // the first record decides
  EXPECT_EQ(r.lookup, RightsLookup::Found);
  EXPECT_TRUE(r.rights.mayWrite);
  EXPECT_EQ(findOmenRights("SYSTEM12.BBS", 9).lookup, RightsLookup::NotFound);  // short tail
  EXPECT_EQ(findOmenRights("SYSTEM99.BBS", 3).lookup, RightsLookup::NoFile);
}

}  // namespace
}  // namespace kavrik::test

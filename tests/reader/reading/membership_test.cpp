// "join" and "resign" of a conference that the pad does not carry: the conference file and
// the reply index after the question.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/reader/reading/read_mode_support.h"

namespace kavrik::test {
namespace {

// Conference file: a first line, then pairs of a name line and a flag line. Join sets the first
// flag character to '+' and resign clears it. General's second flag is '+', and it is the entry
// the resign cases expect to refuse.
constexpr std::string_view kConferenceFile =
    "Demo BBS\r\n"
    "General\r\n++-----\r\n"
    "Sports\r\n+------\r\n"
    "Art\r\n-------\r\n"
    "Art Gallery\r\n-+-+-+-\r\n";

// Expected reply-index record for one join or resign. For example, record("** JOIN", "Art") is "**
// JOIN\r\nArt\r\nDO\r\nNOT\r\nDELETE\r\n**\r\n".
std::string record(std::string_view marker, std::string_view name) {
  return std::string(marker) + "\r\n" + std::string(name) + "\r\nDO\r\nNOT\r\nDELETE\r\n**\r\n";
}

// Each harness writes a fresh conference file. index() yields "" when no index file exists, so a
// case that writes no record can be checked like one that does.
struct MembershipHarness : ReadModeHarness {
  MembershipHarness() { dir.write("PADNAME.CNF", kConferenceFile); }
  std::string cnf() const { return dir.read("PADNAME.CNF"); }
  std::string index() const { return dir.exists("PADNAME.IDR") ? dir.read("PADNAME.IDR") : ""; }
};

// "art" matches both "Art" and "Art Gallery", and each gets only its first flag changed. Only one
// record is appended, named for "Art". No KAVRIK.TMP may be left behind.
TEST(Membership, JoinSetsOnlyTheMemberFlagOfEveryMatchingEntryAndAppendsOneRecord) {
  MembershipHarness h;
  EXPECT_EQ(h.run("join art\ry"), std::nullopt);
  EXPECT_TRUE(h.shows("Joining Art."));
  EXPECT_EQ(h.cnf(),
            "Demo BBS\r\nGeneral\r\n++-----\r\nSports\r\n+------\r\nArt\r\n+------\r\n"
            "Art Gallery\r\n++-+-+-\r\n");
  EXPECT_EQ(h.index(), record("** JOIN", "Art"));
  EXPECT_FALSE(h.dir.exists("KAVRIK.TMP"));
}

TEST(Membership, ResignAsksAccordingToTheEntry) {
  struct Case {
    std::string_view keys, question;
    bool resigned;
    std::string_view flagsAfter;
  };
  // "sp" typed at the separate name prompt still finds Sports. Art, whose member flag is '-', gets
  // the other question and still writes a record. For "gen" and an unknown name, no record is
  // written and the file is left as it was.
  const Case cases[] = {
      {"resign sports\ry", "Are you sure you want to resign (y/N)? y", true, "Sports\r\n-------"},
      {"resign sports\rn", "Are you sure you want to resign (y/N)? n", false, "Sports\r\n+------"},
      {"resign\rsp\ry", "Are you sure you want to resign (y/N)? y", true, "Sports\r\n-------"},
      {"resign art\ry", "to write resign command to the script and update your .CNF file (y/N)? y",
       true, "Art\r\n-------"},
      {"resign gen\r", "You cannot resign.", false, "General\r\n++-----"},
      {"resign nowhere\r", "Invalid conference selection.", false, "General\r\n++-----"},
  };
  for (const Case& c : cases) {
    MembershipHarness h;
    EXPECT_EQ(h.run(c.keys), std::nullopt) << c.keys;
    EXPECT_TRUE(h.shows(c.question)) << c.keys << "\n" << h.console.screen().dump();
    // This is a substring search, because only the one entry's flag line is of interest.
    EXPECT_NE(h.cnf().find(c.flagsAfter), std::string::npos) << c.keys;
    EXPECT_EQ(h.index().find("** RESIGN") != std::string::npos, c.resigned) << c.keys;
  }
}

TEST(Membership, TheFullNameIsShownOverTheTypedOne) {
  MembershipHarness h;
  EXPECT_EQ(h.run("resign\rsp\rn"), std::nullopt);
  EXPECT_TRUE(h.shows("Enter conference name, <Enter=none>: Sports")) << h.console.screen().dump();
}

// Resign clears the flag that join set, and the index keeps both records in the order they were
// made.
TEST(Membership, JoinThenResignLeavesBothRecordsInOrder) {
  MembershipHarness h;
  EXPECT_EQ(h.run("join art\ryresign art\ry"), std::nullopt);
  EXPECT_EQ(h.index(), record("** JOIN", "Art") + record("** RESIGN", "Art"));
  EXPECT_NE(h.cnf().find("Art\r\n-------"), std::string::npos);
}

TEST(Membership, AnIndexThatCannotBeWrittenStillUpdatesTheConferenceFile) {
  MembershipHarness h;
  // A directory under the index's name makes opening it for writing fail.
  std::filesystem::create_directory(h.dir.path() / "PADNAME.IDR");
  EXPECT_EQ(h.run("join art\ry"), std::nullopt);
  EXPECT_TRUE(h.shows("Could not open PADNAME.IDR for writing."));
  EXPECT_TRUE(h.shows(".CNF file is updated but script is not."));
  EXPECT_NE(h.cnf().find("Art\r\n+------"), std::string::npos);
}

}  // namespace
}  // namespace kavrik::test

// The questions about replies that an earlier session never sent, asked by the step itself
// with the session prepared as packet intake leaves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "reader/session/packet_intake.h"
#include "tests/reader/session/session_scenario.h"

namespace kavrik::test {
namespace {

enum class System { Grab, Omen, Qwk };

struct OldRepliesTest : SessionScenario {
  // Sets the fields packet intake would have set. OMEN gets identifier "12" and pad base NEWMSG12,
  // the other systems MYBBS, and only QWK names its pad file MYBBS.QWP.
  void prepare(System system) {
    SessionState& s = h.k.session;
    s.isOmen = system == System::Omen;
    s.isQwk = system == System::Qwk;
    s.omenId = s.isOmen ? "12" : "";
    s.padBase = s.isOmen ? "NEWMSG12" : "MYBBS";
    s.padFile = s.isQwk ? "MYBBS.QWP" : "MYBBS";
    s.omenPadFile = s.isOmen ? "NEWMSG12.TXT" : "";
  }
};

TEST_F(OldRepliesTest, EveryQuestionAndWhatItsAnswersLeaveOnDisk) {
  // Each case writes its files, types its keys and expects checkOldReplies to return goesOn, the
  // box to be on screen and exactly the gone files to be deleted. In GRAB, Enter deletes in the
  // one-sided boxes but keeps everything when both index and files exist; 1 deletes, and 2 or
  // Escape aborts. In OMEN and QWK, 1 analyses, 2 deletes and 3 aborts. A failed analysis shows an
  // error that a blank dismisses, then asks 1 delete, 2 continue, 3 abort.
  const struct {
    const char* what;
    System system;
    bool newSession;
    std::vector<std::string> present;
    const char* keys;  // Enter takes the item highlighted first
    bool goesOn;
    const char* box;  // the last question's box; empty when nothing was asked
    std::vector<std::string> gone;
  } cases[] = {
      // GRAB: the reply index and the reply files (PADBASE.N, N all digits).
      {"grab files only",
       System::Grab,
       true,
       {"UP/MYBBS.3", "UP/MYBBS.IDX", "UP/MYBBSX.1"},
       "\r",
       true,
       "Reply files without reply index file exist",
       {"UP/MYBBS.3"}},
      {"grab index only",
       System::Grab,
       true,
       {"MYBBS.IDR"},
       "\r",
       true,
       "Reply index without reply files exist",
       {"MYBBS.IDR"}},
      {"grab both, Enter continues",
       System::Grab,
       true,
       {"MYBBS.IDR", "UP/MYBBS.3", "UP/MYBBS.12"},
       "\r",
       true,
       "Reply index and reply files exist",
       {}},
      {"grab both, delete",
       System::Grab,
       true,
       {"MYBBS.IDR", "UP/MYBBS.3", "UP/MYBBS.12"},
       "1",
       true,
       "Reply index and reply files exist",
       {"MYBBS.IDR", "UP/MYBBS.3", "UP/MYBBS.12"}},
      {"grab abort",
       System::Grab,
       true,
       {"MYBBS.IDR"},
       "2",
       false,
       "Reply index without reply files exist",
       {}},
      {"grab escape",
       System::Grab,
       true,
       {"UP/MYBBS.3"},
       "\x1B",
       false,
       "Reply files without reply index file exist",
       {}},
      {"grab nothing left", System::Grab, true, {"UP/OTHER.1"}, "", true, "", {}},
      {"grab continued, both", System::Grab, false, {"MYBBS.IDR", "UP/MYBBS.1"}, "", true, "", {}},
      {"grab continued, files only",
       System::Grab,
       false,
       {"UP/MYBBS.1"},
       "\r",
       true,
       "Reply files without reply index file exist",
       {"UP/MYBBS.1"}},

      // OMEN: return packets RETURNxy.* in the upload directory.
      {"omen delete",
       System::Omen,
       true,
       {"UP/RETURN12.ZIP", "UP/return12.arj", "UP/RETURN13.ZIP", "NEWMSG12.IDR"},
       "2",
       true,
       "Old return packet exist",
       {"UP/RETURN12.ZIP", "UP/return12.arj", "NEWMSG12.IDR"}},
      {"omen abort",
       System::Omen,
       true,
       {"UP/RETURN12.ZIP", "NEWMSG12.IDR"},
       "3",
       false,
       "Old return packet exist",
       {}},
      {"omen escape",
       System::Omen,
       true,
       {"UP/RETURN12.ZIP"},
       "\x1B",
       false,
       "Old return packet exist",
       {}},
      {"omen analysis fails, delete",
       System::Omen,
       true,
       {"UP/RETURN12.ZIP", "UP/RETURN12.ARJ", "NEWMSG12.IDR"},
       "1 1",
       true,
       "Return packet analysis failed",
       {"UP/RETURN12.ZIP", "UP/RETURN12.ARJ", "NEWMSG12.IDR"}},
      {"omen analysis fails, continue",
       System::Omen,
       true,
       {"UP/RETURN12.ZIP", "NEWMSG12.IDR"},
       "1 2",
       true,
       "Return packet analysis failed",
       {}},
      {"omen analysis fails, abort",
       System::Omen,
       true,
       {"UP/RETURN12.ZIP"},
       "1 3",
       false,
       "Return packet analysis failed",
       {}},
      {"omen continued: analysed at once; delete keeps the index",
       System::Omen,
       false,
       {"UP/RETURN12.ZIP", "NEWMSG12.IDR"},
       " 1",
       true,
       "Return packet analysis failed",
       {"UP/RETURN12.ZIP"}},
      {"omen other identifier",
       System::Omen,
       true,
       {"UP/RETURN1.ZIP", "UP/RETURN123.ZIP"},
       "",
       true,
       "",
       {}},

      // QWK: the reply packet PADBASE.REP.
      {"qwk delete",
       System::Qwk,
       true,
       {"UP/MYBBS.REP", "MYBBS.IDR", "UP/OTHER.REP"},
       "2",
       true,
       "Old replypacket exist",
       {"UP/MYBBS.REP", "MYBBS.IDR"}},
      {"qwk analysis fails, delete",
       System::Qwk,
       true,
       {"UP/MYBBS.REP", "MYBBS.IDR"},
       "1 1",
       true,
       "Replypacket analysis failed",
       {"UP/MYBBS.REP", "MYBBS.IDR"}},
      {"qwk abort", System::Qwk, true, {"UP/MYBBS.REP"}, "3", false, "Old replypacket exist", {}},
      {"qwk continued: delete keeps the index",
       System::Qwk,
       false,
       {"UP/MYBBS.REP", "MYBBS.IDR"},
       " 1",
       true,
       "Replypacket analysis failed",
       {"UP/MYBBS.REP"}},
      {"qwk continued, abort",
       System::Qwk,
       false,
       {"UP/MYBBS.REP"},
       " 3",
       false,
       "Replypacket analysis failed",
       {}},
  };
  // Files outside a system's pattern are never asked about: UP/MYBBS.IDX, UP/MYBBSX.1 and
  // UP/OTHER.1 for GRAB, RETURN13, RETURN1 and RETURN123 for OMEN, and OTHER.REP for QWK.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the window lets onScreen see only the box this case draws.
    h.k.screen().clearWindow();
    prepare(c.system);
    for (const std::string& name : c.present) dir.write(name, "old");
    h.console.type(c.keys);

    // A continued session asks nothing when GRAB index and files both exist, and analyses OMEN and
    // QWK packets at once. Deleting after such an analysis keeps the index.
    EXPECT_EQ(checkOldReplies(h.k, c.newSession), c.goesOn);
    // Every typed key must be used up, so no case stops early or reads keys the table does not
    // list.
    EXPECT_EQ(h.console.keysLeft(), 0u);
    if (*c.box) {
      EXPECT_TRUE(onScreen(c.box));
    } else {
      EXPECT_FALSE(onScreen("What to do?"));
    }
    for (const std::string& name : c.present) {
      const bool gone = std::find(c.gone.begin(), c.gone.end(), name) != c.gone.end();
      EXPECT_EQ(dir.exists(name), !gone) << name;
      // Removing each file keeps it from showing up in later cases.
      platform::removeFile(name);
    }
  }
}

// "?" and "*" are ordinary characters of a file name on this host, so an identifier may
// hold them; they must not reach the return packets of other identifiers.
TEST_F(OldRepliesTest, AnIdentifierWithWildcardCharactersNamesOnlyItsOwnPacket) {
  prepare(System::Omen);
  h.k.session.omenId = "1?";
  h.k.session.padBase = "NEWMSG1?";
  const std::vector<std::string> others = {"UP/RETURN12.ARJ", "UP/RETURN1.ZIP", "UP/RETURN.ZIP"};
  for (const std::string& name : others) dir.write(name, "other");
  // With no packet of its own present nothing is asked, although these names would match if "?"
  // acted as a wildcard.
  EXPECT_TRUE(checkOldReplies(h.k, true));
  EXPECT_FALSE(onScreen("What to do?"));

  dir.write("UP/RETURN1?.ZIP", "own");
  h.console.type("2");
  // "2" deletes only the packet whose name holds the identifier character for character.
  EXPECT_TRUE(checkOldReplies(h.k, true));
  EXPECT_FALSE(dir.exists("UP/RETURN1?.ZIP"));
  for (const std::string& name : others) EXPECT_TRUE(dir.exists(name)) << name;
}

TEST_F(OldRepliesTest, TheQuestionsAsTheUserSeesThem) {
  prepare(System::Grab);
  dir.write("UP/MYBBS.3", "reply");
  // With no keys typed, the box waits for input and the script running dry ends the call, leaving
  // the box on screen to inspect.
  EXPECT_THROW(checkOldReplies(h.k, true), ScriptRanDry);
  EXPECT_EQ(h.row(7).substr(16, 47), "\xBA Reply files without reply index file exist  \xBA");
  EXPECT_EQ(h.row(11).substr(28, 23), "\xBA 1. Delete           \xBA") << h.row(11);
  // Item 1 is highlighted: blue on light grey.
  const int itemRow = 11;
  EXPECT_NE(h.row(itemRow).find("1. Delete"), std::string::npos);
  EXPECT_EQ(h.attributeAt(31, itemRow), 0x71);
  // The item below the highlight carries a different attribute.
  EXPECT_EQ(h.attributeAt(31, itemRow + 1), 0x1F);
  // The bottom row shows the help text of the highlighted item.
  EXPECT_EQ(h.row(25).substr(0, 29), "Delete old files and continue");
}

TEST_F(OldRepliesTest, AContinuedOmenSessionIsAnalysedWithoutAQuestion) {
  dir.write("NEWMSG12.TXT", "pad");
  dir.write("UP/RETURN12.ARJ", "old");
  // The ARJ file holds only text, so unpacking fails and its error is shown.
  runUntilWaiting("2NEWMSG12.TXT\r");
  EXPECT_TRUE(onScreen("Could not unpack RETURN12.ARJ"));
  // One more key dismisses that error. The failure box follows, not the question a new session
  // gets.
  runUntilWaiting("2NEWMSG12.TXT\r ");
  EXPECT_TRUE(onScreen("Return packet analysis failed"));
  EXPECT_FALSE(onScreen("Old return packet exist"));
  EXPECT_TRUE(run("2NEWMSG12.TXT\r 34"));
  // The run ends with the return packet still in place.
  EXPECT_TRUE(dir.exists("UP/RETURN12.ARJ"));
}

}  // namespace
}  // namespace kavrik::test

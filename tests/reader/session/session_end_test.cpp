// The end of a session: pointers saved, then the delete questions with the answer offered
// first by whether everything was read, and exactly the files of the session deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "reader/pad/read_flags.h"
#include "reader/session/session_end.h"
#include "tests/reader/session/session_scenario.h"

namespace kavrik::test {
namespace {

enum class System { Grab, Omen, Qwk };

const std::vector<std::string> kGrabFiles = {"MYBBS", "MYBBS.IDX", "MYBBS.NDX"};
const std::vector<std::string> kQwkFiles = {
    "MYBBS.QWP",   "MYBBS.IDX",    "MYBBS.NDX",    "MYBBS.CTL",    "MYBBS.QWE",
    "CONTROL.DAT", "MESSAGES.DAT", "NEWFILES.DAT", "PERSONAL.NDX", "DOOR.ID",
    "SESSION.TXT", "GOODBYE.ANS",  "WELCOME.ANS"};
const std::vector<std::string> kOmenFiles = {"NEWMSG12.TXT", "NEWMSG12.IDX", "NEWMSG12.NDX",
                                             "NFILE12.BBS",  "BULLET12.BBS", "INFO12.BBS"};
const std::vector<std::string> kOmenNames = {"BNAMES12.BBS", "SYSTEM12.BBS"};
// Never deleted at the end of a session. The reply index stays too (see the tests of the
// return packets below); without one no return packet is built here.
const std::vector<std::string> kAlwaysKept = {"MYBBS.CFG", "UP/MYBBS.1", "001.NDX"};

struct SessionEndTest : SessionScenario {
  SessionEndTest() {
    // GaLink scripts are not compiled: a GRAB session ends without a key for the compiler.
    config.set(cfg::terminalProgram, 2);
    applyConfig();
    dir.write("GLINK.CFS", "** MAINROUTINE\r\n** MAINEND\r\n");
  }

  // The session as read mode leaves it, with every file of every system on disk.
  void prepare(System system, bool newSession, bool allRead) {
    SessionState& s = h.k.session;
    s = SessionState{};
    s.messageOffsets.assign(16, 0);  // room for the messages a test names
    s.isOmen = system == System::Omen;
    s.isQwk = system == System::Qwk;
    s.omenId = s.isOmen ? "12" : "";
    s.padBase = s.isOmen ? "NEWMSG12" : "MYBBS";
    s.padFile = s.isQwk ? "MYBBS.QWP" : "MYBBS";
    s.omenPadFile = s.isOmen ? "NEWMSG12.TXT" : "";
    s.allRead = allRead;
    s.packetPath = newSession ? "DL/MYBBS.ZIP" : "";
    for (const auto* list : {&kGrabFiles, &kQwkFiles, &kOmenFiles, &kOmenNames, &kAlwaysKept}) {
      for (const std::string& name : *list) dir.write(name, "file");
    }
    dir.write("DL/MYBBS.ZIP", "packet");
  }
};

TEST_F(SessionEndTest, TheQuestionsAndExactlyTheFilesTheyDelete) {
  const struct {
    const char* what;
    System system;
    bool newSession;
    bool allRead;
    bool deleteOmenNames;
    const char* keys;
    std::vector<std::string> gone;
    bool packetGone;
  } cases[] = {
      {"grab, all read: Enter is Yes", System::Grab, true, true, true, "\r\r", kGrabFiles, true},
      {"grab, some unread: Enter is No", System::Grab, true, false, true, "\r\r", {}, false},
      {"grab, continued: one question", System::Grab, false, true, true, "\r", kGrabFiles, false},
      {"grab, escape keeps", System::Grab, true, true, true, "\x1B\x1B", {}, false},
      {"grab, pad kept, packet deleted", System::Grab, true, false, true, "21", {}, true},
      {"qwk, kept: the screens go all the same",
       System::Qwk,
       true,
       true,
       true,
       "22",
       {"GOODBYE.ANS", "WELCOME.ANS"},
       false},
      {"qwk, yes", System::Qwk, false, false, true, "1", kQwkFiles, false},
      {"omen, yes, names kept", System::Omen, true, true, false, "12", kOmenFiles, false},
      {"omen, yes, names too",
       System::Omen,
       false,
       true,
       true,
       "1",
       {"NEWMSG12.TXT", "NEWMSG12.IDX", "NEWMSG12.NDX", "NFILE12.BBS", "BULLET12.BBS",
        "BNAMES12.BBS", "SYSTEM12.BBS", "INFO12.BBS"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    config.set(cfg::deleteOmenNames, c.deleteOmenNames ? 1 : 0);
    applyConfig();
    prepare(c.system, c.newSession, c.allRead);
    h.console.type(c.keys);
    endSession(h.k);
    EXPECT_EQ(h.console.keysLeft(), 0u);

    for (const auto* list : {&kGrabFiles, &kQwkFiles, &kOmenFiles, &kOmenNames, &kAlwaysKept}) {
      for (const std::string& name : *list) {
        const bool gone = std::find(c.gone.begin(), c.gone.end(), name) != c.gone.end();
        EXPECT_EQ(dir.exists(name), !gone) << name;
      }
    }
    EXPECT_EQ(dir.exists("DL/MYBBS.ZIP"), !c.packetGone);
  }
}

TEST_F(SessionEndTest, ABigPadReadToTheEndSuggestsDeleting) {
  // No index leaves messages out, however many the pad holds.
  prepare(System::Grab, true, true);
  h.k.session.messageCount = 10001;
  h.k.session.messageOffsets.assign(10001, 0);
  h.console.type("\r\r");
  endSession(h.k);
  EXPECT_EQ(h.console.keysLeft(), 0u);
  EXPECT_FALSE(dir.exists("MYBBS"));
  EXPECT_FALSE(dir.exists("DL/MYBBS.ZIP"));
}

TEST_F(SessionEndTest, TheReadFlagsAreSavedBeforeTheQuestions) {
  prepare(System::Grab, false, false);
  dir.write("MYBBS", "Message #1 from A to B\r\n");
  h.k.session.messageCount = 1;
  setReadFlag(h.k.session.readFlags, 0, true);
  h.console.type("2");
  endSession(h.k);
  // The stamp line, then the one message: read, at offset 0.
  const std::string index = dir.read("MYBBS.IDX");
  EXPECT_EQ(index.substr(index.find('\n')), "\n10\n");
}

TEST_F(SessionEndTest, TheQuestionsAsTheUserSeesThem) {
  prepare(System::Grab, true, true);
  EXPECT_THROW(endSession(h.k), ScriptRanDry);
  EXPECT_TRUE(onScreen("\xBA Delete MYBBS? \xBA"));
  EXPECT_TRUE(onScreen("\xBA  1.  Yes    \xBA"));
  EXPECT_TRUE(onScreen("\xBA  2.  No     \xBA"));
  EXPECT_EQ(h.row(25).substr(0, 12), "Delete file ");
  EXPECT_EQ(h.row(2).substr(4, 12), "Kavrik v0.62");

  prepare(System::Grab, true, false);
  h.console.type("2");
  EXPECT_THROW(endSession(h.k), ScriptRanDry);
  EXPECT_TRUE(onScreen("Delete DL/MYBBS.ZIP?"));
  EXPECT_EQ(h.row(25).substr(0, 10), "Keep file ");

  prepare(System::Omen, false, true);
  EXPECT_THROW(endSession(h.k), ScriptRanDry);
  EXPECT_TRUE(onScreen("\xBA Delete files? \xBA"));
  EXPECT_EQ(h.row(25).substr(0, 13), "Delete files ");
}

TEST_F(SessionEndTest, NoQuestionWhenThePointersCannotBeSaved) {
  prepare(System::Grab, true, true);
  platform::removeFile("MYBBS");
  h.console.type(" ");  // the failure's own key wait
  endSession(h.k);
  EXPECT_EQ(h.console.keysLeft(), 0u);
  EXPECT_TRUE(dir.exists("MYBBS.NDX"));
  EXPECT_TRUE(dir.exists("DL/MYBBS.ZIP"));
}

// What goes back to the BBS is built before the questions, from the reply index, which
// stays.
TEST_F(SessionEndTest, TheRepliesGoBackBeforeTheQuestions) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  const std::string reply = "** ENTER\r\nMain Board\r\nUP\\MYBBS.2\r\nAll\r\nHi\r\nn\r\n";

  prepare(System::Qwk, false, true);
  h.k.session.archiveKind = ArchiveKind::Zip;
  dir.write("MYBBS.CTL", std::string(11, '\n') + "0\nMain Board\n");
  dir.write("MYBBS.IDR", reply);
  dir.write("UP/MYBBS.2", "Hello.\r\n");
  h.console.type("1");
  endSession(h.k);
  EXPECT_TRUE(dir.exists("UP/MYBBS.REP"));
  EXPECT_FALSE(dir.exists("UP/MYBBS.2"));
  EXPECT_TRUE(dir.exists("MYBBS.IDR"));

  // A GRAB pad sent back the OMEN way: the identifier is the pad's first two characters,
  // and no upload script is written.
  config.set(cfg::omenFromGrab, 1);
  applyConfig();
  prepare(System::Grab, false, false);
  platform::renameFile("MYBBS", "12DEMO");
  h.k.session.padFile = "12DEMO";
  h.k.session.padBase = "12DEMO";
  h.k.session.archiveKind = ArchiveKind::Zip;
  dir.write("BNAMES12.BBS", "0: Main Board\r\n");
  dir.write("12DEMO.IDR", reply.substr(0, reply.find("UP")) + "UP\\12DEMO.2" +
                              reply.substr(reply.find("\r\nAll")));
  dir.write("UP/12DEMO.2", "Hello.\r\n");
  h.console.type("2");
  endSession(h.k);
  EXPECT_EQ(h.k.session.omenId, "12");
  EXPECT_TRUE(dir.exists("UP/RETURN12.ZIP"));
  EXPECT_FALSE(dir.exists("12demo.scr"));
  EXPECT_TRUE(dir.exists("12DEMO.IDR"));
}

}  // namespace
}  // namespace kavrik::test

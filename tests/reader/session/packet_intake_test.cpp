// New and continued sessions from the main menu: the message system told from the name, the
// real archivers, and the questions about what an earlier session left. Every run stops
// before read mode: at a question, at a failure, or at the pad opening's own question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "reader/session/packet_intake.h"
#include "tests/reader/session/session_scenario.h"

namespace kavrik::test {
namespace {

using std::string_literals::operator""s;

// Not a scratchpad: the pad opening asks what to do, and "3" goes back to the main menu.
constexpr char kJunkPad[] = "no header here\r\n";
// The pad opening's message for kJunkPad; finding it on screen proves a run got past unpacking and
// stopped at the pad opening's question.
constexpr char kNotAPad[] = "File was not identified as a scratchpad";

// Adds leftover helpers to SessionScenario; every path is relative to the scenario's workspace
// dir.
struct IntakeTest : SessionScenario {
  // Leftovers in the current directory, or in UP for names that begin with "UP/".
  void leave(const std::vector<std::string>& names) {
    // Each leftover holds "old", so a later read can tell a survivor from a freshly unpacked file,
    // which holds kJunkPad.
    for (const std::string& name : names) dir.write(name, "old");
  }
  bool exists(std::string_view name) const { return dir.exists(name); }
};

// The digits after OMEN become omenId, and they name the pad: OMEN12 gives NEWMSG12.TXT.
// packetPath stays relative to the workspace.
TEST_F(IntakeTest, OmenPacketIdentifierAndRealArj) {
  KAVRIK_REQUIRE_ARCHIVER("arj");
  stage("BNAMES12.BBS", "names\r\n");
  makeArchive("arj a ../DL/OMEN12.ARJ BNAMES12.BBS");
  leave({"UP/RETURN12.ZIP"});  // stops the run at the question after unpacking

  // "1" starts a new session from the main menu; the name and Enter follow.
  runUntilWaiting("1OMEN12.ARJ\r");
  const SessionState& s = h.k.session;
  EXPECT_TRUE(s.isOmen);
  EXPECT_FALSE(s.isQwk);
  EXPECT_EQ(s.omenId, "12");
  EXPECT_EQ(s.padBase, "NEWMSG12");
  EXPECT_EQ(s.omenPadFile, "NEWMSG12.TXT");
  EXPECT_EQ(s.packetPath, "DL/OMEN12.ARJ");
  EXPECT_EQ(s.archiveKind, ArchiveKind::Arj);
  // The unchanged content shows that the real arj unpacked the file into the current directory.
  EXPECT_EQ(dir.read("BNAMES12.BBS"), "names\r\n");
  EXPECT_TRUE(onScreen("Old return packet exist"));
  EXPECT_TRUE(onScreen(" What to do? "));
}

// A four-digit identifier is refused before any unpacker runs, so archiveKind stays None.
TEST_F(IntakeTest, OmenIdentifierOfMoreThanThreeCharacters) {
  dir.write("DL/OMEN1234.ARJ", "\x60\xEAjunk"s);
  runUntilWaiting("1OMEN1234.ARJ\r");
  // The failure box is centred: row 12, 23 columns from column 28.
  EXPECT_EQ(h.row(12).substr(28, 23), "\xBA Software failure #1 \xBA");
  EXPECT_EQ(h.row(25).substr(0, 28), "Press any key to continue...");

  EXPECT_TRUE(run("1OMEN1234.ARJ\r 4"));
  EXPECT_EQ(h.k.session.archiveKind, ArchiveKind::None);  // nothing was unpacked
}

TEST_F(IntakeTest, EveryRealArchiverUnpacksAGrabPad) {
  const struct {
    const char* archiver;
    const char* command;
    const char* packet;
    ArchiveKind kind;
  } cases[] = {
      {"zip", "zip -q ../DL/MYBBS.ZIP MYBBS", "MYBBS.ZIP", ArchiveKind::Zip},
      {"arj", "arj a ../DL/MYBBS.ARJ MYBBS", "MYBBS.ARJ", ArchiveKind::Arj},
      {"arc", "arc a ../DL/MYBBS.ARC MYBBS", "MYBBS.ARC", ArchiveKind::Arc},
  };
  stage("MYBBS", kJunkPad);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archiver);
    // A missing archiver counts as a failure rather than a skip, so the test cannot pass without
    // the tools; the loop goes on with the next archiver.
    if (platform::findOnPath(c.archiver).empty()) {
      ADD_FAILURE() << "the archiver " << c.archiver << " is not installed here";
      continue;
    }
    // Removes the copy unpacked by the previous archiver, so the read below proves that this
    // archiver wrote MYBBS.
    platform::removeFile("MYBBS");
    makeArchive(c.command);
    runUntilWaiting("1"s + c.packet + "\r");
    EXPECT_TRUE(onScreen(kNotAPad));
    EXPECT_EQ(h.k.session.archiveKind, c.kind);
    // A GRAB pad: neither system flag is set.
    EXPECT_FALSE(h.k.session.isOmen || h.k.session.isQwk);
    EXPECT_EQ(h.k.session.padFile, "MYBBS");
    EXPECT_EQ(dir.read("MYBBS"), kJunkPad);
  }
}

// The blanks in "my downloads" must survive as one argument. The name typed in lower case still
// finds MYBBS.ZIP.
TEST_F(IntakeTest, APacketPathWithBlanksReachesTheUnpackerWhole) {
  KAVRIK_REQUIRE_ARCHIVER("unzip");
  std::filesystem::create_directory(dir.path() / "my downloads");
  config.set(cfg::downloadDir, "my downloads");
  applyConfig();
  stage("MYBBS", kJunkPad);
  makeArchive("zip -q '../my downloads/MYBBS.ZIP' MYBBS");
  // "3" answers the pad opening and goes back to the main menu.
  EXPECT_TRUE(run("1mybbs.zip\r34"));
  EXPECT_EQ(dir.read("MYBBS"), kJunkPad);
}

// A pad that is not an archive is copied under its base name, and its line ends change: "no header
// here\n" becomes "no header here\r\n".
TEST_F(IntakeTest, APlainPadIsCopiedAndTheSessionGoesOn) {
  dir.write("DL/MYBBS.TXT", "no header here\n");
  runUntilWaiting("1MYBBS.TXT\r");
  EXPECT_TRUE(onScreen(kNotAPad));
  EXPECT_EQ(dir.read("MYBBS"), kJunkPad);
  EXPECT_EQ(h.k.session.padFile, "MYBBS");
  EXPECT_EQ(h.k.session.archiveKind, ArchiveKind::None);
}

TEST_F(IntakeTest, APlainPadDownloadedIntoTheCurrentDirectoryIsNoOldPad) {
  config.set(cfg::downloadDir, ".");
  applyConfig();
  dir.write("MYBBS", kJunkPad);
  // No "Old MYBBS exist": its "Delete" would remove the very file to be read.
  EXPECT_TRUE(run("1MYBBS\r34"));
  EXPECT_EQ(dir.read("MYBBS"), kJunkPad);

  // A pad of the same name beside a packet elsewhere is still an old pad.
  config.set(cfg::downloadDir, "DL");
  applyConfig();
  // This pad's content differs from the download, so the MYBBS in the current directory is a real
  // leftover.
  dir.write("DL/MYBBS", "no header here either\r\n");
  runUntilWaiting("1MYBBS\r");
  EXPECT_TRUE(onScreen("Old MYBBS exist"));
}

TEST_F(IntakeTest, AMissingUnpackerIsReportedAndTheMainMenuComesBack) {
  config.set(cfg::unpackZip, "no-such-unzip -o @p");
  applyConfig();
  dir.write("DL/MYBBS.ZIP", "PK\x03\x04junk"s);
  // The unpacker cannot start; the first screen reports the exec error, and a key leads on to
  // "Could not unpack file".
  runUntilWaiting("1MYBBS.ZIP\r");
  EXPECT_TRUE(onScreen("Exec error: Invalid path or filename"));
  runUntilWaiting("1MYBBS.ZIP\r ");
  EXPECT_TRUE(onScreen("Could not unpack file"));
  EXPECT_TRUE(run("1MYBBS.ZIP\r  4"));
  // A failed unpack leaves the packet in the download directory.
  EXPECT_TRUE(exists("DL/MYBBS.ZIP"));
}

// Each case sets both config fields, so nothing carries over from the case before. The `false`
// command exits with failure and writes nothing, so the failure only shows when the pad cannot be
// opened.
TEST_F(IntakeTest, BadInputEndsAtTheMainMenuWithItsMessage) {
  dir.write("DL/MYBBS.ZIP", "PK\x03\x04junk"s);
  const struct {
    const char* what;
    const char* downloadDir;
    const char* unpackZip;
    const char* keys;
    const char* message;
  } cases[] = {
      {"no download directory, list", "NOWHERE", "unzip -o @p", "1\r", "No files found"},
      {"no download directory, name", "NOWHERE", "unzip -o @p", "1MYBBS.ZIP\r",
       "File not found (NOWHERE/MYBBS.ZIP)"},
      {"an unpacker that fails and writes nothing", "DL", "false @p", "1MYBBS.ZIP\r",
       "Could not open MYBBS for reading"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    config.set(cfg::downloadDir, c.downloadDir);
    config.set(cfg::unpackZip, c.unpackZip);
    applyConfig();
    runUntilWaiting(c.keys);
    EXPECT_TRUE(onScreen(c.message));
    EXPECT_TRUE(run(c.keys + " 4"s));
    EXPECT_TRUE(dir.exists("DL/MYBBS.ZIP"));
  }
}

TEST_F(IntakeTest, QwkPacketNamesAndTheOldQwkFilesQuestion) {
  // The unpacker cannot start, so a run that goes on ends after unpacking.
  config.set(cfg::unpackZip, "no-such-unzip -o @p");
  applyConfig();
  dir.write("DL/MYBBS.QW1", "PK\x03\x04junk"s);
  // The QWK leftovers that "Delete" removes, including NDX files with all-digit names in either
  // case (001.NDX, 17.ndx).
  const std::vector<std::string> removable = {
      "CONTROL.DAT", "MESSAGES.DAT", "NEWFILES.DAT", "PERSONAL.NDX", "DOOR.ID",     "SESSION.TXT",
      "GOODBYE.ANS", "WELCOME.ANS",  "001.NDX",      "17.ndx",       "HEADERS.DAT", "TOREADER.EXT"};
  // These survive: the packet's own index files, an NDX name that is not all digits (1A), and the
  // reply index.
  const std::vector<std::string> kept = {"MYBBS.NDX", "1A.NDX", "MYBBS.IDR"};

  leave(removable);
  leave(kept);
  runUntilWaiting("1MYBBS.QW1\r");
  EXPECT_TRUE(h.k.session.isQwk);
  EXPECT_EQ(h.k.session.padBase, "MYBBS");
  EXPECT_EQ(h.k.session.padFile, "MYBBS.QWP");
  EXPECT_TRUE(onScreen("Old QWK files exist"));

  const struct {
    const char* answer;
    bool deleted;
  } answers[] = {{"2", false}, {"\x1B", false}, {"3  ", false}, {"1  ", true}};
  for (const auto& a : answers) {
    SCOPED_TRACE(a.answer);
    // The files are written again before each answer, because a deleting answer removed them.
    leave(removable);
    EXPECT_TRUE(run("1MYBBS.QW1\r"s + a.answer + "4"));
    for (const std::string& name : removable) EXPECT_EQ(exists(name), !a.deleted) << name;
    for (const std::string& name : kept) EXPECT_TRUE(exists(name)) << name;
  }
  // Only one of the three files is enough to ask.
  platform::removeFile("CONTROL.DAT");
  for (const char* name : {"MESSAGES.DAT", "PERSONAL.NDX", "NEWFILES.DAT", "DOOR.ID"}) {
    platform::removeFile(name);
  }
  // PERSONAL.NDX alone is left, and the question still comes.
  leave({"PERSONAL.NDX"});
  runUntilWaiting("1MYBBS.QW1\r");
  EXPECT_TRUE(onScreen("Old QWK files exist"));
}

TEST_F(IntakeTest, OldOmenFilesAndTheNamesToggle) {
  config.set(cfg::unpackArj, "no-such-arj e @p");
  dir.write("DL/OMEN12.ARJ", "\x60\xEAjunk"s);
  // The old pad's index goes with it, so the new pad is never read through it.
  const std::vector<std::string> always = {"NEWMSG12.TXT", "NFILE12.BBS", "BULLET12.BBS",
                                           "INFO12.BBS",   "OMEN12.IDX",  "NEWMSG12.IDX",
                                           "NEWMSG12.NDX"};
  const std::vector<std::string> names = {"BNAMES12.BBS", "SYSTEM12.BBS"};
  // The reply index and the files of identifier 13 belong to other sessions and must survive.
  const std::vector<std::string> kept = {"NEWMSG12.IDR", "NEWMSG13.TXT", "INFO13.BBS"};
  // deleteOmenNames decides only whether BNAMES12.BBS and SYSTEM12.BBS go with the old pad;
  // applyConfig here also brings in the unpackArj set above.
  for (const bool deleteNames : {true, false}) {
    SCOPED_TRACE(deleteNames);
    config.set(cfg::deleteOmenNames, deleteNames ? 1 : 0);
    applyConfig();
    leave(always);
    leave(names);
    leave(kept);
    runUntilWaiting("1OMEN12.ARJ\r");
    EXPECT_TRUE(onScreen("Old OMEN files exist"));
    // "1" deletes the old OMEN files, and the blanks pass the unpack failure.
    EXPECT_TRUE(run("1OMEN12.ARJ\r1  4"));
    for (const std::string& name : always) EXPECT_FALSE(exists(name)) << name;
    for (const std::string& name : names) EXPECT_EQ(exists(name), !deleteNames) << name;
    for (const std::string& name : kept) EXPECT_TRUE(exists(name)) << name;
  }
  // Without the pad nothing is asked: straight to unpacking.
  platform::removeFile("NEWMSG12.TXT");
  leave({"NFILE12.BBS"});
  EXPECT_TRUE(run("1OMEN12.ARJ\r  4"));
  // No question was asked, so nothing was deleted and NFILE12.BBS is still there.
  EXPECT_TRUE(exists("NFILE12.BBS"));
}

TEST_F(IntakeTest, AnOldGrabPadAndItsIndex) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  stage("MYBBS", kJunkPad);
  makeArchive("zip -q ../DL/MYBBS.ZIP MYBBS");
  for (const bool indexOnDisk : {true, false}) {
    SCOPED_TRACE(indexOnDisk);
    config.set(cfg::indexOnDisk, indexOnDisk ? 1 : 0);
    applyConfig();
    leave({"MYBBS", "MYBBS.IDX", "MYBBS.NDX", "MYBBS.IDR"});
    runUntilWaiting("1MYBBS.ZIP\r");
    // The question box, row 7 from column 28.
    EXPECT_EQ(h.row(7).substr(28, 23), "\xBA   Old MYBBS exist   \xBA");
    // Abort keeps the old pad; Delete makes room for the new one.
    EXPECT_TRUE(run("1MYBBS.ZIP\r24"));
    EXPECT_EQ(dir.read("MYBBS"), "old");
    // The reply index kept is asked about once the new pad is unpacked.
    runUntilWaiting("1MYBBS.ZIP\r1");
    EXPECT_TRUE(onScreen("Reply index without reply files exist"));
    EXPECT_EQ(dir.read("MYBBS"), kJunkPad);
    EXPECT_FALSE(exists("MYBBS.IDX"));
    // MYBBS.NDX is there afterwards only when the index is not kept on disk.
    EXPECT_EQ(exists("MYBBS.NDX"), !indexOnDisk);
    EXPECT_TRUE(exists("MYBBS.IDR"));
    platform::removeFile("MYBBS.IDR");
  }
}

TEST_F(IntakeTest, ContinueOffersPadsOfEverySystem) {
  for (const char* name :
       {"MYBBS", "OTHER.QWP", "NEWMSG12.TXT", "NEWMSGS", "MYBBS.ZIP", "NOTES.TXT"}) {
    dir.write(name, kJunkPad);
  }
  runUntilWaiting("2\r");
  const std::string screen = h.console.screen().dump();
  // The trailing blank tells the GRAB pad MYBBS apart from MYBBS.ZIP in the listing.
  for (const char* listed : {"MYBBS ", "OTHER.QWP", "NEWMSG12.TXT"}) {
    EXPECT_NE(screen.find(listed), std::string::npos) << listed;
  }
  for (const char* hidden : {"MYBBS.ZIP", "NOTES.TXT"}) {
    EXPECT_EQ(screen.find(hidden), std::string::npos) << hidden;
  }

  const struct {
    const char* typed;
    bool qwk, omen;
    const char* padBase;
    const char* padFile;
    const char* omenId;
  } cases[] = {
      {"mybbs", false, false, "MYBBS", "MYBBS", ""},
      {"other.qwp", true, false, "OTHER", "OTHER.QWP", ""},
      {"newmsg12.txt", false, true, "NEWMSG12", "NEWMSG12.TXT", "12"},
      {"newmsgs", false, false, "NEWMSGS", "NEWMSGS", ""},  // a GRAB pad of that name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case starts from an empty session, so no field carries over from the case before.
    h.k.session = SessionState{};
    // The keys are queued before continueSession reads them; the lambda lets one ASSERT cover both
    // steps.
    ASSERT_TRUE([&] {
      h.console.type(c.typed);
      h.console.type("\r");
      return continueSession(h.k);
    }());
    EXPECT_EQ(h.k.session.isQwk, c.qwk);
    EXPECT_EQ(h.k.session.isOmen, c.omen);
    EXPECT_EQ(h.k.session.padBase, c.padBase);
    EXPECT_EQ(h.k.session.padFile, c.padFile);
    EXPECT_EQ(h.k.session.omenId, c.omenId);
    // A continued session has no packet.
    EXPECT_EQ(h.k.session.packetPath, "");
    if (c.omen) {
      EXPECT_EQ(h.k.session.omenPadFile, "NEWMSG12.TXT");
    }
  }
  // A GRAB pad continued from the main menu reaches the pad opening without a question.
  EXPECT_TRUE(run("2MYBBS\r34"));
}

TEST(PacketNames, SystemsAndReplyFiles) {
  EXPECT_TRUE(isQwkPacketName("MYBBS.QWK"));
  EXPECT_TRUE(isQwkPacketName("mybbs.qw1"));
  EXPECT_FALSE(isQwkPacketName("QWK.ZIP"));
  EXPECT_FALSE(isQwkPacketName("MYBBS"));

  const struct {
    const char* name;
    OmenName result;
    const char* id;
  } cases[] = {
      {"OMEN12.ARJ", OmenName::Valid, "12"},   {"omen1.zip", OmenName::Valid, "1"},
      {"OMEN123.ZIP", OmenName::Valid, "123"}, {"OMEN1234.ARJ", OmenName::TooLong, ""},
      {"OMEN12", OmenName::TooLong, ""},       {"MYOMEN.ZIP", OmenName::NotOmen, ""},
  };
  for (const auto& c : cases) {
    std::string id;
    // Only a Valid result fills id. Four digits, or a name with no extension, is TooLong; a name
    // that does not begin with OMEN is NotOmen.
    EXPECT_EQ(omenIdOfPacket(c.name, id), c.result) << c.name;
    EXPECT_EQ(id, c.id) << c.name;
  }

  // A reply file is the pad base, a dot and digits only, in either case.
  EXPECT_TRUE(isReplyFileName("MYBBS.3", "MYBBS"));
  EXPECT_TRUE(isReplyFileName("mybbs.120", "MYBBS"));
  EXPECT_FALSE(isReplyFileName("MYBBS.IDR", "MYBBS"));
  EXPECT_FALSE(isReplyFileName("MYBBS.", "MYBBS"));
  EXPECT_FALSE(isReplyFileName("MYBBS2.3", "MYBBS"));
  EXPECT_FALSE(isReplyFileName("MYBBS.3A", "MYBBS"));
}

}  // namespace
}  // namespace kavrik::test

// Old return and reply packets, packed on the spot with the real zip, analysed back into
// reply files and a reply index.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "reader/session/old_packet_analysis.h"
#include "tests/reader/session/session_scenario.h"

namespace kavrik::test {
namespace {

using namespace std::string_literals;

// One QWK header block and its text blocks, the text's line ends as E3h.
struct QwkReply {
  // Written as the header's first byte. The expected indexes show '+' giving "y" and ' ' giving
  // "n" on the last line of an entry.
  char status = ' ';
  // Written as text into a seven-byte field; it must match a conference of the control file, or
  // the analysis fails.
  int conference = 0;
  std::string receiver, subject, reference;
  std::string text;
  // Any value of zero or more is written as is, so a case can make the header's count disagree
  // with the text.
  int blockCount = -1;  // the header's count; -1 counts the text's blocks
};

// Pads with the fill character, or cuts, to exactly width bytes, so every field lands at a fixed
// offset.
std::string qwkField(std::string text, std::size_t width, char fill = ' ') {
  text.resize(width, fill);
  return text;
}

// Builds a whole messages file: a first 128-byte block with the packet name, then for each reply a
// 128-byte header and its text, padded with NULs to whole blocks.
std::string qwkMessages(const std::vector<QwkReply>& replies) {
  std::string file = qwkField("MYBBS", 128);
  for (const QwkReply& r : replies) {
    std::string text = r.text;
    for (char& c : text) {
      if (c == '\n') c = '\xe3';
    }
    // Rounds up to whole 128-byte blocks. "Hi,\nthere.\n" is 11 bytes and takes one block, so the
    // header counts 2; the 155-byte long text takes two blocks and counts 3.
    const std::size_t blocks = (text.size() + 127) / 128;
    text.resize(blocks * 128, '\0');
    const int count = r.blockCount >= 0 ? r.blockCount : static_cast<int>(blocks) + 1;
    std::string header(1, r.status);
    header += qwkField(std::to_string(r.conference), 7);
    header += qwkField("12-13-26", 8) + qwkField("09:05", 5);
    header += qwkField(r.receiver, 25) + qwkField("MY NAME", 25) + qwkField(r.subject, 25);
    // The reference is the only field padded with NULs rather than blanks.
    header += qwkField("", 12) + qwkField(r.reference, 8, '\0') +
              qwkField(std::to_string(count), 6) + "\xe1" + qwkField("", 4);
    // The header fields add up to 127 bytes (1+7+8+5+25+25+25+12+8+6+1+4). Padding to 128 adds one
    // blank, so each text starts on a block boundary.
    file += qwkField(header, 128) + text;
  }
  return file;
}

// The conference list pairs 0 with "General" and 7 with "Local Chat", the names the expected
// indexes show. Conference 9 is absent, which the failure cases use.
constexpr std::string_view kControlFile =
    "Demo BBS\r\nTown\r\n555\r\nSysop\r\n0,DEMO\r\n12-13-26,09:05:00\r\nMY NAME\r\n\r\n0\r\n2\r\n"
    "3\r\n0\r\nGeneral\r\n7\r\nLocal Chat\r\n";

struct OldPacketAnalysis : SessionScenario {
  OldPacketAnalysis() { h.k.config.set(cfg::unpackZip, "unzip -o @p"); }

  // Stages the messages file plus any extra bytes after its last block, and packs it as
  // UP/MYBBS.REP, the packet qwk() analyses.
  void packQwk(const std::vector<QwkReply>& replies, std::string_view tail = {}) {
    stage("MYBBS.MSG", qwkMessages(replies) + std::string(tail));
    makeArchive("zip -q ../UP/MYBBS.REP MYBBS.MSG");
  }
  void packOmen(const std::vector<std::string>& files) {
    std::string list;
    for (const std::string& f : files) list += " " + f;
    makeArchive("zip -q ../UP/RETURN12.ZIP" + list);
  }
  AnalysisResult qwk() { return analyseOldReplyPacket(h.k, "MYBBS", "UP"); }
  AnalysisResult omen() { return analyseOldReturn(h.k, "RETURN12.ZIP", "12", "UP"); }
  // Builds a reply file name as it appears in the index: the pad base with the reply's number as
  // extension, joined to the upload directory.
  std::string up(int n, std::string_view base = "MYBBS") const {
    return platform::joinPath("UP", std::string(base) + "." + std::to_string(n));
  }
};

TEST_F(OldPacketAnalysis, QwkRepliesComeBackAsReplyFilesAndIndex) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  dir.write("MYBBS.CTL", kControlFile);
  const std::string longText = std::string(150, 'x') + "\nend\n";
  packQwk({
      {'+', 7, "Abcdefghijklmnopqrstuvwxy", "Re: Welcome", "345", "Hi,\nthere.\n"},
      {' ', 0, "All", "News", "", longText},
  });
  EXPECT_EQ(qwk(), AnalysisResult::Analysed);
  // The '+' reply with reference 345 becomes a "** REPLY" entry in the conference named for 7,
  // with the number in front of the receiver; the plain reply becomes "** ENTER" in "General".
  // Each entry lists conference, reply file, receiver, subject and y or n.
  EXPECT_EQ(dir.read("MYBBS.IDR"), "** REPLY\nLocal Chat\n" + up(1) +
                                       "\n345 Abcdefghijklmnopqrstuvwxy\nRe: Welcome\ny\n" +
                                       "** ENTER\nGeneral\n" + up(2) + "\nAll\nNews\nn\n");
  // The text stops at the first NUL of its last block.
  EXPECT_EQ(dir.read("UP/MYBBS.1"), "Hi,\nthere.\n\n\n");
  // The long text spans two blocks and comes back whole, with the same two line ends added as the
  // first text.
  EXPECT_EQ(dir.read("UP/MYBBS.2"), longText + "\n\n");
  // After success neither the packet nor the unpacked messages file remains.
  EXPECT_FALSE(dir.exists("UP/MYBBS.REP"));
  EXPECT_FALSE(dir.exists("UP/MYBBS.MSG"));
}

// A whole receiver and subject that went as QWKE lines to a BBS noted to read them come
// back into the reply index, and the lines leave the text.
TEST_F(OldPacketAnalysis, QwkeLinesComeBackIntoTheIndex) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  dir.write("MYBBS.CTL", kControlFile);
  dir.write("MYBBS.QWE", "QWKE\r\n");
  const std::string receiver = "Alexandra Konstantinopoulou";
  const std::string subject = "A subject of exactly forty characters...";
  // The header fields hold only the first 25 characters; the full values travel in the "To:" and
  // "Subject:" lines at the top of the text.
  packQwk({{' ', 0, receiver.substr(0, 25), subject.substr(0, 25), "",
            "To: " + receiver + "\nSubject: " + subject + "\nHello.\n"}});
  EXPECT_EQ(qwk(), AnalysisResult::Analysed);
  EXPECT_EQ(dir.read("MYBBS.IDR"),
            "** ENTER\nGeneral\n" + up(1) + "\n" + receiver + "\n" + subject + "\nn\n");
  // Only "Hello." and the two added line ends remain.
  EXPECT_EQ(dir.read("UP/MYBBS.1"), "Hello.\n\n\n");
}

TEST_F(OldPacketAnalysis, QwkFailuresAreReportedAndKeepThePacket) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  struct Case {
    const char* what;
    std::vector<QwkReply> replies;
    const char* shown;
    bool firstWritten;
    std::string tail = {};  // bytes after the last whole block
  };
  // An unknown conference stops the analysis before any reply file is written. A count of 5, past
  // the end, or of 0 makes message 1 cut short after its reply file has already been created.
  // Fifty bytes after the last whole block form a second header that is cut short.
  const Case cases[] = {
      {"conference unknown",
       {{' ', 9, "All", "S", "", "x\n"}},
       "Conference number 9 not found .CTL file",
       false},
      {"count past the end",
       {{' ', 0, "All", "S", "", "x\n", 5}},
       "Message 1 in MYBBS.MSG is cut short",
       true},
      {"count of zero",
       {{' ', 0, "All", "S", "", "x\n", 0}, {' ', 0, "All", "T", "", "y\n"}},
       "Message 1 in MYBBS.MSG is cut short",
       true},
      {"a header cut short",
       {{' ', 0, "All", "S", "", "x\n"}},
       "Message 2 in MYBBS.MSG is cut short",
       true,
       std::string(50, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("MYBBS.CTL", kControlFile);
    dir.write("MYBBS.IDR", "the index of before");
    packQwk(c.replies, c.tail);
    // One key dismisses the error box; keysLeft then confirms that exactly that key was read.
    h.console.type(" ");
    EXPECT_EQ(qwk(), AnalysisResult::Failed);
    EXPECT_TRUE(onScreen(c.shown)) << h.console.screen().dump();
    EXPECT_EQ(h.console.keysLeft(), 0u);
    // On failure the packet stays, no second reply file exists and the earlier index is kept byte
    // for byte.
    EXPECT_TRUE(dir.exists("UP/MYBBS.REP"));
    EXPECT_EQ(dir.exists("UP/MYBBS.1"), c.firstWritten);
    EXPECT_FALSE(dir.exists("UP/MYBBS.2"));
    EXPECT_EQ(dir.read("MYBBS.IDR"), "the index of before");
    // Removing these keeps a leftover reply file from blocking the next case, which would then
    // fail for another reason.
    platform::removeFile("UP/MYBBS.1");
    platform::removeFile("UP/MYBBS.REP");
  }
}

// A reply packet written by another reader: its fields and its last text block are padded
// with blanks, not NULs, and its private messages carry the status "*".
TEST_F(OldPacketAnalysis, AnotherReadersReplyPacketComesBackAsItWasWritten) {
  // Only unzip is needed, because the fixture packet is already packed.
  KAVRIK_REQUIRE_ARCHIVER("unzip");
  const std::filesystem::path fixtures = std::filesystem::path(KAVRIK_FIXTURES) / "replies";
  std::filesystem::copy_file(fixtures / "DEMO.CTL", dir.path() / "DEMO.CTL");
  std::filesystem::copy_file(fixtures / "DEMO.REP", dir.path() / "UP" / "DEMO.REP");
  EXPECT_EQ(analyseOldReplyPacket(h.k, "DEMO", "UP"), AnalysisResult::Analysed);

  const auto path = [&](int n) { return up(n, "DEMO"); };
  // The messages with status "*" get "y", and the reply to message 109 becomes a "** REPLY" entry.
  // Conference names come from DEMO.CTL.
  EXPECT_EQ(dir.read("DEMO.IDR"),
            "** ENTER\nProgramming\n" + path(1) + "\nEve Lindqvist\nRe: First time here\nn\n" +
                "** ENTER\nProgramming\n" + path(2) + "\nAnn Author\nPrivate from mm\ny\n" +
                "** ENTER\nNet: Vintage Games\n" + path(3) +
                "\nBartholomew Q. Fitzgerald\nLong text from mm\nn\n" + "** REPLY\nMain Board\n" +
                path(4) + "\n109 Ann Walker\nRe: Hello from a regular\nn\n");
  // Each text ends with the other reader's tagline and then the two line ends the analysis adds;
  // no padding blanks of the last block remain.
  const std::string tagline = " \n--- MultiMail/Linux v0.52\n\n\n";
  EXPECT_EQ(dir.read("UP/DEMO.1"),
            "-=> Eve Lindqvist wrote to All <=-\n\n"
            " EL> Hello! I just found this board through a friend. I mostly read\n"
            " EL> the Programming conference. Nice to meet you all.\n"
            "Public reply from the other reader.\nSecond line.\n" +
                tagline);
  EXPECT_EQ(dir.read("UP/DEMO.2"), "Private note from the other reader.\n" + tagline);
  std::string rows;
  for (const char* n : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"}) {
    rows += "Row "s + n + ": a long text from the other reader, several QWK blocks long.\n";
  }
  EXPECT_EQ(dir.read("UP/DEMO.3"), rows + tagline);
  EXPECT_EQ(dir.read("UP/DEMO.4"),
            "-=> Ann Walker wrote to Demo User <=-\n\n AW> Hi there, and welcome!\n\n"
            " AW> If you have questions about the board, the Newcomers conference is\n"
            " AW> the place to ask. We don't bite.\n\n AW> Ann\n"
            "Same-area reply from the other reader.\n" +
                tagline);
  EXPECT_FALSE(dir.exists("UP/DEMO.REP"));
}

TEST_F(OldPacketAnalysis, AReplyFileInTheWayIsNeverReplaced) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  dir.write("MYBBS.CTL", kControlFile);
  dir.write("UP/MYBBS.1", "mine");
  packQwk({{' ', 0, "All", "S", "", "x\n"}});
  h.console.type(" ");
  // The existing reply file blocks reply 1, so the analysis fails instead of writing over it, and
  // one key dismisses the error.
  EXPECT_EQ(qwk(), AnalysisResult::Failed);
  EXPECT_TRUE(onScreen("Could not open " + up(1) + " for writing"));
  EXPECT_EQ(dir.read("UP/MYBBS.1"), "mine");
}

TEST_F(OldPacketAnalysis, AnArchiveWithoutThePacketsFilesCostsNoIndex) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  dir.write("MYBBS.CTL", kControlFile);
  dir.write("BNAMES12.BBS", "5: General Chat\r\n");
  dir.write("MYBBS.IDR", "qwk index");
  dir.write("NEWMSG12.IDR", "omen index");
  stage("OTHER.TXT", "not a reply");
  makeArchive("zip -q ../UP/MYBBS.REP OTHER.TXT");
  makeArchive("zip -q ../UP/RETURN12.ZIP OTHER.TXT");
  // Two keys, one for each failure box.
  h.console.type("  ");
  EXPECT_EQ(qwk(), AnalysisResult::Failed);
  EXPECT_TRUE(onScreen("Could not open MYBBS.MSG for reading"));
  EXPECT_EQ(omen(), AnalysisResult::Failed);
  EXPECT_TRUE(onScreen("Could not open HEADER12.BBS for reading"));
  // Neither index is touched and both archives stay, because the files each packet should hold
  // were never found.
  EXPECT_EQ(dir.read("MYBBS.IDR"), "qwk index");
  EXPECT_EQ(dir.read("NEWMSG12.IDR"), "omen index");
  EXPECT_TRUE(dir.exists("UP/MYBBS.REP"));
  EXPECT_TRUE(dir.exists("UP/RETURN12.ZIP"));
}

TEST_F(OldPacketAnalysis, APacketThatIsNoArchiveIsNotUnpacked) {
  // Nothing is packed here, so no archiver is required. The text is no archive, unpacking fails,
  // and the file keeps its content.
  dir.write("UP/MYBBS.REP", "not an archive");
  h.console.type(" ");
  EXPECT_EQ(qwk(), AnalysisResult::Failed);
  EXPECT_TRUE(onScreen("Could not unpack MYBBS.REP"));
  EXPECT_EQ(dir.read("UP/MYBBS.REP"), "not an archive");
}

// HEADER12.BBS record: flags, conference, answered number, receiver and subject.
std::string omenRecord(bool isPrivate, int conference, int answered, std::string_view receiver,
                       std::string_view subject) {
  // A 150-byte record; bytes not set below stay zero, byte 2 among them.
  std::string r(150, '\0');
  // isPrivate chooses between the two flag values.
  r[0] = static_cast<char>(isPrivate ? 0x11 : 0x01);
  r[1] = static_cast<char>(conference);
  // Two bytes, low byte first: 345 is 0x159, so byte 3 holds 0x59 and byte 4 holds 0x01.
  r[3] = static_cast<char>(answered & 0xff);
  r[4] = static_cast<char>(answered >> 8);
  // Receiver and subject are each a length byte followed by the text, with the lengths at offsets
  // 5 and 41.
  r[5] = static_cast<char>(receiver.size());
  r.replace(6, receiver.size(), receiver);
  r[41] = static_cast<char>(subject.size());
  r.replace(42, subject.size(), subject);
  return r;
}

// The second line ends in CR CR LF: the stray CR is no part of the name.
constexpr std::string_view kNames = "5: General Chat\r\n12:Local\r\r\n";

TEST_F(OldPacketAnalysis, OmenTextsKeepTheirReplyNumbersAcrossAGap) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  dir.write("BNAMES12.BBS", kNames);
  // Reply 2 was killed before the packet was built: its number is missing.
  stage("HEADER12.BBS", omenRecord(true, 5, 345, "Ann Author", "Welcome") +
                            omenRecord(false, 12, 0, "All", "News"));
  stage("MSG1200.TXT", "first\r\n");
  // A text's number plus one gives its reply file's number: MSG1200.TXT becomes NEWMSG12.1 and
  // MSG1202.TXT becomes NEWMSG12.3. The second header record goes with the text after the gap.
  stage("MSG1202.TXT", "third\r\n");
  packOmen({"HEADER12.BBS", "MSG1200.TXT", "MSG1202.TXT"});
  EXPECT_EQ(omen(), AnalysisResult::Analysed);
  // OMEN index lines end in CR LF. Conference 5 gives "General Chat" and 12 gives "Local", with
  // the stray CR dropped.
  EXPECT_EQ(dir.read("NEWMSG12.IDR"), "** REPLY\r\nGeneral Chat\r\n" + up(1, "NEWMSG12") +
                                          "\r\n345 Ann Author\r\nWelcome\r\ny\r\n" +
                                          "** ENTER\r\nLocal\r\n" + up(3, "NEWMSG12") +
                                          "\r\nAll\r\nNews\r\nn\r\n");
  EXPECT_EQ(dir.read("UP/NEWMSG12.1"), "first\r\n");
  EXPECT_EQ(dir.read("UP/NEWMSG12.3"), "third\r\n");
  // After success the return packet and its unpacked header are gone.
  EXPECT_FALSE(dir.exists("UP/RETURN12.ZIP"));
  EXPECT_FALSE(dir.exists("UP/HEADER12.BBS"));
}

TEST_F(OldPacketAnalysis, OmenRenamingStopsAfterThirtyOneMissingNumbers) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  dir.write("BNAMES12.BBS", kNames);
  stage("HEADER12.BBS", omenRecord(false, 12, 0, "All", "News"));
  stage("MSG1200.TXT", "first\r\n");
  // Numbers 01 to 39 are missing between the two texts. Renaming gives up before 40, so that text
  // stays in UP under its own name, and the analysis still succeeds.
  stage("MSG1240.TXT", "far\r\n");
  packOmen({"HEADER12.BBS", "MSG1200.TXT", "MSG1240.TXT"});
  EXPECT_EQ(omen(), AnalysisResult::Analysed);
  EXPECT_TRUE(dir.exists("UP/NEWMSG12.1"));
  EXPECT_TRUE(dir.exists("UP/MSG1240.TXT"));
  EXPECT_FALSE(dir.exists("UP/NEWMSG12.41"));
}

TEST_F(OldPacketAnalysis, AThreeCharacterOmenIdFindsItsTexts) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  dir.write("BNAMESABC.BBS", kNames);
  stage("HEADERABC.BBS", omenRecord(false, 12, 0, "All", "News"));
  stage("MSGABC00.TXT", "first\r\n");
  makeArchive("zip -q ../UP/RETURNABC.ZIP HEADERABC.BBS MSGABC00.TXT");
  // The identifier takes the place of "12" in every file name, whether it has two characters or
  // three.
  EXPECT_EQ(analyseOldReturn(h.k, "RETURNABC.ZIP", "ABC", "UP"), AnalysisResult::Analysed);
  EXPECT_EQ(dir.read("UP/NEWMSGABC.1"), "first\r\n");
  EXPECT_FALSE(dir.exists("UP/MSGABC00.TXT"));
}

TEST_F(OldPacketAnalysis, OmenFailuresAreReported) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  struct Case {
    const char* what;
    std::string names;
    bool replyInTheWay;
    std::string shown;
  };
  const Case cases[] = {
      {"no colon", "5 General\r\n", false, "Error in BNAMES12.BBS. Target ':' not found"},
      {"unknown conference", "7:Other\r\n", false, "Conference number 5 not found"},
      {"reply file in the way", std::string(kNames), true, "for writing"},
      {"header cut short", std::string(kNames), false, "Message 2 in HEADER12.BBS is cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("BNAMES12.BBS", c.names);
    if (c.replyInTheWay) dir.write("UP/NEWMSG12.2", "mine");
    dir.write("NEWMSG12.IDR", "the index of before");
    // Both records name conference 5. In the cut-short case the second record keeps only 100 of
    // its 150 bytes.
    const std::string second = omenRecord(false, 5, 0, "All", "Two");
    stage("HEADER12.BBS",
          omenRecord(false, 5, 0, "All", "News") +
              (c.shown.find("cut short") == std::string::npos ? second : second.substr(0, 100)));
    stage("MSG1200.TXT", "first\r\n");
    stage("MSG1201.TXT", "second\r\n");
    packOmen({"HEADER12.BBS", "MSG1200.TXT", "MSG1201.TXT"});
    // One key dismisses the error box.
    h.console.type(" ");
    EXPECT_EQ(omen(), AnalysisResult::Failed);
    EXPECT_TRUE(onScreen(c.shown)) << h.console.screen().dump();
    EXPECT_TRUE(dir.exists("UP/RETURN12.ZIP"));
    EXPECT_EQ(dir.read("NEWMSG12.IDR"), "the index of before");
    // The file in the way keeps its content, and the second text is left under its own name.
    if (c.replyInTheWay) {
      EXPECT_EQ(dir.read("UP/NEWMSG12.2"), "mine");
      EXPECT_TRUE(dir.exists("UP/MSG1201.TXT"));
    }
    // Everything a case may leave is removed, so the next case starts from the same disk.
    for (const char* f : {"UP/RETURN12.ZIP", "UP/NEWMSG12.1", "UP/NEWMSG12.2", "UP/MSG1201.TXT",
                          "UP/HEADER12.BBS"}) {
      platform::removeFile(f);
    }
  }
}

}  // namespace
}  // namespace kavrik::test

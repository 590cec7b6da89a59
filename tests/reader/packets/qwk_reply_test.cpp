// The QWK reply packet: PADBASE.MSG to the byte, the archive made by the packer, and every
// reply kept until the archive is safely written.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "reader/packets/qwk_import.h"
#include "reader/packets/return_packets.h"
#include "tests/reader/packets/qwk_packet_support.h"
#include "tests/reader/packets/return_packet_support.h"

namespace kavrik::test {
namespace {

// Lines 1 to 11 about the BBS, then conference number and name pairs.
constexpr std::string_view kControl =
    "Kavrik Test BBS\r\nSpringfield\r\n555-0142\r\nSam Sysop\r\n20052,KTEST\r\n"
    "03-02-1994,21:30:00\r\nKARI TESTER\r\n\r\n0\r\n12\r\n2\r\n"
    "0\r\nMain Board\r\n300\r\nProgramming\r\n";

const std::string kText300 = std::string(98, 'a') + "\r\n" + std::string(98, 'b') + "\r\n" +
                             std::string(98, 'c') +
                             "\r\nxyz";  // 3 x 99 + 3 = 300 bytes once CR LF is one byte
const std::string kText256(256, 't');    // fills two blocks exactly
const std::string kSubject40 = "A subject of exactly forty characters...";

// A header block laid out by hand: byte offsets as QWK readers know them.
std::string header(char status, std::string_view conference, std::string_view to,
                   std::string_view subject, std::string_view reference, std::string_view blocks,
                   std::uint16_t conferenceWord) {
  std::string block(128, '\0');
  block[0] = status;
  block.replace(1, conference.size(), conference);
  block.replace(21, to.size(), to);
  block.replace(46, 11, "Kari Tester");
  block.replace(71, subject.size(), subject);
  block.replace(108, reference.size(), reference);
  block.replace(116, blocks.size(), blocks);
  block[122] = '\xE1';
  block[123] = static_cast<char>(conferenceWord & 0xFF);
  block[124] = static_cast<char>(conferenceWord >> 8);
  return block;
}

std::string padded(std::string text, std::size_t size) {
  text.resize(size, '\0');
  return text;
}

class QwkReplyTest : public ReturnPacketTest {
 protected:
  QwkReplyTest() { dir.write("MYBBS.CTL", kControl); }

  void writeThreeReplies() {
    writeReplies("MYBBS",
                 {
                     {"** REPLY", "Programming", 1, "1234 John Smith", "Re: Loops", "y", kText300},
                     {"** ENTER", "Main Board", 2, "All", kSubject40, "n", kText256},
                     {"** REPLY", "Main Board", 5, "77 Ann", "Hi", "N", "Short.\r\n"},
                 });
  }

  // Builds with the packet's kind unknown, so the "Choose" menu comes, and the keys.
  void build(std::string_view keys, ArchiveKind kind = ArchiveKind::None) {
    h.console.type(keys);
    buildQwkReply(h.k, "UP", "MYBBS", "Kari Tester", kind, false);
    EXPECT_EQ(h.console.keysLeft(), 0u);
  }

  bool allRepliesKept() const {
    return dir.exists("UP/MYBBS.1") && dir.exists("UP/MYBBS.2") && dir.exists("UP/MYBBS.5") &&
           dir.exists("MYBBS.IDR");
  }
};

TEST_F(QwkReplyTest, TheMessageFileToTheByte) {
  writeThreeReplies();
  build("\x1B");  // packing refused: PADBASE.MSG stays to be looked at
  EXPECT_TRUE(onScreen("Use ZIP format for packing return packet"));

  std::string expected = "KTEST";
  expected.resize(128, ' ');  // the BBS ID, blank-padded: the BBS checks the packet by it
  expected += header('+', "300", "John Smith", "Re: Loops", "1234", "4", 300);
  expected += padded(std::string(98, 'a') + "\xE3" + std::string(29, 'b'), 128);
  expected += padded(std::string(69, 'b') + "\xE3" + std::string(58, 'c'), 128);
  expected += padded(std::string(40, 'c') + "\xE3" + "xyz", 128);
  expected += header('\0', "0", "All", kSubject40.substr(0, 25), "", "4", 0);
  expected += kText256 + std::string(128, '\0');
  expected += header('\0', "0", "Ann", "Hi", "77", "2", 0);
  expected += padded("Short.\xE3", 128);
  EXPECT_EQ(dir.read("UP/MYBBS.MSG"), expected);
  EXPECT_TRUE(allRepliesKept());
}

// A whole receiver or subject goes as QWKE lines only to a BBS whose packet showed that it
// reads them (TOREADER.EXT or HEADERS.DAT came with it); the note of it lasts from the
// import to the reply packet, and the next packet without either takes it away.
TEST_F(QwkReplyTest, QwkeLinesOnlyForABbsThatReadsThem) {
  const std::string receiver = "Alexandra Konstantinopoulou";  // 27 characters
  const struct {
    const char* name;
    void (*shows)(qwkgen::Packet&);
    bool lines;
  } cases[] = {
      {"TOREADER.EXT", [](qwkgen::Packet& p) { p.options.toReaderExt = true; }, true},
      {"neither", nullptr, false},
      {"HEADERS.DAT",
       [](qwkgen::Packet& p) { p.conferences[0].messages[0].headersSection = "Subject: x\r\n"; },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qwkgen::Packet packet;
    packet.conferences = {{0, "Main Board", {msg(1, "One", "a\n")}, {}, true}};
    if (c.shows) c.shows(packet);
    ASSERT_FALSE(qwkgen::writePacket(packet, dir.path()).empty());
    ASSERT_EQ(convertQwk(h.k, "MYBBS.QWP"), QwkImportResult::Converted);
    writeReplies("MYBBS", {{"** ENTER", "Main Board", 1, receiver, kSubject40, "n", "Hello.\r\n"}});
    build("\x1B");

    const std::string lead =
        c.lines ? "To: " + receiver + "\xE3" + "Subject: " + kSubject40 + "\xE3" : "";
    const std::string sent = dir.read("UP/MYBBS.MSG");
    ASSERT_EQ(sent.size(), 3 * 128u);
    // The header block keeps its 25 characters either way.
    EXPECT_EQ(sent.substr(128, 128),
              header('\0', "0", receiver.substr(0, 25), kSubject40.substr(0, 25), "", "2", 0));
    EXPECT_EQ(sent.substr(256), padded(lead + "Hello.\xE3", 128));
  }
}

TEST_F(QwkReplyTest, APacketMadeByZipHoldsTheMessageFileAndTheRepliesGo) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  writeThreeReplies();
  dir.write("UP/MYBBS.3", "a text without a record");
  build("", ArchiveKind::Zip);  // a ZIP packet: no question
  ASSERT_TRUE(dir.exists("UP/MYBBS.REP"));
  EXPECT_FALSE(dir.exists("UP/MYBBS.MSG"));
  for (const char* gone : {"UP/MYBBS.1", "UP/MYBBS.2", "UP/MYBBS.5"}) {
    EXPECT_FALSE(dir.exists(gone)) << gone;
  }
  EXPECT_EQ(dir.read("UP/MYBBS.3"), "a text without a record");  // not in the packet
  EXPECT_TRUE(dir.exists("MYBBS.IDR"));
  ASSERT_EQ(std::system("cd UP && unzip -q MYBBS.REP"), 0);
  const std::string msg = dir.read("UP/MYBBS.MSG");
  EXPECT_EQ(msg.size(), 128u * 11);
  EXPECT_EQ(msg.substr(0, 5), "KTEST");
}

TEST_F(QwkReplyTest, APackerThatFailsLeavesEverythingToPackAgain) {
  const struct {
    const char* packer;
    const char* shown;
  } cases[] = {
      {"exit 1", "Packer ended with exit status 1"},
      {"kill -9 $$", "Packer ended with exit status 137"},
      {"exit 0", "Archive UP/MYBBS.REP not written"},
      {": > \"$1\"", "Archive UP/MYBBS.REP not written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.packer);
    writeThreeReplies();
    usePacker(c.packer);
    build(" ", ArchiveKind::Zip);
    EXPECT_TRUE(onScreen(c.shown));
    EXPECT_TRUE(dir.exists("UP/MYBBS.MSG"));
    EXPECT_TRUE(allRepliesKept());
  }
}

TEST_F(QwkReplyTest, APackerThatCannotStartIsReported) {
  writeThreeReplies();
  config.set(cfg::packZip, "no-such-packer-here @p @f");
  applyConfig();
  build(" ", ArchiveKind::Zip);
  EXPECT_TRUE(onScreen("Exec error"));
  EXPECT_TRUE(allRepliesKept());
}

TEST_F(QwkReplyTest, BadInputIsReportedAndNoReplyIsLost) {
  const struct {
    const char* what;
    std::vector<IndexedReply> replies;
    const char* shown;
    bool cutShort = false;  // the index ends after the last record's receiver line
  } cases[] = {
      {"a join among the replies",
       {{"** REPLY", "Main Board", 1, "3 Ann", "Hi", "n", "x"},
        {"** JOIN", "Programming", 0, "NOT", "DELETE", "**", ""}},
       "Error in .IDR file. Header mismatch"},
      {"a conference missing from the control file",
       {{"** ENTER", "Nowhere", 1, "All", "Hi", "n", "x"}},
       "Error in .CTL file. Conference Nowhere not found"},
      {"the conference name compared with its case",
       {{"** ENTER", "main board", 1, "All", "Hi", "n", "x"}},
       "Error in .CTL file. Conference main board not found"},
      {"a reply file missing",
       {{"** ENTER", "Main Board", 1, "All", "Hi", "n", "x"},
        {"** ENTER", "Main Board", 2, "All", "Gone", "n", ""}},
       "Could not open UP\\MYBBS.2 for reading"},
      {"a record cut short",
       {{"** ENTER", "Main Board", 1, "All", "Hi", "n", "x"},
        {"** ENTER", "Main Board", 2, "All", "Cut", "n", "y"}},
       "Error in .IDR file. Header mismatch",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeReplies("MYBBS", c.replies);
    if (c.cutShort) {
      const std::string index = dir.read("MYBBS.IDR");
      dir.write("MYBBS.IDR", index.substr(0, index.rfind("Cut\r\n")));
    }
    h.k.screen().clearWindow();
    build(" ");
    EXPECT_TRUE(onScreen(c.shown));
    EXPECT_TRUE(dir.exists("UP/MYBBS.1"));
    EXPECT_EQ(dir.exists("UP/MYBBS.2"), c.cutShort);
    EXPECT_FALSE(dir.exists("UP/MYBBS.REP"));
    // A broken index is also told on the screen, where the box before it left the cursor;
    // the other failures only show their box.
    const bool brokenIndex = std::string_view(c.shown).starts_with("Error in .IDR");
    EXPECT_EQ(h.k.screen().rowText(1).starts_with("Error in .IDR file "), brokenIndex)
        << h.k.screen().dump();
  }
  // Nothing is held back for the user's terminal, to turn up after the program has ended.
  EXPECT_EQ(h.console.printed(), "");
}

TEST_F(QwkReplyTest, MissingFilesAreReported) {
  build("");
  EXPECT_TRUE(onScreen("No replypacket needed"));
  EXPECT_FALSE(dir.exists("UP/MYBBS.MSG"));

  writeThreeReplies();
  std::filesystem::remove(dir.file("MYBBS.CTL"));
  build(" ");
  EXPECT_TRUE(onScreen("Could not open MYBBS.CTL for reading"));

  dir.write("MYBBS.CTL", kControl);
  std::filesystem::remove_all(dir.file("UP/MYBBS.MSG"));
  std::filesystem::create_directory(dir.file("UP/MYBBS.MSG"));  // cannot be opened as a file
  build(" ");
  EXPECT_TRUE(onScreen("Could not open UP/MYBBS.MSG for writing"));
  EXPECT_TRUE(allRepliesKept());
}

TEST_F(QwkReplyTest, AFullDiskWhileWritingKeepsTheReplies) {
  writeThreeReplies();
  // A file size limit fails the writes past it the way a full disk does.
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  small.rlim_cur = 700;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  build(" ");
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(onScreen("Could not write to .MSG file"));
  EXPECT_TRUE(allRepliesKept());
}

}  // namespace
}  // namespace kavrik::test

// The OMEN return packet: HEADERxy.BBS to the byte, the texts under their packet names for
// the packer, and every reply back under its own name when the packet is not made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "reader/packets/return_packets.h"
#include "tests/reader/packets/return_packet_support.h"

namespace kavrik::test {
namespace {

constexpr std::string_view kNames = "1: Main Board\r\n7: Programming\r\n300: Big Numbers\r\n";

// A record laid out by hand: flags, conference and answered number as words, then the
// counted receiver and subject.
std::string record(char flags, std::uint8_t conference, std::uint16_t answered, std::string_view to,
                   std::string_view subject) {
  std::string bytes(150, '\0');
  bytes[0] = flags;
  bytes[1] = static_cast<char>(conference);
  bytes[3] = static_cast<char>(answered & 0xFF);
  bytes[4] = static_cast<char>(answered >> 8);
  bytes[5] = static_cast<char>(to.size());
  bytes.replace(6, to.size(), to);
  bytes[41] = static_cast<char>(subject.size());
  bytes.replace(42, subject.size(), subject);
  return bytes;
}

class OmenReturnTest : public ReturnPacketTest {
 protected:
  OmenReturnTest() { dir.write("BNAMES12.BBS", kNames); }

  const std::string longName = std::string(39, 'R');
  const std::string longSubject = std::string(75, 'S');

  void writeThreeReplies() {
    writeReplies("NEWMSG12",
                 {
                     {"** REPLY", "programming", 1, "1234 John Smith", "Re: Loops", "Y", "one\r\n"},
                     {"** ENTER", "Main Board", 2, "All", "Hello", "n", "two\r\n"},
                     {"** ENTER", "Big Numbers", 5, longName, longSubject, "n", "five\r\n"},
                 });
  }

  void build(std::string_view keys, ArchiveKind kind = ArchiveKind::None) {
    h.console.type(keys);
    buildOmenReturn(h.k, "UP", "NEWMSG12", "12", kind, false);
    EXPECT_EQ(h.console.keysLeft(), 0u);
  }

  bool allRepliesBack() const {
    return dir.exists("UP/NEWMSG12.1") && dir.exists("UP/NEWMSG12.2") &&
           dir.exists("UP/NEWMSG12.5") && !dir.exists("UP/MSG1200.TXT");
  }
};

TEST_F(OmenReturnTest, TheHeaderFileAndTheTextsThePackerGets) {
  writeThreeReplies();
  // The packer notes what it was given and keeps copies, then writes the archive.
  usePacker(
      "echo \"$@\" > args; cat \"$2\" > header; cat \"$3\" \"$4\" \"$5\" > texts; "
      "echo packed > \"$1\"");
  build("", ArchiveKind::Arj);  // an ARJ packet: no question, packed with the ARJ command
  EXPECT_FALSE(onScreen("Choose"));

  // The archive is made in a directory of its own in UP, and takes its name once written.
  const std::string args = dir.read("args");
  EXPECT_NE(args.find("/UP/.kavrik-pack."), std::string::npos) << args;
  EXPECT_EQ(args.substr(args.find("/RETURN12.ARJ ")),
            "/RETURN12.ARJ UP/HEADER12.BBS UP/MSG1200.TXT UP/MSG1201.TXT UP/MSG1204.TXT\n");
  EXPECT_EQ(dir.read("header"),
            record('\x11', 7, 1234, "John Smith", "Re: Loops") +
                record('\x01', 1, 0, "All", "Hello") +
                record('\x01', 300 & 0xFF, 0, longName.substr(0, 35), longSubject.substr(0, 72)));
  EXPECT_EQ(dir.read("texts"), "one\r\ntwo\r\nfive\r\n");  // moved, not rewritten

  EXPECT_TRUE(dir.exists("UP/RETURN12.ARJ"));
  for (const char* gone : {"UP/HEADER12.BBS", "UP/MSG1200.TXT", "UP/NEWMSG12.1", "UP/NEWMSG12.5"}) {
    EXPECT_FALSE(dir.exists(gone)) << gone;
  }
  EXPECT_TRUE(dir.exists("NEWMSG12.IDR"));
}

// The prompt keeps what the user typed: the beginning of a name finds the first conference
// whose name begins with it, while a name in full finds its own line even after such a one.
TEST_F(OmenReturnTest, AConferenceTypedByItsBeginningGoesWhereThePromptFoundIt) {
  dir.write("BNAMES12.BBS", "1: General Chat\r\n5: General\r\n7: Programming\r\nbroken\r\n");
  writeReplies("NEWMSG12", {
                               {"** ENTER", "gen", 1, "All", "A", "n", "one\r\n"},
                               {"** ENTER", "general", 2, "All", "B", "n", "two\r\n"},
                               {"** ENTER", "PROG", 3, "All", "C", "n", "three\r\n"},
                           });
  usePacker("cat \"$2\" > header; echo packed > \"$1\"");
  build("", ArchiveKind::Zip);
  const std::string header = dir.read("header");
  ASSERT_EQ(header.size(), 3u * 150) << h.console.screen().dump();
  EXPECT_EQ(header[1], 1);
  EXPECT_EQ(header[150 + 1], 5);
  EXPECT_EQ(header[300 + 1], 7);
}

// A packet left from an earlier session is replaced, not added to: zip would keep its old
// texts in the archive, and they would travel again.
TEST_F(OmenReturnTest, ZipPacksTheHeaderAndEveryTextIntoANewArchive) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  stage("MSG1209.TXT", "an old reply\r\n");
  makeArchive("zip -q ../UP/return12.zip MSG1209.TXT");
  writeThreeReplies();
  build("1");  // a continued session: the kind is chosen
  ASSERT_TRUE(dir.exists("UP/return12.zip")) << h.console.screen().dump();
  ASSERT_EQ(std::system("cd UP && unzip -Z1 return12.zip > ../listing"), 0);
  EXPECT_EQ(dir.read("listing"), "HEADER12.BBS\nMSG1200.TXT\nMSG1201.TXT\nMSG1204.TXT\n");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "UP")) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"return12.zip"});
}

TEST_F(OmenReturnTest, NoPacketMeansEveryReplyUnderItsOwnName) {
  const struct {
    const char* what;
    const char* packer;
    const char* keys;
    const char* shown;  // at the key wait; the rows are cleared after it
  } cases[] = {
      {"packing refused", "exit 0", "6", nullptr},
      {"escape at the question", "exit 0", "\x1B", nullptr},
      {"the packer fails", "exit 2", "1 ", "Packer ended with exit status 2"},
      {"no archive written", "exit 0", "1 ", "Archive UP/RETURN12.ZIP not written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    usePacker(c.packer);
    if (c.shown) {
      writeThreeReplies();
      h.console.type("1");
      EXPECT_THROW(buildOmenReturn(h.k, "UP", "NEWMSG12", "12", ArchiveKind::None, false),
                   ScriptRanDry);
      EXPECT_TRUE(onScreen(c.shown));
    }
    writeThreeReplies();
    build(c.keys);
    EXPECT_TRUE(allRepliesBack());
    EXPECT_FALSE(dir.exists("UP/MSG1204.TXT"));
    EXPECT_FALSE(dir.exists("UP/RETURN12.ZIP"));
  }
}

TEST_F(OmenReturnTest, BadInputIsReportedAndNoReplyIsLost) {
  const struct {
    const char* what;
    std::string names;
    std::vector<IndexedReply> replies;
    const char* shown;
  } cases[] = {
      {"a conference the names file lacks",
       std::string(kNames),
       {{"** ENTER", "Main Board", 1, "All", "Hi", "n", "x"},
        {"** ENTER", "Nowhere", 2, "All", "Hi", "n", "x"}},
       "Error in BNAMES12.BBS. Conference Nowhere not found"},
      {"a names line without a colon",
       "Main Board\r\n",
       {{"** ENTER", "Main Board", 1, "All", "Hi", "n", "x"}},
       "Error in BNAMES12.BBS. Target ':' not found."},
      {"a number part too long",
       std::string(21, '1') + ": Main Board\r\n",
       {{"** ENTER", "Main Board", 1, "All", "Hi", "n", "x"}},
       "Error in BNAMES12.BBS. Target ':' not found"},
      {"a join among the replies",
       std::string(kNames),
       {{"** ENTER", "Main Board", 1, "All", "Hi", "n", "x"},
        {"** JOIN", "Programming", 0, "NOT", "DELETE", "**", ""}},
       "Error in reply index"},
      {"a reply file missing",
       std::string(kNames),
       {{"** ENTER", "Main Board", 1, "All", "Hi", "n", "x"},
        {"** ENTER", "Main Board", 2, "All", "Gone", "n", ""}},
       "Could not open UP/NEWMSG12.2 for reading"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir.file("UP"));
    std::filesystem::create_directory(dir.file("UP"));
    dir.write("BNAMES12.BBS", c.names);
    writeReplies("NEWMSG12", c.replies);
    build(" ");
    EXPECT_TRUE(onScreen(c.shown));
    EXPECT_TRUE(dir.exists("UP/NEWMSG12.1"));
    EXPECT_FALSE(dir.exists("UP/MSG1200.TXT"));
  }
}

TEST_F(OmenReturnTest, MissingFilesAreReported) {
  build("");
  EXPECT_TRUE(onScreen("No return packet needed"));
  EXPECT_FALSE(dir.exists("UP/HEADER12.BBS"));

  writeThreeReplies();
  std::filesystem::remove(dir.file("BNAMES12.BBS"));
  build(" ");
  EXPECT_TRUE(onScreen("Could not open BNAMES12.BBS for reading"));
  EXPECT_TRUE(allRepliesBack());
}

}  // namespace
}  // namespace kavrik::test

// Replies that go to the BBS and come back: written in read mode with a script as the
// editor, packed at the end of the session with the real archiver, and taken up again by a
// new session in a fresh workspace that finds the packet in its upload directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "reader/replies/reply_index.h"
#include "reader/session/session_end.h"
#include "tests/reader/session/session_scenario.h"
#include "tools/qwk_packet_generator.h"

namespace kavrik::test {
namespace {

namespace gen = qwkgen;

// Read the first message, then the writing commands, each typed at the read prompt.
constexpr std::string_view kReadFirst = "\x18\r";
constexpr std::string_view kLongReceiver = "Abcdefghijklmnopqrstuvwxy";  // 25 characters

// The texts the editor adds, one per call: short, over two QWK blocks, and one line.
const std::vector<std::string> kTexts = {
    "Yes, here.\n",
    "A longer text that runs past the first block of a reply packet, so that its last block "
    "is only partly filled and the copy must stop at the first NUL byte of it.\nSecond line.\n",
    "News for everyone.\n",
};

using Files = std::map<std::string, std::string>;

std::vector<ReplyRecord> records(const std::string& indexPath) {
  std::vector<ReplyRecord> found;
  ReplyIndexReader reader(indexPath);
  ReplyRecord record;
  while (reader.next(record) == ReadRecordResult::Record) found.push_back(record);
  return found;
}

// The fields a return packet carries; the subject as far as the packet holds it.
void expectSameRecords(const std::vector<ReplyRecord>& back, const std::vector<ReplyRecord>& sent,
                       std::size_t subjectWidth) {
  ASSERT_EQ(back.size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i + 1));
    EXPECT_EQ(back[i].kind, sent[i].kind);
    EXPECT_EQ(back[i].filePath, sent[i].filePath);
    EXPECT_EQ(back[i].messageNumber, sent[i].messageNumber);
    EXPECT_EQ(back[i].receiver, sent[i].receiver);
    EXPECT_EQ(back[i].subject, sent[i].subject.substr(0, subjectWidth));
    EXPECT_EQ(back[i].isPrivate(), sent[i].isPrivate());
  }
}

// What threeReplies wrote, so that the comparison covers each case it is meant to.
void expectThreeReplies(const std::vector<ReplyRecord>& sent) {
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].kind, ReplyRecordKind::Reply);
  EXPECT_EQ(sent[1].receiver, kLongReceiver);
  EXPECT_TRUE(sent[1].isPrivate());
  EXPECT_EQ(sent[2].receiver, "All");
  EXPECT_NE(sent[2].conference, sent[0].conference);
}

std::vector<std::string> conferences(const std::vector<ReplyRecord>& list) {
  std::vector<std::string> names;
  for (const ReplyRecord& record : list) names.push_back(record.conference);
  return names;
}

// The keys of the three replies: an answer to the first message, a private new message to a
// 25-character receiver, and a new message to All in the conference typed as its first letters.
std::string threeReplies(std::string_view otherConference) {
  return std::string(kReadFirst) + "reply\r\r\rn\r" + "enter\r\r" + std::string(kLongReceiver) +
         "\rPrivate matter\ry" + "enter\r" + std::string(otherConference) + "\r\rNews\r";
}

// A second workspace: its own directory with the packet in DL and the return packet in UP,
// the same configuration, and a reader that knows nothing of the first session.
struct FreshWorkspace {
  FreshWorkspace(const TempDir& first, const ConfigRecord& config, std::string_view packet,
                 std::string_view returnPacket) {
    std::filesystem::create_directory(dir.path() / "DL");
    std::filesystem::create_directory(dir.path() / "UP");
    ConfigRecord same = config;
    saveConfigAs(same, "KAVRIK");
    for (const std::string_view name : {packet, returnPacket}) {
      if (!name.empty()) dir.write(name, first.read(name));
    }
  }

  TempDir dir;
  ReaderHarness h;
};

struct RoundTripTest : SessionScenario {
  RoundTripTest() {
    config.set(cfg::yourName, "My Name");
    config.set(cfg::linesPerScreen, 0);
    config.set(cfg::editorPath, dir.file("editor.sh"));
    // GaLink scripts are used as they are: no compiler to wait for.
    config.set(cfg::terminalProgram, 2);
    applyConfig();
    dir.write("editor.sh", "#!/bin/sh\nn=$(cat " + dir.file("count") +
                               " 2>/dev/null || echo 0)\nn=$((n+1))\necho $n > " +
                               dir.file("count") + "\ncat " + dir.file("text") + "$n >> \"$1\"\n");
    std::filesystem::permissions(dir.path() / "editor.sh", std::filesystem::perms::owner_all);
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
      dir.write("text" + std::to_string(i + 1), kTexts[i]);
    }
  }

  // The first session: the packet picked, the replies written, then the session ended as
  // "goodbye" ends it, the delete questions answered No. What was written is kept.
  void writeReplies(std::string_view packet, std::string_view readModeKeys) {
    runUntilWaiting("1" + std::string(packet) + "\r" + std::string(readModeKeys));
    ASSERT_TRUE(onScreen("Read Command:")) << h.console.screen().dump();
    written = files(dir.path() / "UP");
    writtenIndex = dir.read(h.k.session.padBase + ".IDR");
    h.console.type("22");
    endSession(h.k);
  }

  // writeReplies with the three replies, for a session whose end packs them: only the
  // return packet is left in UP.
  void sendThreeReplies(std::string_view packet, std::string_view otherConference,
                        std::string_view returnPacket) {
    writeReplies(packet, threeReplies(otherConference));
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(files(dir.path() / "UP").size(), 1u) << h.console.screen().dump();
    ASSERT_TRUE(dir.exists("UP/" + std::string(returnPacket)));
    sent = records(dir.file(h.k.session.padBase + ".IDR"));
    expectThreeReplies(sent);
  }

  // A new session on the packet in the fresh workspace, the old return packet's question
  // answered Analyze; true when it reached read mode's prompt.
  static bool analyze(FreshWorkspace& fresh, std::string_view packet) {
    runOn(fresh.h, "1" + std::string(packet) + "\r1");
    const std::string screen = fresh.h.console.screen().dump();
    EXPECT_NE(screen.find("Read Command:"), std::string::npos) << screen;
    return screen.find("Read Command:") != std::string::npos;
  }

  static Files files(const std::filesystem::path& directory) {
    Files found;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
      std::ifstream in(entry.path(), std::ios::binary);
      found[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return found;
  }

  Files written;
  std::string writtenIndex;
  std::vector<ReplyRecord> sent;
};

TEST_F(RoundTripTest, QwkRepliesComeBackFromTheReplyPacket) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  KAVRIK_REQUIRE_ARCHIVER("unzip");
  gen::Packet packet;
  packet.bbsId = "MYBBS";
  gen::Message question;
  question.number = 4711;
  question.from = "Ann Author";
  question.to = "All";
  question.subject = "Anyone there?";
  question.text = "Is anybody reading this?\n";
  gen::Message other;
  other.number = 4712;
  other.subject = "Compilers";
  other.text = "Which one?\n";
  packet.conferences = {{0, "Main Board", {question}, {}, true},
                        {7, "Programming", {other}, {}, true}};
  const std::vector<std::string> packetFiles = gen::writePacket(packet, dir.path() / "stage");
  ASSERT_FALSE(packetFiles.empty());
  ASSERT_TRUE(gen::zipPacket(dir.path() / "stage", packetFiles, dir.path() / "DL/MYBBS.QWK"));

  sendThreeReplies("MYBBS.QWK", "prog", "MYBBS.REP");
  FreshWorkspace fresh(dir, config, "DL/MYBBS.QWK", "UP/MYBBS.REP");
  ASSERT_TRUE(analyze(fresh, "MYBBS.QWK"));

  // The packet carries the text without carriage returns, and the analysis ends each
  // reply with two line feeds.
  Files expected;
  for (const auto& [name, text] : written) {
    std::string bare;
    for (const char c : text) {
      if (c != '\r') bare += c;
    }
    expected[name] = bare + "\n\n";
  }
  EXPECT_EQ(files(fresh.dir.path() / "UP"), expected);
  const std::vector<ReplyRecord> back = records(fresh.dir.file("MYBBS.IDR"));
  expectSameRecords(back, sent, 25);
  EXPECT_EQ(conferences(back),
            (std::vector<std::string>{"Main Board", "Main Board", "Programming"}));
}

// SYSTEM12.BBS: the BBS name head, then a rights record per conference, both writable.
std::string omenRights() {
  std::string file(1, '\x08');
  file += "Omen BBS";
  file.resize(41, '\0');
  for (const char conference : {5, 12}) {
    std::string record(20, '\0');
    record[0] = conference;
    record[1] = 1;
    file += record;
  }
  return file;
}

std::string readingFixture(std::string_view name) {
  std::string content;
  EXPECT_TRUE(platform::readWholeFile(
      std::string(KAVRIK_FIXTURES) + "/reading/" + std::string(name), content));
  return content;
}

struct OmenRoundTrip : RoundTripTest {
  OmenRoundTrip() {
    stage("NEWMSG12.TXT", readingFixture("readmode_omen.txt"));
    stage("BNAMES12.BBS", readingFixture("readmode_bnames.bbs"));
    stage("SYSTEM12.BBS", omenRights());
    makeArchive("zip -q ../DL/OMEN12.ZIP NEWMSG12.TXT BNAMES12.BBS SYSTEM12.BBS");
  }
};

TEST_F(OmenRoundTrip, RepliesComeBackFromTheReturnPacket) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  KAVRIK_REQUIRE_ARCHIVER("unzip");
  sendThreeReplies("OMEN12.ZIP", "local", "RETURN12.ZIP");
  EXPECT_EQ(sent[2].conference, "local");  // as typed
  FreshWorkspace fresh(dir, config, "DL/OMEN12.ZIP", "UP/RETURN12.ZIP");
  ASSERT_TRUE(analyze(fresh, "OMEN12.ZIP"));

  // The texts travel untouched.
  EXPECT_EQ(files(fresh.dir.path() / "UP"), written);
  const std::vector<ReplyRecord> back = records(fresh.dir.file("NEWMSG12.IDR"));
  expectSameRecords(back, sent, 72);
  EXPECT_EQ(conferences(back),
            (std::vector<std::string>{"General Chat", "General Chat", "Local Chat"}));
}

// A reply killed before the packet is built leaves a gap in the numbers of the texts; each
// text still comes back with its own header.
TEST_F(OmenRoundTrip, AKilledReplyLeavesNoGapBetweenHeadersAndTexts) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  KAVRIK_REQUIRE_ARCHIVER("unzip");
  writeReplies("OMEN12.ZIP", threeReplies("local") + "replies\rkill 2\ryread\r");
  ASSERT_EQ(written.size(), 2u);
  ASSERT_TRUE(dir.exists("UP/RETURN12.ZIP")) << h.console.screen().dump();
  const std::vector<ReplyRecord> kept = records(dir.file("NEWMSG12.IDR"));
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_TRUE(isRecordOfReply(kept[1], "NEWMSG12", 3));

  FreshWorkspace fresh(dir, config, "DL/OMEN12.ZIP", "UP/RETURN12.ZIP");
  ASSERT_TRUE(analyze(fresh, "OMEN12.ZIP"));
  EXPECT_EQ(files(fresh.dir.path() / "UP"), written);
  expectSameRecords(records(fresh.dir.file("NEWMSG12.IDR")), kept, 72);
}

// A GRAB session sends its replies with the upload script, which leaves them where they
// are: the next session finds the index and the files, continues with them by default, and
// replies mode shows them.
TEST_F(RoundTripTest, GrabRepliesStayForTheNextSession) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  KAVRIK_REQUIRE_ARCHIVER("unzip");
  dir.write("GLINK.CFS", "** MAINROUTINE\r\n** MAINEND\r\n");
  stage("MYBBS", readingFixture("readmode_grab.pad"));
  makeArchive("zip -q ../DL/MYBBS.ZIP MYBBS");

  writeReplies("MYBBS.ZIP", threeReplies("tech"));
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(files(dir.path() / "UP"), written);
  EXPECT_TRUE(dir.exists("mybbs.scr"));

  FreshWorkspace fresh(dir, config, "DL/MYBBS.ZIP", "");
  for (const auto& [name, text] : written) fresh.dir.write("UP/" + name, text);
  fresh.dir.write("MYBBS.IDR", writtenIndex);
  EXPECT_FALSE(runOn(fresh.h, "1MYBBS.ZIP\r\rreplies\r"));
  const std::string screen = fresh.h.console.screen().dump();
  EXPECT_NE(screen.find("3 messages available"), std::string::npos) << screen;
  EXPECT_EQ(files(fresh.dir.path() / "UP"), written);
  EXPECT_EQ(fresh.dir.read("MYBBS.IDR"), writtenIndex);
}

}  // namespace
}  // namespace kavrik::test

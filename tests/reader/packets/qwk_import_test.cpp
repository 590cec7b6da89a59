#include "reader/packets/qwk_import.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "reader/packets/qwk_pad_writer.h"
#include "reader/pad/pad_index.h"
#include "tests/reader/packets/qwk_packet_support.h"
#include "tests/reader/reader_fixture.h"
#include "tests/reader/session/session_scenario.h"
#include "tests/support/index_snapshot.h"
#include "tests/support/temp_dir.h"
#include "tools/qwk_packet_generator.h"

namespace kavrik::test {
namespace {

namespace gen = qwkgen;

int countOf(const std::string& text, std::string_view what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

struct QwkImportTest : ::testing::Test {
  QwkImportTest() { h.k.session.padBase = "MYBBS"; }

  void write(const gen::Packet& packet) {
    ASSERT_FALSE(gen::writePacket(packet, dir.path()).empty());
  }
  QwkImportResult convert() { return convertQwk(h.k, "MYBBS.QWP"); }
  std::string pad() const { return dir.read("MYBBS.QWP"); }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  ReaderHarness h;
};

TEST(QwkNumbers, MbfRecordNumbers) {
  struct Case {
    std::array<std::uint8_t, 4> bytes;
    std::uint32_t value;
  };
  for (const Case& c : std::vector<Case>{
           {{0x00, 0x00, 0x00, 0x81}, 1},
           {{0x00, 0x00, 0x00, 0x82}, 2},
           {{0x00, 0x00, 0x60, 0x83}, 7},
           {{0x00, 0x00, 0x10, 0x85}, 18},
           {{0x00, 0x40, 0x1C, 0x8E}, 10000},
           {{0x00, 0x00, 0x00, 0x00}, 0},            // zero
           {{0xFF, 0xFF, 0xFF, 0x00}, 0},            // exponent 0 is zero whatever the mantissa
           {{0x00, 0x00, 0x80, 0x81}, 1},            // the sign bit is not looked at
           {{0x00, 0x00, 0x00, 0xFF}, 0xFFFFFFFFu},  // absurd exponent: far past any file
       }) {
    EXPECT_EQ(mbfToLong(c.bytes), c.value) << c.value;
  }
  // The generator's encoding is the one the import reads.
  for (std::uint32_t n : {1u, 2u, 3u, 127u, 128u, 129u, 65535u, 65536u, 1000003u, 16777215u}) {
    EXPECT_EQ(mbfToLong(gen::longToMbf(n)), n);
  }
}

TEST(QwkNumbers, DateTexts) {
  struct Case {
    const char* date;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{
           {"12-31-93", "31th Dec, 93"},
           {"03-02-94", "02nd Mar, 94"},
           {"01-01-94", "01st Jan, 94"},
           {"07-03-94", "03rd Jul, 94"},
           {"11-21-94", "21th Nov, 94"},
           {"02-22-94", "22th Feb, 94"},
           {"13-05-94", "05th , 94"},  // no month outside 1 to 12
           {"00-05-94", "05th , 94"},
           {"XX-YY-ZZ", "YYth , ZZ"},
           {"03-0", "0th Mar, "},  // a date cut short by a NUL
       }) {
    EXPECT_EQ(qwkDateText(c.date), c.text) << c.date;
  }
}

// The names and the subject end at a NUL, lose their trailing blanks only, and keep 24 of
// their 25 characters.
TEST(QwkNumbers, NameAndSubjectFields) {
  struct Case {
    std::string field;  // the 25 characters of the receiver, sender and subject alike
    std::string kept;
  };
  for (const Case& c : std::vector<Case>{
           {std::string(25, ' '), ""},
           {"Ann Lee" + std::string(18, ' '), "Ann Lee"},
           {"  Ann  Lee\t" + std::string(14, ' '), "  Ann  Lee\t"},
           {"Ann" + std::string(1, '\0') + "Lee" + std::string(18, ' '), "Ann"},
           {std::string(1, '\0') + std::string(24, 'x'), ""},
           {"Ann   " + std::string(1, '\0') + "Lee" + std::string(15, ' '), "Ann"},
           {std::string(24, 'y') + "z", std::string(24, 'y')},  // the 25th is dropped
           {std::string(23, 'y') + " z", std::string(23, 'y')},
       }) {
    gen::Message m = msg(1, "Subject", "");
    m.headerPatches = {{21, c.field}, {46, c.field}, {71, c.field}};
    const QwkHeader header = parseQwkHeader(gen::headerBlock(m, 0, 1, false));
    EXPECT_EQ(header.to, c.kept);
    EXPECT_EQ(header.from, c.kept);
    EXPECT_EQ(header.subject, c.kept);
  }
}

TEST(QwkNumbers, ReferenceFields) {
  struct Case {
    const char* field;  // the 8 characters at offset 108
    const char* replyTo;
  };
  for (const Case& c : std::vector<Case>{
           {"        ", ""},
           {"0       ", ""},  // the message answers none
           {"00000000", ""},
           {"   0    ", ""},
           {"10      ", "10"},
           {"12345678", "1234567"},  // the 8th character is dropped
           {"   42   ", "   42"},
       }) {
    gen::Message m = msg(1, "Subject", "");
    m.headerPatches = {{108, c.field}};
    const auto block = gen::headerBlock(m, 0, 1, false);
    EXPECT_EQ(parseQwkHeader(block).replyTo, c.replyTo) << c.field;
  }
}

// Bytes of any length reach the pad whole, however they fall on the buffer; text put in
// with withCrLf has CR LF line ends.
TEST(QwkPadWriterTest, WritesInPieces) {
  TempDir dir;
  const std::string big = std::string(70'000, 'x') + "\r\n" + std::string(70'000, 'y');
  const std::string_view text = "a\n\nb\n";
  {
    QwkPadWriter pad("PAD.QWP");
    pad.write(big);
    EXPECT_EQ(pad.written(), big.size());
    char* out = pad.room(2 * text.size());
    pad.commit(withCrLf(text, out));
    EXPECT_EQ(pad.written(), big.size() + 8);
    EXPECT_TRUE(pad.close());
  }
  EXPECT_EQ(dir.read("PAD.QWP"), big + "a\r\n\r\nb\r\n");
}

// Line ends anywhere, alone or in runs, in texts shorter and longer than the pieces the
// writer takes at once; the output buffer holds exactly twice the text, the most it needs.
TEST(QwkPadWriterTest, LineEndsAnywhere) {
  for (const char lineEnd : {'\n', static_cast<char>(0xE3)}) {
    for (std::size_t size = 0; size <= 40; ++size) {
      for (std::size_t step = 1; step <= 17; ++step) {
        std::string text;
        std::string expected;
        for (std::size_t i = 0; i < size; ++i) {
          const bool end = (i * 7 + size) % step == 0;
          text += end ? lineEnd : static_cast<char>('a' + i % 26);
          expected += end ? std::string("\r\n") : std::string(1, text.back());
        }
        std::vector<char> out(2 * size);
        const std::size_t length = withCrLf(text, out.data(), lineEnd);
        EXPECT_EQ(std::string(out.data(), length), expected) << size << " " << step;
      }
    }
  }
}

// A small packet with the cases that shape the pad's header lines, converted byte for byte.
TEST_F(QwkImportTest, ConvertsAPacketByteForByte) {
  gen::Packet packet;
  packet.bbsName = "Test BBS";
  gen::Message longNames = msg(1, "Happy new year", "Line one\nLine two\n");
  longNames.status = '~';  // a comment to the operator: no mark
  longNames.date = "12-31-93";
  longNames.time = "23:59";
  longNames.from = "Sam Sysop";
  longNames.to = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 characters: the 25th is dropped
  gen::Message headerOnly = msg(2, "123456789012345678901234", "");  // 24 characters, 1 block
  headerOnly.status = '*';
  headerOnly.from = "Ann";
  headerOnly.to = "Sam Sysop";
  headerOnly.replyTo = 1;
  gen::Message privateOne = msg(7, "Hi",
                                "A\x1A"
                                "B\n");
  privateOne.status = '+';
  privateOne.date = "01-01-94";
  gen::Message readOne = msg(8, "Read", "x");
  readOne.status = '-';
  readOne.from = "Bob";
  readOne.to = "Ann";
  packet.conferences = {{5, "Fives", {privateOne, readOne}, {}, true},
                        {0, "Main Board", {longNames, headerOnly}, {}, true}};
  write(packet);

  EXPECT_EQ(convert(), QwkImportResult::Converted);
  const std::string expected =
      // 000.NDX comes before 005.NDX in the directory
      "Main Board message #1 from Sam Sysop to ABCDEFGHIJKLMNOPQRSTUVWX.\n"
      "   Entered on 31th Dec, 93 at 23:59, 2 lines.\n"
      "\n"
      "Subject: Happy new year\n"
      "=======================\n"
      "\n"
      "Line one\nLine two\n" +
      std::string(110, ' ') +
      "\n\n"
      "Main Board message #2 from Ann to Sam Sysop (PRIVATE) (read).\n"
      "   Entered on 02nd Mar, 94 at 21:15, 0 lines.\n"
      "   Reply to msg # 1.\n"
      "\n"
      "Subject: 123456789012345678901234\n"
      "=================================\n"
      "\n"
      "\n\n"
      "Fives message #7 from SYSOP to ALL (PRIVATE).\n"
      "   Entered on 01st Jan, 94 at 21:15, 1 lines.\n"
      "\n"
      "Subject: Hi\n"
      "===========\n"
      "\n"
      "A B\n" +
      std::string(124, ' ') +
      "\n\n"
      "Fives message #8 from Bob to Ann (read).\n"
      "   Entered on 02nd Mar, 94 at 21:15, 1 lines.\n"
      "\n"
      "Subject: Read\n"
      "=============\n"
      "\n"
      "x\n" +
      std::string(126, ' ') + "\n\n";
  EXPECT_EQ(pad(), crlf(expected));
  EXPECT_EQ(h.row(25).substr(0, 30), "Converting conference Fives: 4");
}

TEST_F(QwkImportTest, KeepsControlFileAndWritesConferenceFile) {
  gen::Packet packet;
  packet.bbsName = "Test BBS";
  packet.options.extraFiles = true;
  packet.conferences = {{0, "Main Board", {msg(1, "One", "a\n")}, {}, true},
                        {12, "Chat Room", {msg(2, "Two", "b\n")}, {}, true}};
  write(packet);
  const std::string control = dir.read("CONTROL.DAT");
  dir.write("MYBBS.CTL", "from an earlier session");

  EXPECT_EQ(convert(), QwkImportResult::Converted);
  EXPECT_EQ(dir.read("MYBBS.CTL"), control);
  EXPECT_EQ(dir.read("MYBBS.CNF"), "Test BBS\r\nMain Board\r\n+---+--\r\nChat Room\r\n+---+--\r\n");
  // The files used are gone; everything else the packet brought stays. The packet showed
  // that its BBS reads QWKE lines, and the note of it stays for the replies. MYBBS.NDX is the
  // summary file of the index, taken down as the pad was written.
  EXPECT_EQ(files(),
            (std::vector<std::string>{"DOOR.ID", "MYBBS.CNF", "MYBBS.CTL", "MYBBS.NDX", "MYBBS.QWE",
                                      "MYBBS.QWP", "PERSONAL.NDX", "VOTING.DAT"}));
}

TEST_F(QwkImportTest, ANulEndsAConferenceName) {
  gen::Packet packet;
  packet.bbsName = "Test BBS";
  packet.conferences = {{0, "Main Board", {msg(1, "One", "a\n")}, {}, true}};
  write(packet);
  std::string control = dir.read("CONTROL.DAT");
  control.replace(control.find("Main Board"), 10, std::string("Main\0Board", 10));
  dir.write("CONTROL.DAT", control);

  EXPECT_EQ(convert(), QwkImportResult::Converted);
  EXPECT_EQ(pad().rfind("Main message #1 from SYSOP to ALL.\r\n", 0), 0u) << pad();
  EXPECT_EQ(dir.read("MYBBS.CNF"), "Test BBS\r\nMain\r\n+---+--\r\n");
}

TEST_F(QwkImportTest, LeavesAnExistingConferenceFileAlone) {
  gen::Packet packet;
  packet.conferences = {{0, "Main Board", {msg(1, "One", "a\n")}, {}, true}};
  write(packet);
  dir.write("mybbs.cnf", "Edited by hand\r\nMain Board\r\n-------");

  EXPECT_EQ(convert(), QwkImportResult::Converted);
  EXPECT_EQ(dir.read("mybbs.cnf"), "Edited by hand\r\nMain Board\r\n-------");
  EXPECT_FALSE(dir.exists("MYBBS.CNF"));
}

// A new packet's pad never goes with the index of the pad it replaces, even when the old
// stamp happens to fit the new pad's time.
TEST_F(QwkImportTest, TheIndexOfThePadReplacedGoesWithIt) {
  gen::Packet packet;
  packet.conferences = {{0, "Main Board", {msg(1, "One", "a\n")}, {}, true}};
  write(packet);
  dir.write("MYBBS.QWP", "the pad of an earlier packet");
  dir.write("mybbs.idx", "42\n10\n");

  EXPECT_EQ(convert(), QwkImportResult::Converted);
  EXPECT_EQ(files(),
            (std::vector<std::string>{"MYBBS.CNF", "MYBBS.CTL", "MYBBS.NDX", "MYBBS.QWP"}));
}

// What real BBS software sends: lower-case names, LF-only CONTROL.DAT ending in Ctrl-Z,
// conference numbers of 4 and 5 digits, an active byte of 0xFF, long lines, ANSI art.
TEST_F(QwkImportTest, ReadsTheDeviationsOfRealPackets) {
  gen::Packet packet;
  packet.options.lowerCaseNames = true;
  packet.options.controlLfOnly = true;
  packet.options.controlCtrlZ = true;
  packet.options.zeroReferences = true;
  gen::Message odd = msg(1, "Odd active byte", std::string(200, 'L') + "\n\x1B[1;33m\xDB\xDC\n");
  odd.active = 0xFF;
  packet.conferences = {{1001, "Four Digits", {odd}, {}, true},
                        {10001, "Five Digits", {msg(2, "Far away", "net\n")}, {}, true}};
  write(packet);

  EXPECT_EQ(convert(), QwkImportResult::Converted);
  const std::string pad = this->pad();
  // "10001.ndx" sorts before "1001.ndx".
  EXPECT_LT(pad.find("Five Digits message #2"), pad.find("Four Digits message #1"));
  EXPECT_NE(pad.find("   Entered on 02nd Mar, 94 at 21:15, 2 lines.\r\n"), std::string::npos);
  EXPECT_NE(pad.find(std::string(200, 'L') + "\r\n\x1B[1;33m\xDB\xDC\r\n"), std::string::npos);
  EXPECT_EQ(pad.find("Reply to msg"), std::string::npos);
  EXPECT_EQ(dir.read("MYBBS.CNF"),
            "Kavrik Demo BBS\r\nFour Digits\r\n+---+--\r\nFive Digits\r\n+---+--\r\n");
  EXPECT_EQ(files(),
            (std::vector<std::string>{"MYBBS.CNF", "MYBBS.CTL", "MYBBS.NDX", "MYBBS.QWP"}));
}

// The demo packet converts into a pad that the pad index reads message for message.
TEST_F(QwkImportTest, DemoPacketGivesAnIndexablePad) {
  const gen::Packet demo = gen::demoPacket();
  write(demo);
  std::size_t messages = 0;
  for (const auto& conference : demo.conferences) messages += conference.messages.size();

  EXPECT_EQ(convert(), QwkImportResult::Converted);
  h.k.session.padFile = "MYBBS.QWP";
  const std::optional<int> indexed = buildIndex(h.k, "MYBBS.QWP");
  ASSERT_TRUE(indexed.has_value());
  EXPECT_EQ(*indexed, static_cast<int>(messages));
  EXPECT_EQ(countOf(pad(), " to Demo User"), 3);
}

struct Failure {
  const char* name;
  void (*prepare)(const TempDir& dir);
  QwkImportResult result;
  const char* text;
};

gen::Packet twoConferences() {
  gen::Packet packet;
  packet.conferences = {{0, "Main Board", {msg(1, "One", "a\n")}, {}, true},
                        {5, "Unlisted", {msg(2, "Two", "b\n")}, {}, false}};
  return packet;
}

TEST_F(QwkImportTest, FailuresAreShownAndReported) {
  const std::vector<Failure> failures = {
      {"no MESSAGES.DAT",
       [](const TempDir& d) {
         gen::writePacket(twoConferences(), d.path());
         std::filesystem::remove(d.path() / "MESSAGES.DAT");
       },
       QwkImportResult::PacketFailed, "Could not open MESSAGES.DAT for reading"},
      {"no CONTROL.DAT",
       [](const TempDir& d) {
         gen::writePacket(twoConferences(), d.path());
         std::filesystem::remove(d.path() / "CONTROL.DAT");
       },
       QwkImportResult::ControlFailed, "Could not open CONTROL.DAT for reading"},
      {"pad not writable",
       [](const TempDir& d) {
         gen::writePacket(twoConferences(), d.path());
         std::filesystem::create_directory(d.path() / "MYBBS.QWP");
       },
       QwkImportResult::PacketFailed, "Could not open MYBBS.QWP for writing"},
      {"unlisted conference",
       [](const TempDir& d) { gen::writePacket(twoConferences(), d.path()); },
       QwkImportResult::PacketFailed, "Conference number 5 not found in CONTROL.DAT"},
      {"control file without a conference list",
       [](const TempDir& d) {
         gen::writePacket(twoConferences(), d.path());
         d.write("CONTROL.DAT", "Short BBS\r\nTown\r\n555\r\n");
       },
       QwkImportResult::PacketFailed, "Conference number 0 not found in CONTROL.DAT"},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    TempDir each;
    ReaderHarness run;
    f.prepare(each);
    run.console.press(' ');
    EXPECT_EQ(convertQwk(run.k, "MYBBS.QWP"), f.result);
    EXPECT_NE(run.row(12).find(f.text), std::string::npos) << run.row(12);
    EXPECT_EQ(run.row(25).substr(0, 28), "Press any key to continue...");
    EXPECT_EQ(run.console.keysLeft(), 0u);
  }
}

TEST_F(QwkImportTest, ConferencesBeforeAMissingOneStayInThePad) {
  write(twoConferences());
  h.console.press(' ');
  EXPECT_EQ(convert(), QwkImportResult::PacketFailed);
  EXPECT_NE(pad().find("Main Board message #1 from SYSOP to ALL."), std::string::npos);
  // Nothing is thrown away after a failure: the packet can be converted again once mended.
  EXPECT_TRUE(dir.exists("MESSAGES.DAT"));
  EXPECT_TRUE(dir.exists("005.NDX"));
  EXPECT_TRUE(dir.exists("CONTROL.DAT"));
  EXPECT_FALSE(dir.exists("000.NDX"));
}

// Files written while it lives may grow to the given size and no further: a write beyond
// fails as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int);
};

// A pad that cannot be written completely is a failure, and the packet stays whole so that
// it can be converted again once there is room.
TEST_F(QwkImportTest, APadThatCannotBeWrittenKeepsThePacket) {
  struct Case {
    const char* name;
    int messagesPerConference;
    rlim_t padLimit;
  };
  // About 1100 bytes of pad per message; the pad is written through a 64 KB buffer.
  for (const Case& c : std::vector<Case>{
           {"the disk fills up in the second conference", 100, 150'000},
           {"only the last flush fails", 2, 1'000},
       }) {
    SCOPED_TRACE(c.name);
    TempDir each;
    ReaderHarness run;
    gen::Packet packet;
    packet.conferences = {{0, "Main Board", {}, {}, true}, {5, "Fives", {}, {}, true}};
    for (gen::Conference& conference : packet.conferences) {
      for (int i = 1; i <= c.messagesPerConference; ++i) {
        conference.messages.push_back(msg(static_cast<std::uint32_t>(i), "Filler",
                                          std::string(19, '\n') + std::string(900, 'x')));
      }
    }
    const std::vector<std::string> packetFiles = gen::writePacket(packet, each.path());
    ASSERT_FALSE(packetFiles.empty());
    run.console.press(' ');

    QwkImportResult result;
    {
      const FileSizeLimit limit(c.padLimit);
      result = convertQwk(run.k, "MYBBS.QWP");
    }
    EXPECT_EQ(result, QwkImportResult::PacketFailed);
    EXPECT_NE(run.row(12).find("Could not write to MYBBS.QWP"), std::string::npos) << run.row(12);
    EXPECT_EQ(run.row(25).substr(0, 28), "Press any key to continue...");
    EXPECT_EQ(run.console.keysLeft(), 0u);
    for (const std::string& file : packetFiles) EXPECT_TRUE(each.exists(file)) << file;
    EXPECT_FALSE(each.exists("MYBBS.CTL"));
    EXPECT_FALSE(each.exists("MYBBS.CNF"));
  }
}

TEST_F(QwkImportTest, FailedRenameIsShownAndTheConversionStands) {
  gen::Packet packet;
  packet.conferences = {{0, "Main Board", {msg(1, "One", "a\n")}, {}, true}};
  write(packet);
  std::filesystem::create_directories(dir.path() / "MYBBS.CTL" / "inside");
  h.console.press(' ');

  EXPECT_EQ(convert(), QwkImportResult::Converted);
  EXPECT_NE(h.row(12).find("Could not rename CONTROL.DAT to MYBBS.CTL (Unknown error)"),
            std::string::npos)
      << h.row(12);
  EXPECT_FALSE(dir.exists("MESSAGES.DAT"));
  EXPECT_TRUE(dir.exists("CONTROL.DAT"));
}

TEST_F(QwkImportTest, APlantedLinkDoesNotLeadThePadOutOfTheDirectory) {
  TempDir outside(false);
  outside.write("precious", "keep me");
  gen::Packet packet;
  packet.conferences = {{0, "Main Board", {msg(1, "One", "a\n")}, {}, true}};
  write(packet);
  std::filesystem::create_symlink(outside.path() / "precious", dir.path() / "mybbs.qwp");

  EXPECT_EQ(convert(), QwkImportResult::Converted);
  EXPECT_EQ(outside.read("precious"), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "MYBBS.QWP"));
  EXPECT_NE(pad().find("Main Board message #1"), std::string::npos);
}

TEST_F(QwkImportTest, NoConferenceIndexGivesAnEmptyPad) {
  gen::Packet packet;
  packet.conferences = {{0, "Main Board", {msg(1, "One", "a\n")}, {}, true}};
  write(packet);
  std::filesystem::rename(dir.path() / "000.NDX", dir.path() / "ABC.NDX");
  dir.write("12.NDX", std::string("\0\0\0\x82\0", 5));

  EXPECT_EQ(convert(), QwkImportResult::Converted);
  EXPECT_EQ(pad(), "");
  EXPECT_EQ(h.row(25).substr(0, 23), "Scanning conferences...");
  // Names that are no conference numbers are passed over and left alone.
  EXPECT_TRUE(dir.exists("ABC.NDX"));
  EXPECT_TRUE(dir.exists("12.NDX"));
}

// Damaged packets from strangers: each converts what it can and stops cleanly.
TEST_F(QwkImportTest, DamagedPacketsConvertWhatTheyCan) {
  using PacketDamage = void (*)(gen::Packet&);
  using FileDamage = void (*)(const std::filesystem::path&);
  struct Case {
    const char* name;
    PacketDamage packetDamage;         // applied before the packet is written
    FileDamage fileDamage;             // applied to the files written
    std::vector<std::string> present;  // texts the pad holds
    int messages;                      // first header lines in the pad
  };
  const std::vector<Case> cases = {
      {"index past the end, then to block 0",
       [](gen::Packet& p) {
         p.conferences[0].extraIndexBlocks = {1000, 0, 2};
       },
       nullptr,
       {"#1 from", "#2 from"},
       2},
      {"index to block 0 first",
       [](gen::Packet& p) {
         p.conferences.push_back({3, "Three", {}, {0, 2}, true});
       },
       nullptr,
       {"#1 from", "#2 from"},
       2},
      {"block count 0 and garbage",
       [](gen::Packet& p) {
         p.conferences[0].messages[0].headerPatches = {{116, "0     "}};
         p.conferences[0].messages[1].headerPatches = {{116, "ZZZZZZ"}};
       },
       nullptr,
       {"#1 from SYSOP to ALL.\r\n   Entered on 02nd Mar, 94 at 21:15, 0 lines.",
        "#2 from SYSOP to ALL.\r\n   Entered on 02nd Mar, 94 at 21:15, 0 lines."},
       2},
      {"huge block count reads on to the end of the file",
       [](gen::Packet& p) {
         p.conferences[0].messages[0].headerPatches = {{116, "99999 "}};
       },
       nullptr,
       {"first\r\n", "2      03-02-94", "#2 from"},
       2},
      {"non-digit header fields",
       [](gen::Packet& p) {
         p.conferences[0].messages[0].headerPatches = {{1, "ABCDEFG"}, {8, "XX/YY/ZZ"}};
       },
       nullptr,
       {"message #ABCDEF from", "Entered on YYth , ZZ at 21:15"},
       2},
      {"NUL and Ctrl-Z in the text",
       [](gen::Packet& p) {
         static constexpr char kText[] = "keep\x1Athis\n\0gone\nalso gone\n";
         p.conferences[0].messages[0].text = std::string(kText, sizeof kText - 1);
       },
       // Only the line ends written count: one, not the three of the block.
       nullptr,
       {"#1 from SYSOP to ALL.\r\n   Entered on 02nd Mar, 94 at 21:15, 1 lines.",
        "keep this\r\n\r\n\r\nMain Board message #2"},
       2},
      {"MESSAGES.DAT cut inside the last text",
       nullptr,
       [](const std::filesystem::path& d) {
         std::filesystem::resize_file(d / "MESSAGES.DAT", 128 * 4 + 3);
       },
       {"#2 from", "sec\r\n\r\n"},
       2},
      {"MESSAGES.DAT cut inside the last header",
       nullptr,
       [](const std::filesystem::path& d) {
         std::filesystem::resize_file(d / "MESSAGES.DAT", 128 * 3 + 100);
       },
       {"#1 from"},
       1},
      {"index file with a cut record",
       nullptr,
       [](const std::filesystem::path& d) { std::filesystem::resize_file(d / "000.NDX", 8); },
       {"#1 from"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir each;
    ReaderHarness run;
    gen::Packet packet = twoMessages("first\n");
    if (c.packetDamage) c.packetDamage(packet);
    ASSERT_FALSE(gen::writePacket(packet, each.path()).empty());
    if (c.fileDamage) c.fileDamage(each.path());
    run.k.session.padBase = "MYBBS";
    run.k.session.padFile = "MYBBS.QWP";

    EXPECT_EQ(convertQwk(run.k, "MYBBS.QWP"), QwkImportResult::Converted);
    const std::string pad = each.read("MYBBS.QWP");
    for (const std::string& text : c.present) {
      EXPECT_NE(pad.find(text), std::string::npos) << text << "\n---\n" << pad;
    }
    EXPECT_EQ(countOf(pad, " message #"), c.messages) << pad;
    EXPECT_FALSE(each.exists("MESSAGES.DAT"));
    // The index taken down while the pad was written is the one the scan of the pad gives.
    ASSERT_NE(run.k.session.recordedIndex, nullptr);
    const auto [recorded, scanned] = recordedAndScannedIndex(run.k);
    EXPECT_TRUE(recorded.opened);
    EXPECT_EQ(recorded, scanned);
  }
}

// The second message moved into a second conference of a name nameLength long; with long
// names, from and to names as long as the pad holds, which are cut to fit the first header
// line into one read where they can.
void secondConferenceOf(gen::Packet& p, std::size_t nameLength, bool longNames) {
  gen::Message second = p.conferences[0].messages[1];
  p.conferences[0].messages.pop_back();
  if (longNames) {
    second.headersSection =
        "Sender: " + std::string(30, 's') + "\r\nTo: " + std::string(30, 't') + "\r\n";
  }
  p.conferences.push_back({1, std::string(nameLength, 'C'), {second}, {}, true});
}

// The index taken down during the conversion leaves what the scan of the pad leaves, byte for
// byte; where the scan could read the pad otherwise than message by message, it is the scan
// that builds the index.
TEST_F(QwkImportTest, TheIndexRecordedWhileConvertingIsTheScannedOne) {
  struct Case {
    const char* name;
    void (*shape)(gen::Packet&);
    bool recorded;  // whether the recording serves, rather than the scan
    bool cleanSubjects = false;
    bool indexOnDisk = true;
  };
  const auto first = [](gen::Packet& p) -> gen::Message& { return p.conferences[0].messages[0]; };
  static gen::Message& (*const firstOf)(gen::Packet&) = first;
  const auto second = [](gen::Packet& p) -> gen::Message& { return p.conferences[0].messages[1]; };
  static gen::Message& (*const secondOf)(gen::Packet&) = second;
  const std::vector<Case> cases = {
      {"the demo packet", [](gen::Packet& p) { p = gen::demoPacket(); }, true},
      {"clean subjects, no summary file",
       [](gen::Packet& p) { firstOf(p).subject = "Re: Subj: twice"; }, true, true, false},
      {"replies, private and read marks, many lines",
       [](gen::Packet& p) {
         firstOf(p).replyTo = 7;
         firstOf(p).status = '*';
         firstOf(p).text = std::string(40, '\n') + "#1 # #\n";
       },
       true},
      {"a header line inside a text",
       [](gen::Packet& p) { firstOf(p).text = "a\nb\nc\nd\ne\nf\nNet message #9 from A to B\n"; },
       false},
      {"a header line in a subject",
       [](gen::Packet& p) { firstOf(p).subject = "a message #1 from b to c"; }, false},
      {"a header line that a long line splits off",
       [](gen::Packet& p) {
         firstOf(p).text = std::string(119, 'x') + "Net message #9 from A to B\n";
       },
       false},
      {"a header mark cut by the piece boundary",
       [](gen::Packet& p) {
         firstOf(p).text = std::string(112, 'x') + " message #9 from A to B\n";
       },
       true},
      {"a line end in a name",
       [](gen::Packet& p) { firstOf(p).from = "A\n   Entered on , 99 lines"; }, false},
      {"a first line too long to recognise the pad",
       [](gen::Packet& p) { p.conferences[0].name = std::string(70, 'C'); }, false},
      {"no message at all", [](gen::Packet& p) { p.conferences[0].messages.clear(); }, false},
      // The second message, since a first header line this long hides the pad from the
      // check of its first lines.
      {"the whole subject and names from HEADERS.DAT",
       [](gen::Packet& p) {
         p.conferences[0].messages[1].headersSection =
             "Subject: A subject far longer than a header block holds, and then some\r\n"
             "Sender: " +
             std::string(30, 's') + "\r\nTo: " + std::string(30, 't') + "\r\n";
       },
       true},
      {"QWKE lines",
       [](gen::Packet& p) {
         p.conferences[0].messages[1].text =
             "Subject: A subject far longer than a header block holds\nFrom: " +
             std::string(30, 'f') + "\n\nbody\n";
       },
       true},
      {"a UTF-8 text",
       [](gen::Packet& p) {
         firstOf(p).headersSection = "Utf8 = true\r\nSubject: Caf\xC3\xA9\r\n";
         firstOf(p).text =
             "Gr\xC3\xBC\xC3\x9F"
             "e\n\n\n\n\n\n\n\n\n";
       },
       true},
      // From the second message on, the header is taken from the fields the pad's lines were
      // written from wherever the scan surely reads them back so; these read back otherwise.
      {"a sender that ends in what begins the marker after it",
       [](gen::Packet& p) { secondOf(p).from = "Joe to"; }, true},
      {"a receiver that holds markers, private",
       [](gen::Packet& p) {
         secondOf(p).to = "Al from B (read)";
         secondOf(p).status = '+';
       },
       true},
      {"a number that holds one, read",
       [](gen::Packet& p) {
         secondOf(p).headerPatches = {{1, "2 from"}};
         secondOf(p).status = '-';
       },
       true},
      {"cleaned subjects, one with a # that begins no message",
       [](gen::Packet& p) {
         firstOf(p).subject = "Subj: x";
         secondOf(p).subject = "Re: C# tips";
       },
       true, true},
      {"carriage returns at the ends of a subject and inside a name",
       [](gen::Packet& p) {
         secondOf(p).subject = "\rTwo\r";
         secondOf(p).to = "A\rB";
       },
       true},
      {"a header line in the second subject",
       [](gen::Packet& p) { secondOf(p).subject = "a message #1 from b to c"; }, false},
      {"a reply number with a dot",
       [](gen::Packet& p) {
         secondOf(p).headerPatches = {{108, "1.5    "}};
       },
       true},
      {"a first line just short enough for one read",
       [](gen::Packet& p) { secondConferenceOf(p, 47, true); }, true},
      {"a first line whose end one read does not reach",
       [](gen::Packet& p) { secondConferenceOf(p, 50, true); }, true},
      {"the longest conference name CONTROL.DAT holds",
       [](gen::Packet& p) { secondConferenceOf(p, 80, false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir each;
    ReaderHarness run;
    run.k.session.padBase = "MYBBS";
    run.k.session.padFile = "MYBBS.QWP";
    run.k.session.isQwk = true;
    run.k.config.set(cfg::cleanSubjects, c.cleanSubjects ? 1 : 0);
    run.k.config.set(cfg::indexOnDisk, c.indexOnDisk ? 1 : 0);
    gen::Packet packet;
    packet.conferences = {
        {0, "Main Board", {msg(1, "One", "first\n"), msg(2, "Two", "second\n")}, {}, true}};
    c.shape(packet);
    ASSERT_FALSE(gen::writePacket(packet, each.path()).empty());
    ASSERT_EQ(convertQwk(run.k, "MYBBS.QWP"), QwkImportResult::Converted);

    EXPECT_EQ(run.k.session.recordedIndex != nullptr, c.recorded);
    if (!c.recorded) continue;
    const auto [recorded, scanned] = recordedAndScannedIndex(run.k);
    EXPECT_TRUE(recorded.opened);
    EXPECT_EQ(recorded.ndx.empty(), !c.indexOnDisk);
    EXPECT_EQ(recorded, scanned);
  }
}

// An index recorded for one set of header rules does not serve another: the scan builds it.
TEST_F(QwkImportTest, ARecordedIndexServesOnlyTheRulesItWasTakenWith) {
  gen::Packet packet;
  packet.conferences = {{0, "Main Board", {msg(1, "Re: One", "a\n")}, {}, true}};
  write(packet);
  h.k.session.padFile = "MYBBS.QWP";
  ASSERT_EQ(convert(), QwkImportResult::Converted);
  ASSERT_NE(h.k.session.recordedIndex, nullptr);
  h.k.config.set(cfg::cleanSubjects, h.k.config.on(cfg::cleanSubjects) ? 0 : 1);
  const IndexSnapshot opened = openIndexSnapshot(h.k);
  EXPECT_EQ(h.k.session.recordedIndex, nullptr);
  EXPECT_EQ(opened.header.subject, h.k.config.on(cfg::cleanSubjects) ? "One" : "Re: One");
}

// The whole way: MYBBS.QWK picked in the download directory, unpacked by the real unzip,
// converted, indexed and opened at its first message.
TEST_F(SessionScenario, AQwkPacketPickedOpensAtItsFirstMessage) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  KAVRIK_REQUIRE_ARCHIVER("unzip");
  const std::vector<std::string> files = gen::writePacket(gen::demoPacket(), dir.path() / "stage");
  ASSERT_TRUE(gen::zipPacket(dir.path() / "stage", files, dir.path() / "DL" / "MYBBS.QWK"));

  // Read mode drops an Enter typed ahead, so the first message is asked for by number.
  runUntilWaiting("1MYBBS.QWK\r101\r");
  EXPECT_TRUE(h.k.session.isQwk);
  EXPECT_TRUE(dir.exists("MYBBS.QWP"));
  EXPECT_TRUE(dir.exists("MYBBS.CTL"));
  EXPECT_FALSE(dir.exists("MESSAGES.DAT"));
  EXPECT_EQ(h.k.session.messageCount, 29);
  EXPECT_TRUE(onScreen("Main Board message #101 from Sam Sysop to All."))
      << h.console.screen().dump();
  EXPECT_TRUE(onScreen("Hello everybody, and welcome aboard!"));
}

}  // namespace
}  // namespace kavrik::test

// The whole subjects and names of today's packets: HEADERS.DAT sections, QWKE lines at the
// start of a text, UTF-8 texts, and what damaged versions of them leave in the pad.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "reader/packets/qwk_import.h"
#include "reader/packets/qwk_utf8.h"
#include "reader/packets/qwke_lines.h"
#include "reader/pad/pad_index.h"
#include "tests/reader/packets/qwk_packet_support.h"
#include "tests/reader/reader_fixture.h"
#include "tests/support/temp_dir.h"

namespace kavrik::test {
namespace {

namespace gen = qwkgen;

const std::string kLongSubject =
    "A subject that is far longer than twenty-five characters, and then some more";

struct LongFieldsTest : ::testing::Test {
  std::string convert(const gen::Packet& packet) {
    EXPECT_FALSE(gen::writePacket(packet, dir.path()).empty());
    EXPECT_EQ(convertQwk(h.k, "MYBBS.QWP"), QwkImportResult::Converted);
    return dir.read("MYBBS.QWP");
  }

  TempDir dir;
  ReaderHarness h;
};

TEST(Utf8ToCp437Test, ConvertsValidTextOnly) {
  struct Case {
    std::string utf8;
    std::optional<std::string> cp437;
  };
  for (const Case& c : std::vector<Case>{
           {"plain ASCII", "plain ASCII"},
           {"Gr\xC3\xBC\xC3\x9F"
            "e",
            "Gr\x81\xE1"
            "e"},  // letters CP437 has
           {"\xC5\x81\xC3\xB3\x64\xC5\xBA",
            "L\xA2"
            "dz"},                                                 // Łódź: accents it lacks go
           {"\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x93", "\"q\" -"},  // typographic quotes, dash
           {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},                     // no letter near
           {"\xE2\x95\x94\xCF\x80", "\xC9\xE3"},                   // box drawing, pi
           {"Caf\x82", std::nullopt},                              // CP437 already
           {"\xC3", std::nullopt},                                 // cut short
           {"\xC0\xAF", std::nullopt},                             // overlong
           {"\xED\xA0\x80", std::nullopt},                         // surrogate
       }) {
    EXPECT_EQ(utf8TextToCp437(c.utf8), c.cp437) << c.utf8;
  }
  // A character split between two blocks is one character; split by a line end, none.
  Utf8ToCp437 split;
  std::string out;
  EXPECT_TRUE(split.add("x\xC3", &out));
  EXPECT_TRUE(split.add("\xA9y", &out));
  EXPECT_TRUE(split.lineEnd());
  EXPECT_EQ(out, "x\x82y");
  Utf8ToCp437 broken;
  EXPECT_TRUE(broken.add("x\xC3", nullptr));
  EXPECT_FALSE(broken.lineEnd());
}

TEST(QwkeReplyLinesTest, OnlyFieldsTheHeaderBlockWouldCut) {
  const std::string name26(26, 'n');
  EXPECT_EQ(qwkeReplyLines("Sam", "Short"), "");
  EXPECT_EQ(qwkeReplyLines(std::string(25, 'n'), std::string(25, 's')), "");
  EXPECT_EQ(qwkeReplyLines(name26, "Short"), "To: " + name26 + "\xE3");
  EXPECT_EQ(qwkeReplyLines(name26, kLongSubject),
            "To: " + name26 + "\xE3" + "Subject: " + kLongSubject + "\xE3");
}

// A packet as a BBS of today sends it: HEADERS.DAT with whole names and subjects, a
// continuation line, UTF-8 texts, and sections that no message names.
TEST_F(LongFieldsTest, HeadersDatGivesTheWholeSubjectAndNames) {
  gen::Packet packet;
  gen::Message whole = msg(1, "A subject that is far lon", "Hello\n");
  whole.headersSection =
      "Message-ID: <1@bbs>\r\n"
      "Sender:      Alexandra Konstantinopoulou-Smithers\r\n"
      "To:          Everybody in the whole wide world\r\n"
      "Subject:     A subject that is far longer than twenty-five\r\n"
      "  characters, and then some more\r\n"
      "Utf8 = false\r\n"
      "\r\n";
  // "Grüße aus Łódź" and a text whose "é" is split between its two blocks.
  gen::Message utf8 = msg(2, "Gr",
                          std::string(127, 'x') +
                              "\xC3\xA9\n\xC3\x87"
                              "a va?\n");
  utf8.headersSection =
      "Subject: Gr\xC3\xBC\xC3\x9F"
      "e aus \xC5\x81\xC3\xB3\x64\xC5\xBA\r\n"
      "Utf8 = true\r\n";
  // The flag, but CP437 bytes: left as they are.
  gen::Message notUtf8 = msg(3, "Caf\x82", "\x84hnlich\n");
  notUtf8.headersSection = "Utf8 = true\r\nSubject: Caf\x82 au lait\r\n";
  packet.conferences = {{0, "Main Board", {whole, utf8, notUtf8}, {}, true}};
  const std::string pad = convert(packet);

  const std::string expected =
      "Main Board message #1 from Alexandra Konstantinopoulou-Sm to Everybody in the whole "
      "wide wo.\n"
      "   Entered on 02nd Mar, 94 at 21:15, 1 lines.\n"
      "\n"
      "Subject: " +
      kLongSubject.substr(0, 60) + "\n" + std::string(69, '=') +
      "\n"
      "\n"
      "Hello\n" +
      std::string(122, ' ') +
      "\n\n"
      "Main Board message #2 from SYSOP to ALL.\n"
      "   Entered on 02nd Mar, 94 at 21:15, 2 lines.\n"
      "\n"
      "Subject: Gr\x81\xE1"
      "e aus L\xA2"
      "dz\n" +
      std::string(23, '=') +
      "\n"
      "\n" +
      std::string(127, 'x') +
      "\x82\n\x80"
      "a va?\n" +
      std::string(118, ' ') +
      "\n\n"
      "Main Board message #3 from SYSOP to ALL.\n"
      "   Entered on 02nd Mar, 94 at 21:15, 1 lines.\n"
      "\n"
      "Subject: Caf\x82 au lait\n" +
      std::string(21, '=') +
      "\n"
      "\n"
      "\x84hnlich\n" +
      std::string(120, ' ') + "\n\n";
  EXPECT_EQ(pad, crlf(expected));
  // HEADERS.DAT is used up, and the note that the BBS reads QWKE lines stays.
  EXPECT_FALSE(dir.exists("HEADERS.DAT"));
  EXPECT_TRUE(dir.exists("MYBBS.QWE"));
}

// QWKE lines open the text, the subject's line crossing from the first block into the
// second; they leave the text, with the blank line after them, and the line count.
TEST_F(LongFieldsTest, QwkeLinesLeaveTheTextForTheHeader) {
  gen::Packet packet;
  gen::Message qwke =
      msg(1, kLongSubject.substr(0, 25),
          "From: Sam the Sysop of the Kavrik Demo BBS\nTo: Everybody who reads this echo\n"
          "Subject: " +
              kLongSubject + "\n\nBody line\nSubject: a later line stays\n");
  gen::Message shortOnes = msg(2, "Kept", "subject:\nTO: Ann\nHello\n");
  packet.conferences = {{0, "Main Board", {qwke, shortOnes}, {}, true}};
  const std::string pad = convert(packet);

  const std::string expected =
      "Main Board message #1 from Sam the Sysop of the Kavrik De to Everybody who reads this "
      "echo.\n"
      "   Entered on 02nd Mar, 94 at 21:15, 2 lines.\n"
      "\n"
      "Subject: " +
      kLongSubject.substr(0, 60) + "\n" + std::string(69, '=') +
      "\n"
      "\n"
      "Body line\nSubject: a later line stays\n" +
      std::string(54, ' ') +
      "\n\n"
      "Main Board message #2 from SYSOP to Ann.\n"
      "   Entered on 02nd Mar, 94 at 21:15, 1 lines.\n"
      "\n"
      "Subject: Kept\n=============\n"
      "\n"
      "Hello\n" +
      std::string(105, ' ') + "\n\n";
  EXPECT_EQ(pad, crlf(expected));
  // Only TOREADER.EXT or HEADERS.DAT show that the BBS reads them from replies too.
  EXPECT_FALSE(dir.exists("MYBBS.QWE"));

  h.k.session.padFile = "MYBBS.QWP";
  EXPECT_EQ(buildIndex(h.k, "MYBBS.QWP"), 2);
}

// Long names give way where the first header line would outgrow what the index reads.
TEST_F(LongFieldsTest, LongNamesKeepTheFirstLineWhole) {
  gen::Packet packet;
  gen::Message m = msg(123456, "x", "x\n");
  m.status = '*';
  m.headersSection = "Sender: " + std::string(30, 's') + "\r\nTo: " + std::string(30, 't') + "\r\n";
  packet.conferences = {{0, std::string(16, 'C'), {m}, {}, true}};
  const std::string pad = convert(packet);

  const std::string first = pad.substr(0, pad.find("\r\n"));
  EXPECT_EQ(first, std::string(16, 'C') + " message #123456 from " + std::string(30, 's') + " to " +
                       std::string(24 + 3, 't') + " (PRIVATE) (read).");
  EXPECT_EQ(first.size(), 117u);
}

// Damaged HEADERS.DAT and QWKE lines from strangers: each converts what it can.
TEST_F(LongFieldsTest, DamagedExtensionsConvertWhatTheyCan) {
  std::string junk;
  for (unsigned i = 0, x = 12345; i < 65536; ++i) {
    x = x * 1103515245 + 12345;
    junk += static_cast<char>(x >> 16);
  }
  struct Case {
    const char* name;
    std::string headersDat;  // replaces the packet's; none when empty
    std::string firstText;   // the first message's text
    std::string firstLine;   // the first message's subject line in the pad
    std::string textStart;   // what its text starts with in the pad
  };
  const std::vector<Case> cases = {
      {"no line ends", "[80]Subject: Lost", "a\n", "Subject: One", "a\r\n"},
      {"a value of a megabyte",
       "[80]\r\nSubject: " + std::string(1 << 20, 'v') + "\r\nTo: beyond the section limit\r\n",
       "a\n", "Subject: " + std::string(60, 'v'), "a\r\n"},
      {"binary junk", "[80]\r\n" + junk, "a\n", "", "a\r\n"},
      {"sections named twice, and named by nothing",
       "[1000]\r\nSubject: None\r\n[zz]\r\nSubject: None\r\n[80]\r\nSubject: First one\r\n"
       "[80]\r\nSubject: Second one\r\n",
       "a\n", "Subject: First one", "a\r\n"},
      {"a last value without a line end", "[80]\r\nSubject: Tail", "a\n", "Subject: Tail", "a\r\n"},
      {"invalid UTF-8 under the flag", "[80]\r\nUtf8 = true\r\nSubject: Caf\xE9 au lait\r\n",
       "\xC3(\n", "Subject: Caf\xE9 au lait", "\xC3(\r\n"},
      {"an empty QWKE line", "", "Subject:\na\n", "Subject: One", "a\r\n"},
      {"a QWKE line longer than any field", "",
       "To: x\nSubject: " + std::string(200, 's') + "\na\n", "Subject: " + std::string(60, 's'),
       "a\r\n"},
      {"a QWKE line later in the text", "", "a\nSubject: Later\n", "Subject: One",
       "a\r\nSubject: Later\r\n"},
      {"a QWKE line longer than a kilobyte", "", "Subject: " + std::string(1100, 'y') + "\na\n",
       "Subject: One", "Subject: yyy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir each;
    ReaderHarness run;
    ASSERT_FALSE(gen::writePacket(twoMessages(c.firstText), each.path()).empty());
    if (!c.headersDat.empty()) each.write("HEADERS.DAT", c.headersDat);

    EXPECT_EQ(convertQwk(run.k, "MYBBS.QWP"), QwkImportResult::Converted);
    const std::string pad = each.read("MYBBS.QWP");
    const std::size_t subject = pad.find("\r\nSubject: ") + 2;
    const std::size_t text = pad.find("\r\n\r\n", subject) + 4;
    EXPECT_EQ(pad.substr(subject, c.firstLine.size()), c.firstLine) << pad.substr(0, 300);
    EXPECT_EQ(pad.substr(text, c.textStart.size()), c.textStart) << pad.substr(0, 300);
    EXPECT_NE(pad.find("Main Board message #2 from SYSOP to ALL."), std::string::npos);
    run.k.session.padFile = "MYBBS.QWP";
    EXPECT_EQ(buildIndex(run.k, "MYBBS.QWP"), 2);
  }
}

}  // namespace
}  // namespace kavrik::test

/*
 * Tests how openPadIndex finds the messages of a scratchpad and keeps them in two files beside it.
 * One is a text index holding a stamp and one flag-prefixed offset per message; the other is a
 * summary file of fixed-size records. A saved index is read back with its read flags only while it
 * still fits the pad; otherwise the pad is scanned again, each message passed over by its declared
 * line count. Other tests cover the question asked when no header turns up near the start,
 * unopenable files, the Omen message file, and readSummary and readThreadInfo, which read the
 * summary file or the pad depending on indexOnDisk.
 */
#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <filesystem>

#include "reader/pad/message_header.h"
#include "reader/pad/pad_index.h"
#include "reader/pad/pointer_file.h"
#include "reader/pad/read_flags.h"
#include "reader/pad/summary_reader.h"
#include "reader/pad/summary_record.h"
#include "tests/reader/pad/pad_test_support.h"

namespace kavrik::test {
namespace {

using platform::key::kEnter;
using platform::key::kEscape;

// Byte offset of the first occurrence of text, the form in which the index records message starts.
std::uint32_t at(const std::string& pad, std::string_view text) {
  return static_cast<std::uint32_t>(pad.find(text));
}

// Builds the expected index text: the stamp line, then one line per offset with its read-flag
// character in front, '0' where flags run out. Stamp 37, offsets {0, 120} and flags "1" give
// "37\n10\n0120\n".
std::string indexBytes(std::uint16_t stamp, const std::vector<std::uint32_t>& offsets,
                       std::string_view flags = "") {
  std::string out = std::to_string(stamp) + "\n";
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    out += (i < flags.size() ? flags[i] : '0') + std::to_string(offsets[i]) + "\n";
  }
  return out;
}

// mktime takes the fields as local time, and tm_isdst -1 leaves daylight saving to the library.
// Both access and modification times are set; the 42 seconds do not enter the stamp.
void setModified(const std::string& path, int year, int month, int day, int hour, int minute) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = 42;
  when.tm_isdst = -1;
  const utimbuf times{std::mktime(&when), std::mktime(&when)};
  ASSERT_EQ(utime(path.c_str(), &times), 0);
}

// The stamp is hour + minute + month + day + (year - 1980): 1994 adds 14 and 2026 adds 46. The
// lowercase name still finds PADNAME, and a missing file gives 0.
TEST(PadStamp, SumsTheFieldsOfTheLastChange) {
  PadHarness h;
  h.writePad("x");
  setModified(h.dir.file("PADNAME"), 1994, 3, 2, 9, 5);
  EXPECT_EQ(padStamp("padname"), 9 + 5 + 3 + 2 + 14);
  setModified(h.dir.file("PADNAME"), 2026, 12, 31, 23, 59);
  EXPECT_EQ(padStamp("PADNAME"), 23 + 59 + 12 + 31 + 46);
  EXPECT_EQ(padStamp("MISSING"), 0);
}

// A flag set before the open is cleared by the rebuild, and the written index has '0' for every
// flag.
TEST(OpenPadIndex, BuildsTheFixturePadAndWritesBothFiles) {
  PadHarness h;
  const std::string pad = fixture("GRABDEMO");
  h.writePad(pad);
  setReadFlag(h.k.session.readFlags, 1, true);  // left from an earlier session
  ASSERT_TRUE(openPadIndex(h.k));

  // The first header is on line 5; the quoted header inside message 1's line count is text.
  const std::vector<std::uint32_t> expected = {at(pad, "General message #101"),
                                               at(pad, "General message #102"),
                                               at(pad, "Local Chat message #7")};
  EXPECT_EQ(h.offsets(), expected);
  EXPECT_FALSE(isRead(h.k.session.readFlags, 1));
  EXPECT_EQ(h.dir.read("PADNAME.IDX"), indexBytes(padStamp("PADNAME"), expected));

  const std::string summary = h.dir.read("PADNAME.NDX");
  // One record per message, three here.
  ASSERT_EQ(summary.size(), 3 * summaryRecordSize);
  SummaryRecord record;
  // The second record starts summaryRecordSize bytes in.
  std::copy_n(summary.begin() + summaryRecordSize, summaryRecordSize, record.begin());
  const MessageHeader second = readSummaryRecord(record);
  EXPECT_EQ(second.conference, "General");
  EXPECT_EQ(second.number, "102");
  EXPECT_EQ(second.sender, "Bob Builder");
  EXPECT_EQ(second.receiver, "Ann Author");
  EXPECT_EQ(second.subject, "Welcome back");
  EXPECT_EQ(second.replyTo, "101");
  EXPECT_TRUE(second.hasReplies);
}

// An index whose stamp matches the pad is read instead of rebuilt, and its flag characters become
// the session's read flags, "010" marking only the second message.
TEST(OpenPadIndex, ReadsAFittingIndexWithItsFlags) {
  PadHarness h;
  const std::string pad = fixture("GRABDEMO");
  h.writePad(pad);
  ASSERT_TRUE(openPadIndex(h.k));
  const std::vector<std::uint32_t> offsets = h.offsets();
  h.dir.write("PADNAME.IDX", indexBytes(padStamp("PADNAME"), offsets, "010"));

  h.k.session.messageCount = 0;
  ASSERT_TRUE(openPadIndex(h.k));
  EXPECT_EQ(h.offsets(), offsets);
  EXPECT_FALSE(isRead(h.k.session.readFlags, 0));
  EXPECT_TRUE(isRead(h.k.session.readFlags, 1));
  EXPECT_FALSE(isRead(h.k.session.readFlags, 2));
  // The progress text shows the saved index was taken.
  EXPECT_TRUE(h.shows("Reading index..."));
}

// Every way a saved index stops fitting its pad: the index is built again, all unread.
TEST(OpenPadIndex, RebuildsAnIndexThatNoLongerFits) {
  // Every case starts from a first build whose index was rewritten with flags "111". After the
  // spoil, the reopen must give the first build's offsets and an index rewritten with '0' flags.
  struct Case {
    const char* what;
    void (*spoil)(PadHarness&, std::uint16_t stamp);
  };
  const Case cases[] = {
      {"stale stamp",
       [](PadHarness& h, std::uint16_t) {
         // One hour later changes the pad's stamp, so the stamp saved in the index no longer
         // matches.
         const auto file = h.dir.path() / "PADNAME";
         std::filesystem::last_write_time(
             file, std::filesystem::last_write_time(file) + std::chrono::hours(1));
       }},
      {"offsets 10, 20, 20",
       [](PadHarness& h, std::uint16_t stamp) {
         // Offsets that do not strictly increase.
         h.dir.write("PADNAME.IDX", indexBytes(stamp, {10, 20, 20}, "111"));
       }},
      {"summary file deleted",
       [](PadHarness& h, std::uint16_t) { std::filesystem::remove(h.dir.path() / "PADNAME.NDX"); }},
      {"index file deleted",
       [](PadHarness& h, std::uint16_t) { std::filesystem::remove(h.dir.path() / "PADNAME.IDX"); }},
      {"empty index file", [](PadHarness& h, std::uint16_t) { h.dir.write("PADNAME.IDX", ""); }},
      {"another pad's index, its last offset past this pad's end",
       [](PadHarness& h, std::uint16_t stamp) {
         // An offset equal to the pad's size points past its last byte.
         const auto size = std::filesystem::file_size(h.dir.path() / "PADNAME");
         h.dir.write("PADNAME.IDX",
                     indexBytes(stamp, {10, 20, static_cast<std::uint32_t>(size)}, "111"));
       }},
      {"summary file cut short",
       [](PadHarness& h, std::uint16_t) {
         // Two whole records and part of a third, fewer than the index lists.
         std::filesystem::resize_file(h.dir.path() / "PADNAME.NDX", 2 * summaryRecordSize + 10);
       }},
      {"offset beyond 32 bits",
       [](PadHarness& h, std::uint16_t stamp) {
         // The second line is flag 1 with offset 4294967296, one past the largest 32-bit value.
         h.dir.write("PADNAME.IDX", std::to_string(stamp) + "\n15\n14294967296\n");
       }},
  };
  for (const Case& c : cases) {
    PadHarness h;
    h.writePad(fixture("GRABDEMO"));
    ASSERT_TRUE(openPadIndex(h.k)) << c.what;
    const std::vector<std::uint32_t> offsets = h.offsets();
    h.dir.write("PADNAME.IDX", indexBytes(padStamp("PADNAME"), offsets, "111"));
    // The stamp is computed before the spoil runs, so the index-writing cases write a matching
    // stamp and fail only on what they change.
    c.spoil(h, padStamp("PADNAME"));

    h.k.session.messageCount = 0;
    ASSERT_TRUE(openPadIndex(h.k)) << c.what;
    EXPECT_EQ(h.offsets(), offsets) << c.what;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(isRead(h.k.session.readFlags, i)) << c.what;
    EXPECT_EQ(h.dir.read("PADNAME.IDX"), indexBytes(padStamp("PADNAME"), offsets)) << c.what;
  }
}

// A stamp line with no offsets is a fitting index of zero messages, not a reason to rebuild.
TEST(OpenPadIndex, AnIndexOfOnlyTheStampMeansNoMessages) {
  PadHarness h;
  h.writePad(fixture("GRABDEMO"));
  ASSERT_TRUE(openPadIndex(h.k));
  h.dir.write("PADNAME.IDX", std::to_string(padStamp("PADNAME")) + "\n");
  ASSERT_TRUE(openPadIndex(h.k));
  EXPECT_EQ(h.k.session.messageCount, 0);
}

// Messages 1, 2, 5, 6 and 7 are expected. The quoted header in message 1 is passed over, and
// message 2's count of 12 covers message 3. The "*****" notice 4 is dropped. Rejected message 5 is
// indexed without any line passed over, so the header quoted in its text becomes a message of its
// own.
TEST(BuildIndex, LineCountsDecideWhereTheNextSearchStarts) {
  PadMessage quoting;  // a quoted header within the line count is text
  quoting.number = "1";
  quoting.text = {"> General message #9 from X to Y.", "b", "c", "d", "e", "f"};
  PadMessage swallowing;  // claims more lines than it has: the next message is swallowed
  swallowing.number = "2";
  swallowing.declaredLines = 12;
  PadMessage swallowed;
  swallowed.number = "3";
  PadMessage notice;  // a "***** message" second line: dropped
  notice.number = "4";
  notice.secondLine = "***** message 4 was deleted *****";
  PadMessage rejected;  // a rejected second line: indexed, no line passed over
  rejected.number = "5";
  rejected.secondLine = "   Entered sometime";
  rejected.text = {"General message #6 from Quoted to All."};
  PadMessage last;
  last.number = "7";

  PadHarness h;
  const std::string pad = padMessage(quoting) + padMessage(swallowing) + padMessage(swallowed) +
                          "filler 1\nfiller 2\nfiller 3\n" + padMessage(notice) +
                          padMessage(rejected) + padMessage(last);
  h.writePad(pad);
  ASSERT_TRUE(openPadIndex(h.k));
  const std::vector<std::uint32_t> expected = {
      0, at(pad, "General message #2 "), at(pad, "General message #5 "),
      at(pad, "General message #6 "), at(pad, "General message #7 ")};
  EXPECT_EQ(h.offsets(), expected);

  // The rejected header's summary holds what was read of it, nothing of the message before.
  const std::string summary = h.dir.read("PADNAME.NDX");
  ASSERT_EQ(summary.size(), 5 * summaryRecordSize);
  SummaryRecord record;
  // Record 2 is message 5, third in the index.
  std::copy_n(summary.begin() + 2 * summaryRecordSize, summaryRecordSize, record.begin());
  const MessageHeader fifth = readSummaryRecord(record);
  EXPECT_EQ(fifth.number, "5");
  EXPECT_EQ(fifth.subject, "");
}

// A 150-character receiver makes the first line longer than one read. The next message must still
// be found at its own offset, and the reply number must come back from both sources.
TEST(BuildIndex, HeaderLineLongerThanARead) {
  PadMessage longer;
  longer.number = "1";
  longer.receiver = std::string(150, 'R');
  longer.between = {"   Reply to msg # 9."};
  PadMessage next;
  next.number = "2";
  for (const bool onDisk : {true, false}) {
    PadHarness h;
    h.k.config.set(cfg::indexOnDisk, onDisk ? 1 : 0);
    const std::string pad = padMessage(longer) + padMessage(next);
    h.writePad(pad);
    ASSERT_TRUE(openPadIndex(h.k));
    const std::vector<std::uint32_t> expected = {0, at(pad, "General message #2 ")};
    EXPECT_EQ(h.offsets(), expected) << onDisk;
    ASSERT_TRUE(h.k.padFiles.pad.open("PADNAME", platform::LineReader::Mode::Text));
    // readThreadInfo reads through padFiles, so the pad is opened here, and the summary file only
    // when indexOnDisk is 1.
    if (onDisk) h.k.padFiles.summary = platform::openFile("PADNAME.NDX", "rb");
    ASSERT_EQ(readThreadInfo(h.k, 0), HeaderResult::Ok) << onDisk;
    EXPECT_EQ(h.k.header.replyTo, "9") << onDisk;
  }
}

// Counts past 10000 messages must hold in the offsets, the summary file and the saved flags.
TEST(BuildIndex, EveryMessageOfAPadBeyondTenThousand) {
  constexpr int kMessages = 10001;
  PadHarness h;
  std::string pad;
  std::vector<std::uint32_t> expected;
  for (int i = 1; i <= kMessages; ++i) {
    // Each message starts at the pad's length before it is appended.
    expected.push_back(static_cast<std::uint32_t>(pad.size()));
    PadMessage m;
    m.number = std::to_string(i);
    pad += padMessage(m);
  }
  h.writePad(pad);
  ASSERT_TRUE(openPadIndex(h.k));
  EXPECT_EQ(h.k.session.messageCount, kMessages);
  EXPECT_EQ(h.offsets(), expected);
  EXPECT_EQ(h.dir.read("PADNAME.NDX").size(), kMessages * summaryRecordSize);

  // The last message's flag is saved and the saved index is read back whole.
  setReadFlag(h.k.session.readFlags, kMessages - 1, true);
  // savePointers stores the flag; clearing the flags in memory makes the later check depend on
  // what was stored.
  ASSERT_TRUE(savePointers(h.k));
  clearAllReadFlags(h.k.session.readFlags);
  h.k.session.messageCount = 0;
  ASSERT_TRUE(openPadIndex(h.k));
  EXPECT_EQ(h.offsets(), expected);
  EXPECT_TRUE(isRead(h.k.session.readFlags, kMessages - 1));
  EXPECT_FALSE(isRead(h.k.session.readFlags, kMessages - 2));
}

TEST(BuildIndex, LongMessagesAcrossManyBufferFulls) {
  // Each message is passed over by its line count (which starts at the second header line,
  // so it covers all but the last four text lines): quoted headers in its text, on both
  // sides of every read-ahead boundary of the scan, are never taken for messages.
  PadHarness h;
  std::string pad;
  std::vector<std::uint32_t> expected;
  for (int i = 1; i <= 300; ++i) {
    PadMessage m;
    m.number = std::to_string(i);
    m.text.clear();
    for (int line = 0; line < 40; ++line) {
      m.text.push_back(line % 7 == 3 && line < 36
                           ? "> General message #" + std::to_string(line) + " from A to B."
                           : std::string(40 + (i + line) % 79, 't'));
    }
    expected.push_back(static_cast<std::uint32_t>(pad.size()));
    pad += padMessage(m);
  }
  h.writePad(pad);
  ASSERT_TRUE(openPadIndex(h.k));
  EXPECT_EQ(h.offsets(), expected);
}

TEST(BuildIndex, WithoutIndexOnDiskNoSummaryFileIsWritten) {
  PadHarness h;
  h.k.config.set(cfg::indexOnDisk, 0);
  const std::string pad = fixture("GRABDEMO");
  h.writePad(pad);
  // buildIndex returns the message count. With indexOnDisk 0 it writes no summary file.
  const std::optional<int> count = buildIndex(h.k, "PADNAME");
  ASSERT_TRUE(count);
  EXPECT_EQ(*count, 3);
  EXPECT_FALSE(h.dir.exists("PADNAME.NDX"));
}

TEST(IdentifyPad, AHeaderOnLine21IsFoundOneOnLine22IsNot) {
  for (const int fillerLines : {20, 21}) {
    PadHarness h;
    std::string pad;
    for (int i = 0; i < fillerLines; ++i) pad += "filler\n";
    pad += padMessage(PadMessage{});
    h.writePad(pad);
    if (fillerLines == 21) h.console.type("3");  // the question comes: abort
    EXPECT_EQ(openPadIndex(h.k), fillerLines == 20) << fillerLines;
    EXPECT_EQ(h.shows("File was not identified as a scratchpad"), fillerLines == 21);
    EXPECT_EQ(h.console.keysLeft(), 0u);
  }
}

TEST(IdentifyPad, LongLinesCountAsSeveral) {
  PadHarness h;
  // Three lines of 200 characters are nine pieces of at most 79; the header is on piece 22.
  std::string pad;
  // 200 = 79 + 79 + 42, three pieces per line, so six lines make 18, and a, b and c bring it to
  // 21.
  for (int i = 0; i < 6; ++i) pad += std::string(200, 'x') + "\n";
  pad += "a\nb\nc\n";
  pad += padMessage(PadMessage{});
  h.writePad(pad);
  // Escape answers the question with abort.
  h.console.press(kEscape);
  EXPECT_FALSE(openPadIndex(h.k));
  EXPECT_TRUE(h.shows("File was not identified as a scratchpad"));
}

// Answer 1 keeps the file and indexes zero messages. Answer 2 writes the default pad and indexes
// its one message at 0. Answer 3 and Escape return false without touching the pad or writing
// either index file.
TEST(IdentifyPad, TheAnswersToTheQuestion) {
  const std::string garbage = "garbage\nand more garbage\n";
  {  // 1: indexed as it is
    PadHarness h;
    h.writePad(garbage);
    h.console.type("1");
    ASSERT_TRUE(openPadIndex(h.k));
    EXPECT_EQ(h.k.session.messageCount, 0);
    EXPECT_EQ(h.dir.read("PADNAME"), garbage);
  }
  {  // 2: the default pad replaces it, byte for byte
    PadHarness h;
    h.k.config.set(cfg::yourName, "Ann Author");
    h.writePad(garbage);
    h.console.type("2");
    ASSERT_TRUE(openPadIndex(h.k));
    // The default pad mixes LF and LF CR endings and takes its receiver from yourName.
    EXPECT_EQ(h.dir.read("PADNAME"),
              "<default> message #1 from Kavrik to Ann Author.\n"
              "   Entered on 1st Jan, 1890 at 01:71, 1 lines.\n\n\r"
              "Subject: <empty>\n\r"
              "================\n\n\r"
              "This is a default message from empty_pad_creator.\n\r");
    EXPECT_EQ(h.offsets(), std::vector<std::uint32_t>{0});
  }
  // int{'3'} makes both elements int, so the braced list has one element type.
  for (const int answer : {int{'3'}, kEscape}) {  // abort: back to the main menu, nothing written
    PadHarness h;
    h.writePad(garbage);
    h.console.press(answer);
    EXPECT_FALSE(openPadIndex(h.k));
    EXPECT_EQ(h.dir.read("PADNAME"), garbage);
    EXPECT_FALSE(h.dir.exists("PADNAME.IDX"));
    EXPECT_FALSE(h.dir.exists("PADNAME.NDX"));
  }
}

// A missing pad is reported and waits for a key, which kEnter supplies. A directory in place of
// either index file makes its open for writing fail with that file's own message.
TEST(OpenPadIndex, FilesThatCannotBeOpened) {
  {
    PadHarness h;
    h.console.press(kEnter);
    EXPECT_FALSE(openPadIndex(h.k));
    EXPECT_TRUE(h.shows("Could not open PADNAME for reading"));
    EXPECT_TRUE(h.shows("Press any key to continue..."));
  }
  for (const char* blocked : {"PADNAME.NDX", "PADNAME.IDX"}) {
    PadHarness h;
    h.writePad(fixture("GRABDEMO"));
    std::filesystem::create_directory(h.dir.path() / blocked);
    h.console.press(kEnter);
    EXPECT_FALSE(openPadIndex(h.k)) << blocked;
    EXPECT_TRUE(h.shows(std::string("Could not open ") + blocked + " for writing")) << blocked;
  }
}

// The harness built with true works on NEWMSG12.TXT. Its index is NEWMSG12.IDX, carrying the stamp
// of the .TXT file, and the offsets are the same whether or not the summary file is written.
TEST(OpenPadIndex, OmenMessageFile) {
  const std::string file = fixture("NEWMSG12.TXT");
  const std::vector<std::uint32_t> expected = {0, at(file, "> \x01#1 "), at(file, "\x01#1240"),
                                               at(file, "\x01#77")};
  for (const bool onDisk : {true, false}) {
    PadHarness h(true);
    h.k.config.set(cfg::indexOnDisk, onDisk ? 1 : 0);
    h.writePad(file);
    ASSERT_TRUE(openPadIndex(h.k));
    // A quoted first header line with its 01h byte starts a message too.
    EXPECT_EQ(h.offsets(), expected);
    EXPECT_EQ(h.dir.exists("NEWMSG12.NDX"), onDisk);
    EXPECT_EQ(h.dir.read("NEWMSG12.IDX"), indexBytes(padStamp("NEWMSG12.TXT"), expected));
  }
}

// The pad is indexed with indexOnDisk 1, so the summary file exists; switching the setting
// afterwards chooses the source. From the pad, readSummary leaves sender and replyTo empty, while
// readThreadInfo gives thread fields from either source. Indexes 3 and -1 lie outside the three
// messages and give Malformed.
TEST(SummaryReaders, FromTheSummaryFileOrThePad) {
  for (const bool onDisk : {true, false}) {
    PadHarness h;
    h.k.config.set(cfg::indexOnDisk, 1);
    h.writePad(fixture("GRABDEMO"));
    ASSERT_TRUE(openPadIndex(h.k));
    h.k.config.set(cfg::indexOnDisk, onDisk ? 1 : 0);
    ASSERT_TRUE(h.k.padFiles.pad.open("PADNAME", platform::LineReader::Mode::Text));
    h.k.padFiles.summary = platform::openFile("PADNAME.NDX", "rb");

    // Clearing the header keeps earlier values from standing in for fields this read did not fill.
    h.k.header = MessageHeader{};
    ASSERT_EQ(readSummary(h.k, 1), HeaderResult::Ok) << onDisk;
    EXPECT_EQ(h.k.header.conference, "General");
    EXPECT_EQ(h.k.header.number, "102");
    EXPECT_EQ(h.k.header.receiver, "Ann Author");
    // Sender and thread fields come only from a summary record.
    EXPECT_EQ(h.k.header.sender, onDisk ? "Bob Builder" : "");
    EXPECT_EQ(h.k.header.replyTo, onDisk ? "101" : "");

    ASSERT_EQ(readThreadInfo(h.k, 1), HeaderResult::Ok) << onDisk;
    EXPECT_EQ(h.k.header.replyTo, "101");
    EXPECT_TRUE(h.k.header.hasReplies);
    ASSERT_EQ(readThreadInfo(h.k, 2), HeaderResult::Ok) << onDisk;
    EXPECT_EQ(h.k.header.conference, "Local Chat");
    EXPECT_EQ(h.k.header.replyTo, "");
    EXPECT_FALSE(h.k.header.hasReplies);

    EXPECT_EQ(readSummary(h.k, 3), HeaderResult::Malformed) << onDisk;
    EXPECT_EQ(readThreadInfo(h.k, -1), HeaderResult::Malformed) << onDisk;
  }
}

// Some BBSes end their lines with LF CR: the CR then begins the next line, and belongs to
// no conference name and to no "Entered on" or "Subject:" line.
TEST(SummaryReaders, PadWithLineEndsOfLfCr) {
  PadMessage first;
  first.number = "101";
  first.subject = "Re: First";
  first.text = {"a", "b"};
  PadMessage second;
  second.number = "102";
  second.between = {"   Reply to msg # 101.", "   There are replies to this message"};
  second.subject = "Second";
  std::string pad = padMessage(first) + padMessage(second);
  // Inserts a CR after every LF. The next search starts at at + 2 to step over the CR just
  // inserted, so "a\nb\n" becomes "a\n\rb\n\r".
  for (std::size_t at = pad.find('\n'); at != std::string::npos; at = pad.find('\n', at + 2)) {
    pad.insert(at + 1, "\r");
  }
  for (const bool onDisk : {true, false}) {
    PadHarness h;
    h.k.config.set(cfg::indexOnDisk, 1);
    // With cleanSubjects on, "Re: First" is read as "First".
    h.k.config.set(cfg::cleanSubjects, 1);
    h.writePad(pad);
    ASSERT_TRUE(openPadIndex(h.k));
    ASSERT_EQ(h.k.session.messageCount, 2);
    h.k.config.set(cfg::indexOnDisk, onDisk ? 1 : 0);
    ASSERT_TRUE(h.k.padFiles.pad.open("PADNAME", platform::LineReader::Mode::Text));
    h.k.padFiles.summary = platform::openFile("PADNAME.NDX", "rb");

    ASSERT_EQ(readSummary(h.k, 1), HeaderResult::Ok) << onDisk;
    EXPECT_EQ(h.k.header.conference, "General") << onDisk;
    ASSERT_EQ(readThreadInfo(h.k, 1), HeaderResult::Ok) << onDisk;
    EXPECT_EQ(h.k.header.replyTo, "101") << onDisk;
    EXPECT_TRUE(h.k.header.hasReplies) << onDisk;

    // Each header is read straight from the pad at its indexed offset. The leading CR must reach
    // neither conference nor subject, and the line counts 2 and 1 must come through.
    for (const int n : {0, 1}) {
      ASSERT_EQ(readHeader(h.k, h.k.padFiles.pad.lines(), h.k.session.messageOffsets[n]),
                HeaderResult::Ok)
          << n;
      EXPECT_EQ(h.k.header.conference, "General") << n;
      EXPECT_EQ(h.k.header.subject, n == 0 ? "First" : "Second") << n;
      EXPECT_EQ(h.k.header.lineCount, n == 0 ? 2 : 1) << n;
    }
  }
}

// Without a summary file, every field comes from the pad. Message 3 has an empty receiver, and
// readThreadInfo still finds message 1240's reply number and message 1234's replies.
TEST(SummaryReaders, OmenMessageFileWithoutSummary) {
  PadHarness h(true);
  h.k.config.set(cfg::indexOnDisk, 0);
  h.writePad(fixture("NEWMSG12.TXT"));
  ASSERT_TRUE(openPadIndex(h.k));
  ASSERT_TRUE(h.k.padFiles.pad.open("NEWMSG12.TXT", platform::LineReader::Mode::Text));

  ASSERT_EQ(readSummary(h.k, 0), HeaderResult::Ok);
  EXPECT_EQ(h.k.header.number, "1234");
  EXPECT_EQ(h.k.header.conference, "General Chat");
  EXPECT_EQ(h.k.header.receiver, "All");
  // The quoted header has no " => " line after it.
  EXPECT_EQ(readSummary(h.k, 1), HeaderResult::Malformed);
  ASSERT_EQ(readSummary(h.k, 3), HeaderResult::Ok);
  EXPECT_EQ(h.k.header.conference, "Intro Area");
  EXPECT_EQ(h.k.header.receiver, "");

  ASSERT_EQ(readThreadInfo(h.k, 2), HeaderResult::Ok);
  EXPECT_EQ(h.k.header.number, "1240");
  EXPECT_EQ(h.k.header.replyTo, "1234");
  EXPECT_FALSE(h.k.header.hasReplies);
  ASSERT_EQ(readThreadInfo(h.k, 0), HeaderResult::Ok);
  // replyTo is cleared for a message that has none, even right after one that had.
  EXPECT_EQ(h.k.header.replyTo, "");
  EXPECT_TRUE(h.k.header.hasReplies);
}

}  // namespace
}  // namespace kavrik::test

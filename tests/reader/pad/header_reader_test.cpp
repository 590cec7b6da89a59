/*
 * Checks how readHeader takes a message header apart in the pad grammar and in the Omen
 * message-file grammar, how cleanSubject strips reply prefixes, and how a header is packed into a
 * 222-byte summary record and read back. Most tests write bytes to a temporary file through
 * OneHeader, which reads the header at offset 0. FixturePad and the Omen tests call readHeader
 * again on the same reader and header at later offsets found by searching the file. Case tables
 * drive most tests, and each assertion message carries the failing case's input.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "reader/pad/message_header.h"
#include "reader/pad/summary_record.h"
#include "tests/reader/pad/pad_test_support.h"

namespace kavrik {

// Lets a failing comparison of whole headers show their fields.
void PrintTo(const MessageHeader& h, std::ostream* out) {
  *out << "{conference \"" << h.conference << "\", number \"" << h.number << "\", sender \""
       << h.sender << "\", receiver \"" << h.receiver << "\", subject \"" << h.subject
       << "\", privacyMark \"" << h.privacyMark << "\", readMark \"" << h.readMark << "\", date \""
       << h.day << "/" << h.month << "/" << h.year << " " << h.hour << ":" << h.minute
       << "\", replyTo \"" << h.replyTo << "\", hasReplies " << h.hasReplies << ", lineCount "
       << h.lineCount << "}";
}

namespace test {
namespace {

using Mode = platform::LineReader::Mode;

// Reads the header at the start of bytes with the pad grammar.
struct OneHeader {
  // The default grammar is the pad one with subject cleaning on. The Omen tests pass true as the
  // first field, and the last field switches cleaning.
  explicit OneHeader(std::string_view bytes, HeaderGrammar grammar = {false, true, true}) {
    dir.write("ONE", bytes);
    EXPECT_TRUE(pad.open("ONE", Mode::Binary));
    // After readHeader the reader stands at the second header line, as nextLine shows in two
    // tests.
    result = readHeader(pad.lines(), 0, grammar, header);
  }
  // Returns the line where the reader stands, at most 120 characters, with its line end kept.
  std::string nextLine() {
    std::string line;
    pad.lines().readLine(line, 120);
    return line;
  }
  TempDir dir;
  PadReader pad;
  MessageHeader header;
  HeaderResult result;
};

// With no ending set, padMessage ends the first line with ".", which lands in privacyMark while
// readMark stays empty. The two between lines give replyTo 12000 and hasReplies, and lineCount
// comes from the "3 lines" of the second line.
TEST(PadHeader, TakesTheFirstLineApartAndStopsAtTheSecond) {
  PadMessage m;
  m.conference = "Local Chat";
  m.number = "12345";
  m.sender = "Ann Author";
  m.receiver = "Bob Q. Builder";
  m.between = {"   Reply to msg # 12000. Thanks", "   There are replies to this message, 2"};
  m.subject = "Lunch";
  m.text = {"a", "b", "c"};
  OneHeader h(padMessage(m));
  ASSERT_EQ(h.result, HeaderResult::Ok);
  MessageHeader expected;
  expected.conference = "Local Chat";
  expected.number = "12345";
  expected.sender = "Ann Author";
  expected.receiver = "Bob Q. Builder";
  expected.subject = "Lunch";
  expected.privacyMark = ".";
  expected.replyTo = "12000";
  expected.hasReplies = true;
  expected.lineCount = 3;
  EXPECT_EQ(h.header, expected);
  // The display goes on from the second header line.
  EXPECT_EQ(h.nextLine(), "   Entered on 2nd Mar, 1994 at 09:05, 3 lines.\n");
}

// A single mark goes into privacyMark, whichever it is. readMark is filled only when " (read)."
// follows " (PRIVATE)", and the receiver stops before any of them.
TEST(PadHeader, TheFourEndingsOfTheFirstLine) {
  struct Case {
    std::string ending, receiver, privacyMark, readMark;
  };
  const Case cases[] = {
      {" (PRIVATE).", "Bob", " (PRIVATE)", "."},
      {" (PRIVATE) (read).", "Bob", " (PRIVATE)", " (read)."},
      {" (read).", "Bob", " (read).", ""},
      {".", "Bob", ".", ""},
      {"", "Bob", "", ""},  // no ending at all
  };
  for (const Case& c : cases) {
    PadMessage m;
    m.receiver = "Bob";
    m.ending = c.ending;
    OneHeader h(padMessage(m));
    ASSERT_EQ(h.result, HeaderResult::Ok) << c.ending;
    EXPECT_EQ(h.header.receiver, c.receiver) << c.ending;
    EXPECT_EQ(h.header.privacyMark, c.privacyMark) << c.ending;
    EXPECT_EQ(h.header.readMark, c.readMark) << c.ending;
  }
}

// Each pair of cases sits on either side of a limit: an 80-character conference, a 9-digit number
// and a 49-character sender are the longest accepted. One more character makes the header
// Malformed rather than cut.
TEST(PadHeader, LimitsOfTheFirstLine) {
  struct Case {
    std::string conference, number, sender;
    HeaderResult result;
  };
  const Case cases[] = {
      {std::string(80, 'c'), "1", "Ann", HeaderResult::Ok},
      {std::string(81, 'c'), "1", "Ann", HeaderResult::Malformed},
      {"General", "123456789", "Ann", HeaderResult::Ok},
      {"General", "1234567890", "Ann", HeaderResult::Malformed},
      {"General", "1", std::string(49, 's'), HeaderResult::Ok},
      {"General", "1", std::string(50, 's'), HeaderResult::Malformed},
  };
  for (const Case& c : cases) {
    PadMessage m;
    m.conference = c.conference;
    m.number = c.number;
    m.sender = c.sender;
    m.receiver = "Al";
    OneHeader h(padMessage(m));
    EXPECT_EQ(h.result, c.result) << c.conference.size() << " " << c.number << " "
                                  << c.sender.size();
  }
}

// The second line must start with exactly three blanks and "Entered on", in any case. A "*****"
// second line gives NotAMessage rather than Malformed. A first line without " to " is Malformed
// even when a good second line follows.
TEST(PadHeader, MalformedAndMissingLines) {
  const std::string first = "General message #1 from Ann to All.\n";
  struct Case {
    std::string bytes;
    HeaderResult result;
  };
  const Case cases[] = {
      {"", HeaderResult::Malformed},
      {first, HeaderResult::Malformed},  // no second line
      {"General message #1 from Ann\n   Entered on x, 1 lines.\n", HeaderResult::Malformed},
      {first + "   Entered on x, 1 lines.\n", HeaderResult::Ok},
      {first + "***** message deleted by the sysop *****\n", HeaderResult::NotAMessage},
      {first + "   ENTERED ON x, 1 lines.\n", HeaderResult::Ok},
      {first + "  Entered on x, 1 lines.\n", HeaderResult::Malformed},
      {first + "\n", HeaderResult::Malformed},
  };
  for (const Case& c : cases) {
    OneHeader h(c.bytes);
    EXPECT_EQ(h.result, c.result) << c.bytes;
  }
}

// Conference, sender and receiver may add up to more than the 119 characters that are
// taken apart: the receiver is cut there, and the rest of the line is no second line.
TEST(PadHeader, FirstLineLongerThanARead) {
  PadMessage m;
  m.conference = std::string(60, 'C');
  m.receiver = std::string(100, 'R');
  m.between = {"   Reply to msg # 7."};
  m.text = {"a", "b"};
  OneHeader h(padMessage(m));
  ASSERT_EQ(h.result, HeaderResult::Ok);
  EXPECT_EQ(h.header.conference, m.conference);
  // " message #1 from Ann Author to " has 31 characters, so the receiver starts at 91 and keeps
  // 119 - 91 = 28 of its 100 R's.
  const std::size_t receiverStart = 60 + std::string_view(" message #1 from Ann Author to ").size();
  EXPECT_EQ(h.header.receiver, std::string(119 - receiverStart, 'R'));
  EXPECT_EQ(h.header.lineCount, 2);
  // Reply number and subject are still found on the lines after the cut line.
  EXPECT_EQ(h.header.replyTo, "7");
  EXPECT_EQ(h.header.subject, "Hello");
  EXPECT_EQ(h.nextLine(), "   Entered on 2nd Mar, 1994 at 09:05, 2 lines.\n");
}

// The count is the number before " lines". The date and time are not checked (1890 and 01:71
// pass), a trailing CR is allowed and a word gives 0. 70000 wraps modulo 65536 to 4464.
TEST(PadHeader, LineCountIsTheNumberBeforeLines) {
  struct Case {
    std::string second;
    std::int16_t lineCount;
  };
  const Case cases[] = {
      {"   Entered on 1st Jan, 1890 at 01:71, 1 lines.", 1},
      {"   Entered on 2nd Mar, 1994 at 09:05, 245 lines.", 245},
      {"   Entered on 2nd Mar, 1994 at 09:05, 245 lines.\r", 245},
      {"   Entered on 2nd Mar, 1994 at 09:05, many lines.", 0},
      {"   Entered on 2nd Mar, 1994 at 09:05, 70000 lines.", 4464},  // a 16-bit count
  };
  for (const Case& c : cases) {
    OneHeader h("General message #1 from Ann to All.\n" + c.second + "\nSubject: x\n");
    ASSERT_EQ(h.result, HeaderResult::Ok) << c.second;
    EXPECT_EQ(h.header.lineCount, c.lineCount) << c.second;
  }
}

// Reply and subject lines are looked for among the seven lines after the second header line. A
// "Subject:" line after seven others is not seen and gives "<not available>".
TEST(PadHeader, SubjectAndReplyLinesWithinSevenLines) {
  const std::string head = "General message #1 from Ann to All.\n   Entered on x, 1 lines.\n";
  std::string sevenOthers;
  for (int i = 0; i < 7; ++i) sevenOthers += "   other line\n";
  struct Case {
    std::string lines, replyTo, subject;
  };
  // The reply prefix matches in any case and its number is cut to eight digits; a 70-character
  // subject keeps 60.
  const Case cases[] = {
      // Without a "." the number is not taken.
      {"   Reply to msg # 4711\nSubject: no dot\n", "", "no dot"},
      {"   reply TO MSG #123456789012.\nsubject: cut at eight\n", "12345678", "cut at eight"},
      {sevenOthers + "Subject: too late\n", "", "<not available>"},
      {"Subject: " + std::string(70, 's') + "\n", "", std::string(60, 's')},
  };
  for (const Case& c : cases) {
    OneHeader h(head + c.lines);
    EXPECT_EQ(h.header.replyTo, c.replyTo) << c.lines;
    // None of these lines says there are replies, so hasReplies stays false in every case.
    EXPECT_FALSE(h.header.hasReplies) << c.lines;
    EXPECT_EQ(h.header.subject, c.subject) << c.lines;
  }
}

// "Re:" and "Subj:" are removed from the start in any case and any order, each with at most one
// blank after it, so "RE:  Hello" keeps one blank. Text that only begins with "Re", or prefixes
// further on, stays.
TEST(SubjectCleaning, RemovesPrefixesAndOneBlankEach) {
  struct Case {
    std::string subject, cleaned;
  };
  const Case cases[] = {
      {"Re: Re: Subj: x", "x"},
      {"RE:  Hello", " Hello"},
      {"Subj:Re:x", "x"},
      {"re:RE:subj:", ""},
      {"Reply: not a prefix", "Reply: not a prefix"},
      {"Hello Re: x", "Hello Re: x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cleanSubject(c.subject, true), c.cleaned) << c.subject;
    EXPECT_EQ(cleanSubject(c.subject, false), c.subject) << c.subject;
  }
  // Through the reader, with the toggle off the subject stays as written.
  const std::string pad =
      "General message #1 from Ann to All.\n   Entered on x, 1 lines.\nSubject: Re: Hi\n";
  // The last grammar field is what switches cleaning inside readHeader.
  EXPECT_EQ(OneHeader(pad, {false, false, true}).header.subject, "Hi");
  EXPECT_EQ(OneHeader(pad, {false, false, false}).header.subject, "Re: Hi");
}

// The fixture does not begin with a header, so offset 0 is Malformed. Later headers are read by
// offset through the same reader and header, so no field of one message may carry into the next.
TEST(PadHeader, FixturePad) {
  const std::string pad = fixture("GRABDEMO");
  OneHeader h(pad);  // the start of the pad is not a header
  EXPECT_EQ(h.result, HeaderResult::Malformed);

  // find gives the byte offset of the header's first line, which readHeader takes as its start.
  const auto second = static_cast<std::uint32_t>(pad.find("General message #102"));
  ASSERT_EQ(readHeader(h.pad.lines(), second, {false, true, true}, h.header), HeaderResult::Ok);
  EXPECT_EQ(h.header.receiver, "Ann Author");
  EXPECT_EQ(h.header.privacyMark, " (PRIVATE)");
  EXPECT_EQ(h.header.readMark, " (read).");
  EXPECT_EQ(h.header.replyTo, "101");
  EXPECT_TRUE(h.header.hasReplies);
  EXPECT_EQ(h.header.subject, "Welcome back");

  const auto third = static_cast<std::uint32_t>(pad.find("Local Chat message #7"));
  ASSERT_EQ(readHeader(h.pad.lines(), third, {false, true, true}, h.header), HeaderResult::Ok);
  EXPECT_EQ(h.header.conference, "Local Chat");
  EXPECT_EQ(h.header.privacyMark, " (read).");
  EXPECT_EQ(h.header.replyTo, "");  // cleared for every message
  EXPECT_FALSE(h.header.hasReplies);
  EXPECT_EQ(h.header.subject, "lunch");
}

// Text mode here, and the Omen grammar: headers begin with a 01h byte and "#".
TEST(OmenHeader, TakesTheFixtureMessagesApart) {
  const std::string file = fixture("NEWMSG12.TXT");
  TempDir dir;
  dir.write("NEWMSG12.TXT", file);
  PadReader pad;
  ASSERT_TRUE(pad.open("NEWMSG12.TXT", Mode::Text));
  MessageHeader header;
  const HeaderGrammar grammar{true, true, true};

  ASSERT_EQ(readHeader(pad.lines(), 0, grammar, header), HeaderResult::Ok);
  MessageHeader first;
  first.conference = "General Chat";
  first.number = "1234";
  first.sender = "Ann Author";
  first.receiver = "All";
  first.subject = "Welcome back";
  first.readMark = " (read).";
  first.day = "05";
  first.month = "Mar";
  first.year = "94";
  first.hour = "12";
  first.minute = "30";
  first.hasReplies = true;
  first.lineCount = 25000;
  EXPECT_EQ(header, first);
  std::string line;
  ASSERT_TRUE(pad.lines().readLine(line, 120));
  EXPECT_EQ(line, "Hello all,\n");  // the text begins after the 02h byte

  const auto second = static_cast<std::uint32_t>(file.find("\x01#1240"));
  ASSERT_EQ(readHeader(pad.lines(), second, grammar, header), HeaderResult::Ok);
  EXPECT_EQ(header.replyTo, "1234");
  EXPECT_FALSE(header.hasReplies);
  EXPECT_EQ(header.privacyMark, " (PRIVATE)");
  EXPECT_EQ(header.readMark, ".");
  EXPECT_EQ(header.subject, "<unknown>");  // the subject starts with 02h

  const auto third = static_cast<std::uint32_t>(file.find("\x01#77"));
  ASSERT_EQ(readHeader(pad.lines(), third, grammar, header), HeaderResult::Ok);
  EXPECT_EQ(header.conference, "Intro Area");
  EXPECT_EQ(header.day, "06");
  EXPECT_EQ(header.minute, "01");
  EXPECT_EQ(header.privacyMark, " (PRIVATE)");
  EXPECT_EQ(header.readMark, " (read).");
  // This header has neither sender nor receiver, and both come back empty rather than keeping the
  // previous message's.
  EXPECT_EQ(header.sender, "");
  EXPECT_EQ(header.receiver, "");
  EXPECT_EQ(header.subject, " Re: Intro style");  // only one blank goes with "RE:"

  // Without the Intro toggle "  Date:" is part of the conference name.
  ASSERT_EQ(readHeader(pad.lines(), third, {true, false, false}, header), HeaderResult::Ok);
  // Only the first 17 characters are compared; the conference runs on past the date label.
  EXPECT_EQ(header.conference.substr(0, 17), "Intro Area  Date:");
  // With cleaning off as well, the subject keeps "RE:" and both of its blanks.
  EXPECT_EQ(header.subject, "RE:  Re: Intro style");
}

// An empty file, a line without "#" and a file ending right after "#" are each Malformed.
TEST(OmenHeader, EndOfFileBeforeTheHashOrTheRestOfTheLine) {
  TempDir dir;
  for (const std::string bytes : {"", "\x01 no hash here\n", "\x01#"}) {
    dir.write("NEWMSG1.TXT", bytes);
    PadReader pad;
    ASSERT_TRUE(pad.open("NEWMSG1.TXT", Mode::Binary));
    MessageHeader header;
    EXPECT_EQ(readHeader(pad.lines(), 0, {true, true, true}, header), HeaderResult::Malformed);
  }
}

// CR LF and bare LF give the same fields, with no line end inside them. A 13-digit number keeps
// nine digits, and an empty name before ":" gives an empty conference even when the file ends
// after the 02h byte.
TEST(OmenHeader, AHeaderCutShortKeepsItsLineEndOutOfTheFields) {
  const struct {
    const char* bytes;
    const char* conference;
    const char* number;
  } cases[] = {
      {"\x01#5  1:General\r\nAnn => Bob\r\nS\x02T\r\n", "General", "5"},
      {"\x01#5  1:General\nAnn => Bob\nS\x02T\n", "General", "5"},
      {"\x01#9999999999999  :\r\nnobody\r\nS\x02", "", "999999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    OneHeader one(c.bytes, {true, true, true});
    ASSERT_EQ(one.result, HeaderResult::Ok);
    EXPECT_EQ(one.header.conference, c.conference);
    EXPECT_EQ(one.header.number, c.number);
  }
}

TEST(SummaryRecord, FieldsLieAtTheirOffsetsAndAreCut) {
  MessageHeader header;
  header.conference = std::string(90, 'c');
  header.sender = std::string(40, 's');
  header.receiver = "Bob";
  header.subject = std::string(61, 'j');
  header.number = "123456789";
  header.replyTo = "4711";
  header.hasReplies = true;
  const SummaryRecord record = makeSummaryRecord(header);
  const std::string bytes(record.begin(), record.end());
  // 80 + 31 + 31 + 61 + 9 + 9 + 1 = 222. Each text field keeps one byte for its NUL, so a field of
  // n bytes holds at most n - 1 characters.
  ASSERT_EQ(bytes.size(), 222u);
  EXPECT_EQ(bytes.substr(0, 80), std::string(79, 'c') + '\0');
  EXPECT_EQ(bytes.substr(80, 31), std::string(30, 's') + '\0');
  // A short text is padded with NULs to the end of its field.
  EXPECT_EQ(bytes.substr(111, 31), "Bob" + std::string(28, '\0'));
  EXPECT_EQ(bytes.substr(142, 61), std::string(60, 'j') + '\0');
  EXPECT_EQ(bytes.substr(203, 9), std::string("12345678") + '\0');
  EXPECT_EQ(bytes.substr(212, 9), "4711" + std::string(5, '\0'));
  // The last byte is the replies flag, 1 for true.
  EXPECT_EQ(bytes[221], 1);

  const MessageHeader back = readSummaryRecord(record);
  EXPECT_EQ(back.receiver, "Bob");
  EXPECT_EQ(back.number, "12345678");
  EXPECT_TRUE(back.hasReplies);

  // A record without any NUL keeps every text inside its own field.
  SummaryRecord garbage;
  garbage.fill('x');
  const MessageHeader g = readSummaryRecord(garbage);
  // Even without a NUL, each text stops one byte short of its field end (79 of 80 here), and a
  // nonzero flag byte reads as true.
  EXPECT_EQ(g.conference, std::string(79, 'x'));
  EXPECT_EQ(g.replyTo, std::string(8, 'x'));
  EXPECT_TRUE(g.hasReplies);
}

}  // namespace
}  // namespace test
}  // namespace kavrik

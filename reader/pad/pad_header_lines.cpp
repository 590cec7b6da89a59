#include "reader/pad/pad_header_lines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <initializer_list>

#include "reader/pad/header_grammar.h"
#include "reader/pad/header_text.h"

namespace kavrik {
namespace {

// "Subject: " and the 60 characters of the longest subject the pad carries.
constexpr std::size_t kUnderlineMax = 69;
constexpr std::string_view kSubjectPrefix = "Subject: ";
constexpr std::string_view kReplyToPrefix = "   Reply to msg # ";
constexpr std::string_view kLines = " lines.";
constexpr std::string_view kCrLf = "\r\n";
// A line read back as one must reach its line end, CR LF included, within one piece.
constexpr std::size_t kLineMost = grammar::pieceLength - 2;
// The longest marks the first line's grammar tells apart, with the "." after them.
constexpr std::size_t kMarksMost = 24;

// Whether the first mark in field followed by mark is that one: a field that holds the mark,
// or ends in the mark's beginning, is split elsewhere.
bool markFollows(std::string_view field, std::string_view mark) {
  for (std::size_t at = 0; at < field.size(); ++at) {
    if (field[at] != mark[0]) continue;
    std::size_t i = 1;
    for (; i < mark.size(); ++i) {
      const std::size_t where = at + i;
      if ((where < field.size() ? field[where] : mark[where - field.size()]) != mark[i]) break;
    }
    if (i == mark.size()) return false;
  }
  return true;
}

// The bytes that stop a field from being read back as written: a line end splits a line, a
// CR at either end of one is taken off, "#" may begin what looks like another message's
// first line, and "(" the marks after a receiver.
constexpr std::uint8_t kLineBreak = 1;
constexpr std::uint8_t kHash = 2;
constexpr std::uint8_t kParenthesis = 4;

constexpr std::array<std::uint8_t, 256> kByteClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  classes['\n'] = kLineBreak;
  classes['\r'] = kLineBreak;
  classes['#'] = kHash;
  classes['('] = kParenthesis;
  return classes;
}();

// The classes of the bytes that field holds, in one pass without branches.
unsigned classesOf(std::string_view field) {
  unsigned classes = 0;
  for (const char c : field) classes |= kByteClasses[static_cast<std::uint8_t>(c)];
  return classes;
}

// The line count as the second line gives it.
constexpr std::size_t kCountDigits = 16;
std::string_view lineCountText(int lineCount, std::array<char, kCountDigits>& digits) {
  const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), lineCount).ptr;
  return {digits.data(), static_cast<std::size_t>(end - digits.data())};
}

std::size_t underlineSize(const PadHeaderFields& fields) {
  return std::min(fields.subject.size() + kSubjectPrefix.size(), kUnderlineMax);
}

// Not memcpy, which an empty field without storage would hand a null pointer.
char* put(char* out, std::string_view text) {
  return std::ranges::copy(text, out).out;
}

std::size_t digitsOf(int value) {
  std::size_t digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

}  // namespace

std::size_t padHeaderLinesSize(const PadHeaderFields& fields) {
  std::array<char, kCountDigits> count{};
  const std::size_t replyToLine =
      fields.replyTo.empty() ? 0 : kReplyToPrefix.size() + fields.replyTo.size() + 1 + kCrLf.size();
  return fields.conference.size() + grammar::messageMark.size() + fields.number.size() +
         grammar::fromMark.size() + fields.sender.size() + grammar::toMark.size() +
         fields.receiver.size() + fields.marks.size() + 1 + kCrLf.size() +
         grammar::enteredOn.size() + fields.entered.size() + 2 +
         lineCountText(fields.lineCount, count).size() + kLines.size() + kCrLf.size() +
         replyToLine + kCrLf.size() + kSubjectPrefix.size() + fields.subject.size() + kCrLf.size() +
         underlineSize(fields) + 2 * kCrLf.size();
}

std::size_t writePadHeaderLines(const PadHeaderFields& fields, char* out) {
  std::array<char, kCountDigits> count{};
  char* at = out;
  for (const std::string_view piece :
       {fields.conference, grammar::messageMark, fields.number, grammar::fromMark, fields.sender,
        grammar::toMark, fields.receiver, fields.marks, std::string_view(".\r\n"),
        grammar::enteredOn, fields.entered, std::string_view(", "),
        lineCountText(fields.lineCount, count), kLines, kCrLf}) {
    at = put(at, piece);
  }
  if (!fields.replyTo.empty()) {
    at = put(put(put(at, kReplyToPrefix), fields.replyTo), ".\r\n");
  }
  at = put(put(put(put(at, kCrLf), kSubjectPrefix), fields.subject), kCrLf);
  at = put(std::fill_n(at, underlineSize(fields), '='), "\r\n\r\n");
  return static_cast<std::size_t>(at - out);
}

bool readBackPadHeader(const PadHeaderFields& fields, const HeaderGrammar& grammar,
                       MessageHeader& header) {
  const std::size_t firstLine = fields.conference.size() + grammar::messageMark.size() +
                                fields.number.size() + grammar::fromMark.size() +
                                fields.sender.size() + grammar::toMark.size() +
                                fields.receiver.size() + fields.marks.size() + 1;
  if (grammar.omen || fields.lineCount < 0 || firstLine > kLineMost ||
      grammar::enteredOn.size() + fields.entered.size() + 2 + digitsOf(fields.lineCount) +
              kLines.size() >
          kLineMost ||
      kReplyToPrefix.size() + fields.replyTo.size() + 1 > kLineMost ||
      kSubjectPrefix.size() + fields.subject.size() > kLineMost) {
    return false;
  }
  // Each field of the first line ends where the marker after it begins, within its limit.
  if (fields.conference.size() > grammar::conferenceLimit ||
      !markFollows(fields.conference, grammar::messageMark) ||
      fields.number.size() > grammar::numberLimit ||
      !markFollows(fields.number, grammar::fromMark) ||
      fields.sender.size() > grammar::senderLimit || !markFollows(fields.sender, grammar::toMark)) {
    return false;
  }
  // Every mark begins " (": a receiver without "(" holds none, and none can begin in it.
  // The first line is read in one piece, so a "#" in it begins no other message.
  const unsigned firstLineBytes = classesOf(fields.conference) | classesOf(fields.number) |
                                  classesOf(fields.sender) | classesOf(fields.marks);
  const unsigned laterLineBytes =
      classesOf(fields.entered) | classesOf(fields.replyTo) | classesOf(fields.subject);
  if ((firstLineBytes & kLineBreak) != 0 ||
      (classesOf(fields.receiver) & (kLineBreak | kParenthesis)) != 0 ||
      (laterLineBytes & (kLineBreak | kHash)) != 0 ||
      fields.replyTo.find('.') != std::string_view::npos) {
    return false;
  }
  // The marks as the first line's grammar takes them apart.
  if (fields.marks.size() + 1 > kMarksMost) return false;
  std::array<char, kMarksMost> marks{};
  std::copy(fields.marks.begin(), fields.marks.end(), marks.begin());
  marks[fields.marks.size()] = '.';
  grammar::PadFirstLine first;
  if (grammar::splitMarks(std::string_view(marks.data(), fields.marks.size() + 1), first) != 0) {
    return false;
  }

  header.conference.assign(fields.conference);
  header.number.assign(fields.number);
  header.sender.assign(fields.sender);
  header.receiver.assign(fields.receiver);
  header.privacyMark.assign(first.privacyMark);
  header.readMark.assign(first.readMark);
  // The count as the 16-bit reader takes it.
  header.lineCount =
      static_cast<std::int16_t>(static_cast<std::uint16_t>(fields.lineCount & 0xFFFF));
  header.replyTo.assign(padtext::cut(fields.replyTo, grammar::replyToLimitPad));
  header.hasReplies = false;
  header.subject.assign(
      cleanSubject(padtext::cut(fields.subject, subjectLimit), grammar.cleanSubjects));
  return true;
}

}  // namespace kavrik

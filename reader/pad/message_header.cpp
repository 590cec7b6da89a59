/*
 * Reads a message header from a pad in one of two layouts, chosen by the grammar. The pad layout
 * is a first line split by the grammar, an entered-on line with the line count, then up to seven
 * lines that may carry reply and subject. The OMEN layout is a line after a '#', a sender line
 * with an arrow, and a subject ending at byte 02h. Both readers fill the caller's MessageHeader,
 * then seek back to the message offset and leave the reader where the display begins.
 * readPadHeaderLines holds the pad grammar apart from file access.
 */
#include "reader/pad/message_header.h"

#include "reader/kavrik.h"
#include "reader/pad/header_grammar.h"
#include "reader/pad/header_text.h"

namespace kavrik {
namespace {

constexpr std::size_t kPadLineBuffer = 120;     // lines of at most 119 characters
constexpr std::size_t kOmenSecondBuffer = 100;  // the OMEN sender line: at most 99
// The pad header reads at most seven lines after the second one, stopping sooner when a line ends
// the header.
constexpr int kFollowingLines = 7;

HeaderResult readPadHeader(platform::LineReader& pad, std::uint32_t offset,
                           const HeaderGrammar& grammar, MessageHeader& header);
HeaderResult readOmenHeader(platform::LineReader& pad, std::uint32_t offset,
                            const HeaderGrammar& grammar, MessageHeader& header);

}  // namespace

HeaderGrammar headerGrammar(const Kavrik& k) {
  // Aggregate order matters: omen, introCompat, cleanSubjects, as HeaderGrammar declares them.
  return {k.session.isOmen, k.config.on(cfg::introCompat), k.config.on(cfg::cleanSubjects)};
}

HeaderResult readHeader(platform::LineReader& pad, std::uint32_t offset,
                        const HeaderGrammar& grammar, MessageHeader& header) {
  return grammar.omen ? readOmenHeader(pad, offset, grammar, header)
                      : readPadHeader(pad, offset, grammar, header);
}

HeaderResult readHeader(Kavrik& k, platform::LineReader& pad, std::uint32_t offset) {
  return readHeader(pad, offset, headerGrammar(k), k.header);
}

HeaderResult readPadHeaderLines(std::string_view firstLine, const PadLineSource& nextLine,
                                const HeaderGrammar& grammar, MessageHeader& header) {
  grammar::PadFirstLine first;
  // A first line the grammar rejects sets no field of header.
  if (!grammar::splitPadFirstLine(padtext::stripLineEnd(firstLine), first)) {
    return HeaderResult::Malformed;
  }
  header.conference = first.conference;
  header.number = first.number;
  header.sender = first.sender;
  header.receiver = first.receiver;
  header.privacyMark = first.privacyMark;
  header.readMark = first.readMark;

  std::string_view line;
  if (!nextLine(line)) return HeaderResult::Malformed;
  const std::string_view second = padtext::stripLineEnd(line);
  // A second line without the entered-on text is a notice when it holds the starred notice, and
  // malformed otherwise.
  if (!padtext::startsWithIgnoringCase(second, grammar::enteredOn)) {
    return second.find(grammar::starredNotice) != std::string_view::npos ? HeaderResult::NotAMessage
                                                                         : HeaderResult::Malformed;
  }
  const std::optional<std::int16_t> lineCount = grammar::lineCountOf(second);
  if (!lineCount) return HeaderResult::Malformed;
  header.lineCount = *lineCount;

  // Cleared here so that a header whose following lines carry no reply does not keep the previous
  // message's values in the shared header.
  header.replyTo.clear();
  header.hasReplies = false;
  // Stays the subject when none of the following lines supplies one.
  std::string subject = "<not available>";
  // Ends after seven lines, at end of file, or when applyFollowingLine reports the line that ends
  // the header.
  for (int i = 0; i < kFollowingLines && nextLine(line); ++i) {
    if (grammar::applyFollowingLine(padtext::stripLineEnd(line), header, &subject)) break;
  }
  header.subject = cleanSubject(subject, grammar.cleanSubjects);
  return HeaderResult::Ok;
}

std::string_view cleanSubject(std::string_view subject, bool cleanSubjects) {
  if (!cleanSubjects) return subject;
  // Prefixes are removed repeatedly, case-insensitively, each with at most one following blank:
  // "Re: Re:Subj: x" loses "Re: ", then "Re:", then "Subj: ", leaving "x".
  for (;;) {
    std::size_t prefix = 0;
    if (padtext::startsWithIgnoringCase(subject, "Subj:")) {
      prefix = 5;
    } else if (padtext::startsWithIgnoringCase(subject, "Re:")) {
      prefix = 3;
    } else {
      break;
    }
    if (subject.size() > prefix && subject[prefix] == ' ') ++prefix;
    subject.remove_prefix(prefix);
  }
  // The 60-character cut comes after the prefixes are gone, so it counts only the subject text.
  return padtext::cut(subject, subjectLimit);
}

namespace {

HeaderResult readPadHeader(platform::LineReader& pad, std::uint32_t offset,
                           const HeaderGrammar& grammar, MessageHeader& header) {
  std::string line;
  if (!pad.seek(offset) || !pad.readLine(line, kPadLineBuffer)) return HeaderResult::Malformed;
  // Copied because nextLine reuses line, which would change a view of the first line.
  const std::string first = line;
  // The grammar lets names add up to more than a read holds; only the first 119 characters
  // count, and the second header line is still the line after the first.
  padtext::skipRestOfLine(pad, first);
  // Each call overwrites line, so a view handed out is valid only until the next call.
  const PadLineSource nextLine = [&pad, &line](std::string_view& next) {
    if (!pad.readLine(line, kPadLineBuffer)) return false;
    next = line;
    return true;
  };
  const HeaderResult result = readPadHeaderLines(first, nextLine, grammar, header);
  if (result != HeaderResult::Ok) return result;

  // The display starts at the second header line.
  if (!pad.seek(offset) || !pad.readLine(line, kPadLineBuffer)) return HeaderResult::Malformed;
  // Skipping the rest of the first line leaves the reader at the second header line even when the
  // first line was longer than one read.
  padtext::skipRestOfLine(pad, line);
  return HeaderResult::Ok;
}

HeaderResult readOmenHeader(platform::LineReader& pad, std::uint32_t offset,
                            const HeaderGrammar& grammar, MessageHeader& header) {
  std::string line;
  // The OMEN first line is what follows the first '#' after the offset.
  if (!pad.seek(offset) || !padtext::readPast(pad, '#') || !pad.readLine(line, kPadLineBuffer)) {
    return HeaderResult::Malformed;
  }
  grammar::OmenFirstLine first = grammar::splitOmenFirstLine(line, grammar.introCompat);
  header.number = std::move(first.number);
  header.conference = std::move(first.conference);
  header.day = std::move(first.day);
  header.month = std::move(first.month);
  header.year = std::move(first.year);
  header.hour = std::move(first.hour);
  header.minute = std::move(first.minute);
  header.replyTo = std::move(first.replyTo);
  header.hasReplies = first.hasReplies;
  header.privacyMark = first.privacyMark;
  header.readMark = first.readMark;

  // A sender line cut short by the end of the file leaves both names empty.
  line.clear();
  pad.readLine(line, kOmenSecondBuffer);
  // A line that begins with the arrow names no sender.
  if (padtext::startsWithIgnoringCase(line, grammar::omenArrow)) {
    header.sender.clear();
    header.receiver.clear();
  } else {
    const std::string_view names = line;
    // Without an arrow, substr(0, npos) makes the whole line the sender and the receiver stays
    // empty.
    const std::size_t arrow = names.find(grammar::omenArrow);
    header.sender = padtext::stripLineEnd(names.substr(0, arrow));
    header.receiver =
        arrow == std::string_view::npos
            ? std::string()
            : std::string(padtext::stripLineEnd(names.substr(arrow + grammar::omenArrow.size())));
  }

  std::string subject;
  std::string firstByte;
  // A 2-byte buffer reads one byte; 02h there means no subject. Otherwise the subject is that byte
  // plus what readPast collects up to the next 02h, within subjectLimit.
  if (pad.readLine(firstByte, 2) && !firstByte.empty() && firstByte[0] != '\x02') {
    subject = firstByte;
    padtext::readPast(pad, '\x02', &subject, subjectLimit);
  }
  // An empty subject, from 02h at once or from end of file, becomes "<unknown>".
  if (subject.empty()) subject = "<unknown>";
  header.lineCount = omenLineCount;
  header.subject = cleanSubject(subject, grammar.cleanSubjects);

  // The display starts at the first byte of the text.
  if (!pad.seek(offset)) return HeaderResult::Malformed;
  // Passes the first line, the sender line and everything up to the 02h that ends the subject.
  pad.readLine(line, kPadLineBuffer);
  pad.readLine(line, kOmenSecondBuffer);
  padtext::readPast(pad, '\x02');
  return HeaderResult::Ok;
}

}  // namespace
}  // namespace kavrik

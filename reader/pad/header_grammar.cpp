#include "reader/pad/header_grammar.h"

#include <algorithm>

#include "reader/pad/header_text.h"

namespace kavrik::grammar {
namespace {

constexpr std::size_t kReplyToLimitOmen = 10;

constexpr std::string_view kRepliesLine = "   There are replies to this message";

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// A cursor over the rest of an OMEN line; every step stays inside the text.
class Rest {
 public:
  explicit Rest(std::string_view text) : text_(text) {}
  std::string_view text() const { return text_; }
  bool startsWith(std::string_view s) const { return text_.starts_with(s); }
  void drop(std::size_t n) { text_.remove_prefix(std::min(n, text_.size())); }

  // Everything up to separator (or the end), of which at most limit characters are kept;
  // the separator is dropped too.
  std::string takeUntil(std::string_view separator, std::size_t limit) {
    const std::size_t at = std::min(text_.find(separator), text_.size());
    std::string taken(padtext::cut(text_.substr(0, at), limit));
    drop(at + separator.size());
    return taken;
  }
  // At most limit characters, stopping early at two blanks; then two characters dropped.
  std::string takeFixed(std::size_t limit) {
    std::size_t n = 0;
    while (n < limit && n < text_.size() && !text_.substr(n).starts_with("  ")) ++n;
    std::string taken(text_.substr(0, n));
    drop(n + 2);
    return taken;
  }

 private:
  std::string_view text_;
};

// Conference and number of a first header line; the position of the " from " that ends the
// number, or npos when a marker is missing or a limit is broken.
std::size_t findFrom(std::string_view line, std::string_view& conference,
                     std::string_view& number) {
  const std::size_t mark = line.find(messageMark);
  if (mark > conferenceLimit) return std::string_view::npos;  // npos included
  const std::size_t numberStart = mark + messageMark.size();
  const std::size_t from = line.find(fromMark, numberStart);
  if (from == std::string_view::npos || from - numberStart > numberLimit) {
    return std::string_view::npos;
  }
  conference = line.substr(0, mark);
  number = line.substr(numberStart, from - numberStart);
  return from;
}

}  // namespace

bool isPadHeaderLine(std::string_view line) {
  // Text lines are most of a pad: look for the rare "#" first rather than the blank that
  // every marker starts with.
  bool marked = false;
  for (std::size_t hash = line.find('#'); hash != std::string_view::npos && !marked;
       hash = line.find('#', hash + 1)) {
    marked = hash + 1 >= messageMark.size() &&
             line.substr(hash + 1 - messageMark.size()).starts_with(messageMark);
  }
  return marked && line.find(fromMark) != std::string_view::npos &&
         line.find(toMark) != std::string_view::npos;
}

bool takeConferenceAndNumber(std::string_view line, std::string_view& conference,
                             std::string_view& number) {
  return findFrom(line, conference, number) != std::string_view::npos;
}

bool splitPadFirstLine(std::string_view line, PadFirstLine& out) {
  const std::size_t from = findFrom(line, out.conference, out.number);
  if (from == std::string_view::npos) return false;
  const std::size_t senderStart = from + fromMark.size();
  const std::size_t to = line.find(toMark, senderStart);
  if (to == std::string_view::npos || to - senderStart > senderLimit) return false;
  out.sender = line.substr(senderStart, to - senderStart);

  const std::size_t receiverStart = to + toMark.size();
  const std::string_view rest = line.substr(receiverStart);
  out.receiver = rest.substr(0, splitMarks(rest, out));
  return true;
}

std::size_t splitMarks(std::string_view rest, PadFirstLine& out) {
  out.privacyMark = {};
  out.readMark = {};
  std::size_t end = 0;
  for (; end < rest.size(); ++end) {
    const std::string_view here = rest.substr(end);
    if (here.starts_with(privateMarker)) {
      out.privacyMark = " (PRIVATE)";
      out.readMark = here.substr(privateMarker.size()).starts_with(readMarker) ? " (read)." : ".";
      break;
    }
    if (here.starts_with(readMarker)) {
      out.privacyMark = " (read).";
      break;
    }
    if (end == rest.size() - 1 && rest[end] == '.') {
      out.privacyMark = ".";
      break;
    }
  }
  return end;
}

std::optional<std::int16_t> lineCountOf(std::string_view secondLine) {
  // The line ends with a blank, the count and " lines.": the count's last digit stands at
  // L - 8 and the blank before " lines." at L - 7.
  const std::size_t length = secondLine.size();
  if (length < 8) return std::nullopt;
  std::size_t blank = length - 8;
  while (secondLine[blank] != ' ') {
    if (blank == 0) return std::nullopt;
    --blank;
  }
  return padtext::decimalValue16(secondLine.substr(blank + 1, length - 7 - (blank + 1)));
}

bool applyFollowingLine(std::string_view line, MessageHeader& header, std::string* subject) {
  if (padtext::startsWithIgnoringCase(line, kRepliesLine)) {
    header.hasReplies = true;
  } else if (padtext::startsWithIgnoringCase(line, replyToLine)) {
    std::string_view rest = line.substr(replyToLine.size());
    if (rest.starts_with(' ')) rest.remove_prefix(1);
    const std::size_t dot = rest.find('.');
    if (dot != std::string_view::npos) {
      header.replyTo = std::string(padtext::cut(rest.substr(0, dot), replyToLimitPad));
    }
  } else if (padtext::startsWithIgnoringCase(line, subjectLine)) {
    if (subject)
      *subject = std::string(
          padtext::cut(line.substr(std::min<std::size_t>(9, line.size())), subjectLimit));
    return true;
  }
  return false;
}

OmenFirstLine splitOmenFirstLine(std::string_view text, bool introCompat) {
  OmenFirstLine out;
  // The line end belongs to no field; a header cut short after its conference name would
  // otherwise carry it into the name, onto the screen and into the summary file.
  while (text.ends_with('\n')) text.remove_suffix(1);
  while (text.ends_with('\r')) text.remove_suffix(1);
  Rest rest(text);

  const std::size_t numberEnd = std::min(rest.text().find("  "), rest.text().size());
  out.numberTooLong = numberEnd > numberLimit;
  out.number = rest.takeUntil("  ", numberLimit);
  rest.takeUntil(":", 20);  // the conference number; nothing uses its value

  std::size_t end = 0;
  bool introDate = false;
  for (const std::string_view t = rest.text(); end < t.size(); ++end) {
    const std::string_view here = t.substr(end);
    if (here.size() >= 3 && here.starts_with("  ") && isDigit(here[2])) break;
    if (introCompat && here.starts_with("  Date:")) {
      introDate = true;
      break;
    }
  }
  out.conference = std::string(padtext::cut(rest.text().substr(0, end), conferenceLimit));
  rest.drop(end + (introDate ? 7 : 0));
  while (rest.startsWith(" ")) rest.drop(1);

  out.day = rest.takeUntil("-", 2);
  out.month = rest.takeUntil("-", 3);
  out.year = rest.takeFixed(2);
  out.hour = rest.takeUntil(":", 2);
  out.minute = rest.takeFixed(2);

  // A "(" alone counts as a reply part whose second character is not "-".
  if (rest.startsWith("(") && (rest.text().size() < 2 || rest.text()[1] != '-')) {
    rest.drop(1);
    out.replyTo = rest.takeUntil("/", kReplyToLimitOmen);
  } else {
    rest.drop(3);
  }
  out.hasReplies = !rest.startsWith("-");

  const std::string_view flags = rest.text();
  if (flags.find("(P)") != std::string_view::npos) {
    out.privacyMark = " (PRIVATE)";
    out.readMark = ".";
  } else if (flags.find("(PR)") != std::string_view::npos) {
    out.privacyMark = " (PRIVATE)";
    out.readMark = " (read).";
  } else if (flags.find("(R)") != std::string_view::npos) {
    out.privacyMark = "";
    out.readMark = " (read).";
  } else {
    out.privacyMark = ".";
    out.readMark = "";
  }
  return out;
}

}  // namespace kavrik::grammar

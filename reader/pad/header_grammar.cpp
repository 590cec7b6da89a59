#include "reader/pad/header_grammar.h"

#include <algorithm>

#include "reader/pad/header_text.h"

namespace kavrik::grammar {
namespace {

constexpr std::string_view kMessageMark = " message #";
constexpr std::string_view kFrom = " from ";
constexpr std::string_view kTo = " to ";
constexpr std::string_view kPrivate = " (PRIVATE)";
constexpr std::string_view kRead = " (read)";
constexpr std::size_t kConferenceLimit = 80;
constexpr std::size_t kNumberLimit = 9;
constexpr std::size_t kSenderLimit = 49;
constexpr std::size_t kReplyToLimitPad = 8;
constexpr std::size_t kReplyToLimitOmen = 10;

constexpr std::string_view kRepliesLine = "   There are replies to this message";
constexpr std::string_view kReplyToLine = "   Reply to msg #";
constexpr std::string_view kSubjectLine = "Subject:";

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
  const std::size_t mark = line.find(kMessageMark);
  if (mark > kConferenceLimit) return std::string_view::npos;  // npos included
  const std::size_t numberStart = mark + kMessageMark.size();
  const std::size_t from = line.find(kFrom, numberStart);
  if (from == std::string_view::npos || from - numberStart > kNumberLimit) {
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
    marked = hash + 1 >= kMessageMark.size() &&
             line.substr(hash + 1 - kMessageMark.size()).starts_with(kMessageMark);
  }
  return marked && line.find(kFrom) != std::string_view::npos &&
         line.find(kTo) != std::string_view::npos;
}

bool takeConferenceAndNumber(std::string_view line, std::string_view& conference,
                             std::string_view& number) {
  return findFrom(line, conference, number) != std::string_view::npos;
}

bool splitPadFirstLine(std::string_view line, PadFirstLine& out) {
  const std::size_t from = findFrom(line, out.conference, out.number);
  if (from == std::string_view::npos) return false;
  const std::size_t senderStart = from + kFrom.size();
  const std::size_t to = line.find(kTo, senderStart);
  if (to == std::string_view::npos || to - senderStart > kSenderLimit) return false;
  out.sender = line.substr(senderStart, to - senderStart);

  const std::size_t receiverStart = to + kTo.size();
  out.privacyMark = {};
  out.readMark = {};
  std::size_t end = receiverStart;
  for (; end < line.size(); ++end) {
    const std::string_view here = line.substr(end);
    if (here.starts_with(kPrivate)) {
      out.privacyMark = " (PRIVATE)";
      out.readMark = here.substr(kPrivate.size()).starts_with(kRead) ? " (read)." : ".";
      break;
    }
    if (here.starts_with(kRead)) {
      out.privacyMark = " (read).";
      break;
    }
    if (end == line.size() - 1 && line[end] == '.') {
      out.privacyMark = ".";
      break;
    }
  }
  out.receiver = line.substr(receiverStart, end - receiverStart);
  return true;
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
  } else if (padtext::startsWithIgnoringCase(line, kReplyToLine)) {
    std::string_view rest = line.substr(kReplyToLine.size());
    if (rest.starts_with(' ')) rest.remove_prefix(1);
    const std::size_t dot = rest.find('.');
    if (dot != std::string_view::npos) {
      header.replyTo = std::string(padtext::cut(rest.substr(0, dot), kReplyToLimitPad));
    }
  } else if (padtext::startsWithIgnoringCase(line, kSubjectLine)) {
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
  out.numberTooLong = numberEnd > kNumberLimit;
  out.number = rest.takeUntil("  ", kNumberLimit);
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
  out.conference = std::string(padtext::cut(rest.text().substr(0, end), kConferenceLimit));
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

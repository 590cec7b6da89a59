#include "reader/reading/message_display.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/text_conversions.h"
#include "reader/kavrik.h"
#include "reader/pad/header_text.h"
#include "reader/pad/message_header.h"
#include "reader/pad/omen_files.h"
#include "reader/reading/pager.h"
#include "reader/reading/text_search.h"
#include "reader/ui/colors.h"

namespace kavrik {
namespace {

// The fixed parts of the first header line, " message #", " from " and " to ", take 20
// columns; variable parts of 60 characters fill the row exactly.
constexpr std::size_t kFullFirstLine = 60;
constexpr std::size_t kUnderlineMost = 78;
constexpr std::size_t kTextLineBuffer = 80;     // text proper: rows of at most 79 bytes
constexpr std::size_t kHeaderLineBuffer = 160;  // header lines: at most 159 bytes
constexpr std::size_t kRowWidth = 80;
constexpr std::string_view kSubjectLabel = "Subject: ";
constexpr std::string_view kUnderline = "========";
constexpr std::string_view kPrivate = " (PRIVATE)";
constexpr std::string_view kSubjectTag = "Subject:";
constexpr int kBlinkingWhite = 128 + colour::white;
constexpr int kHighlightForeground = colour::yellow;
constexpr int kHighlightBackground = colour::blue;

// Sets apart the first line that holds a searched text.
class Highlighter {
 public:
  explicit Highlighter(std::string_view needle) : needle_(needle) {}
  // Whether line is the one; it is only once.
  bool takes(std::string_view line) {
    if (needle_.empty() || !containsFolded(line, needle_)) return false;
    needle_ = {};
    return true;
  }

 private:
  std::string_view needle_;
};

void writeFirstHeaderLine(Kavrik& k, bool highlighted);
void writeOmenHeader(Kavrik& k);
bool isUser(const Kavrik& k, std::string_view name);
bool isQuoted(std::string_view line);

// What the line loop knows about where it is in the message.
struct Walk {
  bool quoteColour = false;
  bool subjectSeen = false;
  bool underlineDue = false;
  int bodyLine = -1;
  bool inText() const { return subjectSeen && !underlineDue; }
};

}  // namespace

ShowResult showMessage(Kavrik& k, int n, std::string_view highlight) {
  if (n < 0 || n >= k.session.messageCount || !k.padFiles.pad.isOpen()) {
    return ShowResult::Damaged;
  }
  platform::LineReader& pad = k.padFiles.pad.lines();
  const std::uint32_t offset = k.session.messageOffsets[static_cast<std::size_t>(n)];
  switch (readHeader(k, pad, offset)) {
    case HeaderResult::Malformed:
      return ShowResult::Damaged;
    case HeaderResult::NotAMessage:
      return ShowResult::IndexMismatch;
    case HeaderResult::Ok:
      break;
  }
  k.readMode.currentConference = k.header.conference;

  platform::Screen& screen = k.screen();
  int top = 0;
  if (k.config.on(cfg::clearBeforeMessage)) {
    screen.clearWindow();
  } else {
    // The header's 60-column rule needs the line to start in column 1, wherever the
    // command line left the cursor.
    screen.writeText("\n\n\r");
    top = screen.cursorRow() - 2;
  }

  Walk walk;
  Highlighter highlighter(highlight);
  const MessageHeader& h = k.header;
  // An OMEN header is shown from its fields in a layout of its own; only its text is looked
  // at.
  const bool firstLineHighlighted =
      !highlight.empty() && !k.session.isOmen &&
      highlighter.takes(h.conference + " message #" + h.number + " from " + h.sender + " to " +
                        h.receiver + h.privacyMark + h.readMark);
  writeFirstHeaderLine(k, firstLineHighlighted);
  const bool omen = k.session.isOmen;
  if (omen) {
    writeOmenHeader(k);
    walk.quoteColour = true;
  }

  setColors(k, colour::cyan, colour::black);
  k.pager.shownLines = static_cast<std::int16_t>(screen.cursorRow() - top - 1);

  const int tabSize = k.config.get(cfg::tabSize);
  const std::uint8_t conversion = k.config.get(cfg::incomingConversion);
  const int lineDelay = k.config.get(cfg::lineDelay);
  const std::size_t underlineLength = kSubjectLabel.size() + k.header.subject.size();
  std::string line;
  for (;;) {
    if (!pad.readLine(line, walk.inText() ? kTextLineBuffer : kHeaderLineBuffer)) {
      if (omen) screen.writeText("\n");
      return ShowResult::Ended;
    }
    // In a pad whose lines end with LF CR, the CR that begins a line ends the one before.
    line.erase(0, std::min(line.find_first_not_of('\r'), line.size()));
    if (omen && isOmenHeaderLine(line)) {
      screen.writeText("\n");
      return ShowResult::Ended;
    }
    // An OMEN header was shown whole from its fields; a "Subject:" in its text is text.
    if (!omen && !walk.subjectSeen && line.starts_with(kSubjectTag)) {
      // The pad's own subject line may be cut or uncleaned; the header's is shown instead.
      if (highlighter.takes(line)) {
        setColors(k, kHighlightForeground, kHighlightBackground);
      } else {
        setColors(k, colour::yellow, colour::black);
      }
      walk.subjectSeen = true;
      walk.underlineDue = true;
      screen.writeText(kSubjectLabel);
      screen.writeText(k.header.subject);
      setColors(k, colour::yellow, colour::black);
      screen.writeText("\n\r");
      if (countRow(k)) return ShowResult::Stopped;
      continue;
    }

    if (isQuoted(line)) {
      setColors(k, colour::cyan, colour::black);
      walk.quoteColour = true;
    } else if (walk.quoteColour) {
      setColors(k, colour::green, colour::black);
      walk.quoteColour = false;
    }
    if (!line.empty() && line[0] == '\x03') return ShowResult::Stopped;

    // A line longer than a row arrives in pieces; only its last piece, the one with the
    // line end, is a line of the message's line count, or the tail of the text would never
    // be shown.
    const bool lineEnds = !line.empty() && line.back() == '\n';
    common::stripTrailing(line, '\n');
    common::stripTrailing(line, '\r');
    // The search looked at the pad's own bytes, before any conversion.
    const bool highlighted = highlighter.takes(line);
    common::convertCharset(line, conversion);
    expandTabs(line, tabSize);
    const bool underline = walk.underlineDue && line.starts_with(kUnderline);
    if (underline && line.size() > underlineLength) line.resize(underlineLength);

    if (highlighted) {
      const std::uint8_t attribute = screen.attribute();
      setColors(k, kHighlightForeground, kHighlightBackground);
      screen.writeText(line);
      screen.setAttribute(attribute);
    } else {
      screen.writeText(line);
    }
    // Only a line that filled its last row has moved the cursor on by itself; a longer
    // header or OMEN line that wrapped onto a part row needs its line feed like any other,
    // or the next line would be written over its tail.
    const bool filledRow = !line.empty() && line.size() % kRowWidth == 0;
    screen.writeText(filledRow ? "\r" : "\n\r");
    k.pager.shownLines += !walk.subjectSeen && line.size() > kRowWidth ? 2 : 1;
    if (lineDelay > 0) k.console.pauseMs(lineDelay);

    if (underline) {
      setColors(k, colour::green, colour::black);
      walk.underlineDue = false;
    }
    if (walk.inText()) {
      if (lineEnds && ++walk.bodyLine > k.header.lineCount) {
        if (k.pager.shownLines > k.pager.pageLength && morePrompt(k)) return ShowResult::Stopped;
        screen.writeText("\n");
        return ShowResult::Ended;
      }
    } else {
      walk.bodyLine = -1;
    }
    if (pageCheck(k)) return ShowResult::Stopped;
  }
}

namespace {

void writeFirstHeaderLine(Kavrik& k, bool highlighted) {
  const MessageHeader& h = k.header;
  platform::Screen& screen = k.screen();
  // Highlighted, the line is one colour; the colour calls below leave it so.
  const auto colours = [&k, highlighted](int foreground) {
    if (highlighted) {
      setColors(k, kHighlightForeground, kHighlightBackground);
    } else {
      setColors(k, foreground, colour::black);
    }
  };
  colours(colour::cyan);
  screen.writeText(h.conference);
  screen.writeText(" message #");
  screen.writeText(h.number);
  screen.writeText(" from ");
  colours(colour::white);
  screen.writeText(h.sender);
  colours(colour::cyan);
  screen.writeText(" to ");
  colours(isUser(k, h.receiver) ? kBlinkingWhite : colour::white);
  screen.writeText(h.receiver);
  colours(h.privacyMark == kPrivate ? colour::lightCyan : colour::cyan);
  screen.writeText(h.privacyMark);
  colours(colour::cyan);
  screen.writeText(h.readMark);
  const std::size_t length = h.conference.size() + h.number.size() + h.sender.size() +
                             h.receiver.size() + h.privacyMark.size() + h.readMark.size();
  // At exactly 60 the row is full and the cursor has already moved on.
  if (length != kFullFirstLine) screen.writeText("\n\r");
}

void writeOmenHeader(Kavrik& k) {
  const MessageHeader& h = k.header;
  platform::Screen& screen = k.screen();
  setColors(k, colour::cyan, colour::black);
  screen.writeText("   Entered on ");
  screen.writeText(h.day);
  screen.writeText(daySuffix(h.day));
  screen.writeFormat("%s, %s at %2s:%2s.\n\r", h.month.c_str(), h.year.c_str(), h.hour.c_str(),
                     h.minute.c_str());
  if (!h.replyTo.empty()) {
    screen.writeFormat("   Reply to msg #%s. (There are no more replies.)\n\r", h.replyTo.c_str());
  }
  screen.writeText(h.hasReplies ? "   There are replies to this message.\n\n\r" : "\n\r");

  setColors(k, colour::yellow, colour::black);
  screen.writeText(kSubjectLabel);
  screen.writeText(h.subject);
  screen.writeText("\n\r");
  const std::size_t underline = std::min(kSubjectLabel.size() + h.subject.size(), kUnderlineMost);
  screen.writeText(std::string(underline, '='));
  screen.writeText("\n\n\r");
}

// Only A-Z fold: a name that differs in the case of a national letter is someone else.
bool isUser(const Kavrik& k, std::string_view name) {
  const auto same = [name](const std::string& mine) {
    return !mine.empty() && name.size() == mine.size() &&
           padtext::startsWithIgnoringCase(name, mine);
  };
  return same(k.config.get(cfg::yourName)) || same(k.config.get(cfg::yourAlias));
}

bool isQuoted(std::string_view line) {
  return line.substr(0, 4).find('>') != std::string_view::npos;
}

}  // namespace

std::string_view daySuffix(std::string_view day) {
  if (day == "1" || day == "01") return "st ";
  if (day == "2" || day == "02") return "nd ";
  if (day == "3" || day == "03") return "rd ";
  return "th ";
}

}  // namespace kavrik

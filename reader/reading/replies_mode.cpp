/*
 * Runs replies mode over the user's reply files of the current pad. RepliesMode counts the files
 * once on entry, shows the count, then loops: it draws the prompt, reads a command line, splits it
 * into words and hands them to carryOut. Enter, "+", "-", "." and a number move current_ and call
 * show, which builds a header from the reply's index record and its file date and then pages the
 * file's text. Move, modify and kill go to the reply commands, which get place_ with the count
 * found at entry. The loop returns only for "read", "goodbye", or "next" while unread messages
 * remain.
 */
#include "reader/reading/replies_mode.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "common/text_conversions.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/packets/qwk_message.h"
#include "reader/reading/help_screen.h"
#include "reader/reading/pager.h"
#include "reader/reading/prompt_line.h"
#include "reader/reading/read_mode_commands.h"
#include "reader/reading/reply_commands.h"
#include "reader/reading/save_commands.h"
#include "reader/replies/print_text.h"
#include "reader/replies/reply_index.h"
#include "reader/ui/colors.h"
#include "reader/ui/line_editor.h"

namespace kavrik {
namespace {

// Replies mode prints as standard output does: a line feed also returns to the first column.
void say(Kavrik& k, std::string_view text) {
  printText(k, text);
}
// The foreground stays set afterwards, so later plain say calls print in it too.
void say(Kavrik& k, int foreground, std::string_view text) {
  setColors(k, foreground, colour::black);
  printText(k, text);
}

// Most characters the command line editor takes.
constexpr int kCommandLineLength = 77;
constexpr int kPromptColour = colour::lightGreen;
// Numbers tried in a row without a reply file before the count gives up.
constexpr int kMissesEndingCount = 10;
// The buffer length handed to readLine for each line of a reply file.
constexpr std::size_t kReplyLineBuffer = 100;

enum class Command { Next, Goodbye, Move, Modify, Kill, Os, Read };

struct CommandName {
  std::string_view name;
  Command command;
};

// The order decides what an abbreviation means: "mo" is move, "mod" modify.
constexpr std::array<CommandName, 7> kCommandTable = {{
    {"next", Command::Next},
    {"goodbye", Command::Goodbye},
    {"move", Command::Move},
    {"modify", Command::Modify},
    {"kill", Command::Kill},
    {"os", Command::Os},
    {"read", Command::Read},
}};

// place_ (upload directory, pad base, reply count) is handed to the reply commands; current_ is
// the reply shown last, 0 before any.
class RepliesMode {
 public:
  RepliesMode(Kavrik& k, std::string_view uploadDir, std::string_view padBase)
      : k_(k), place_{std::string(uploadDir), std::string(padBase), 0} {}

  RepliesResult run();

 private:
  void countReplies();
  void showStatus();
  std::optional<RepliesResult> carryOut(const common::CommandWords& words, int wordCount);
  void next();
  void previous();
  void again();
  void jumpTo(std::string_view number);
  // The number a move, modify or kill works on: the second word, else the current reply,
  // else 1.
  int target(const common::CommandWords& words, int wordCount) const;
  void show(int n);
  bool exists(int n) const {
    return platform::fileExists(replyFilePath(place_.uploadDir, place_.padBase, n));
  }

  Kavrik& k_;
  RepliesPlace place_;
  int current_ = 0;
};

// ASCII digits only and at least one, so a sign or a negative number is never taken.
bool isNumber(std::string_view word) {
  if (word.empty()) return false;
  for (const char c : word) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A prefix match with letters folded: "mo" matches "move" and "modify", and the table's order
// picks move.
bool matches(std::string_view word, std::string_view name) {
  return word.size() <= name.size() && common::foldedCompare(word, name, word.size()) == 0;
}

// Each name carries its separator and is indexed by month - 1.
constexpr std::array<const char*, 12> kMonths = {"Jan, ", "Feb, ", "Mar, ", "Apr, ",
                                                 "May, ", "Jun, ", "Jul, ", "Aug, ",
                                                 "Sep, ", "Oct, ", "Nov, ", "Dec, "};

// The pager count starts at 0; each round asks "--more--" when the page is full, and Esc at the
// prompt just draws it again.
RepliesResult RepliesMode::run() {
  k_.pager.shownLines = 0;
  countReplies();
  showStatus();
  for (;;) {
    if (k_.pager.pageLength > 0 && k_.pager.shownLines >= k_.pager.pageLength) morePrompt(k_);
    drawPrompt(k_, kPromptColour, "Replies", "Replies", k_.readMode.bbsName,
               k_.config.get(cfg::promptType), k_.config.on(cfg::promptOn25th));
    k_.pager.pagingOn = true;
    std::string line;
    if (lineEdit(k_, line, kCommandLineLength, {.useHistory = true}) == EditResult::Escape) {
      say(k_, "\n");
      continue;
    }
    common::CommandWords words;
    const int wordCount = common::splitWords(line, words);
    if (const std::optional<RepliesResult> result = carryOut(words, wordCount)) return *result;
  }
}

// replyCount becomes the highest existing number, not the number of files: with files 1, 2 and 5,
// the misses at 3 and 4 are reset at 5, then 6 to 15 miss and the count is 5. At kReplyLimit the
// scan stops with a notice.
void RepliesMode::countReplies() {
  int misses = 0;
  for (int n = 1; misses < kMissesEndingCount; ++n) {
    if (n >= kReplyLimit) {
      say(k_, "\nMaximum number of messages reached.\n");
      break;
    }
    if (exists(n)) {
      place_.replyCount = n;
      misses = 0;
    } else {
      ++misses;
    }
  }
}

void RepliesMode::showStatus() {
  say(k_, colour::green, "\n\n\rReplies conference status:\n\n\r");
  setColors(k_, colour::lightGrey, colour::black);
  if (place_.replyCount == 0) {
    say(k_, "No messages available\n\n\r");
  } else if (place_.replyCount == 1) {
    say(k_, "1 message available\n\n\r");
  } else {
    say(k_, std::to_string(place_.replyCount) + " messages available\n\n\r");
  }
}

// Checks run in order: empty or "+", "-", ".", the command table, "?", then a plain number. The
// empty case comes first, so word.front() below always has a character.
std::optional<RepliesResult> RepliesMode::carryOut(const common::CommandWords& words,
                                                   int wordCount) {
  const std::string& word = words.word[0];
  setColors(k_, colour::lightGrey, colour::black);
  if (word.empty() || word == "+") {
    next();
    return std::nullopt;
  }
  if (word == "-") {
    previous();
    return std::nullopt;
  }
  if (word == ".") {
    again();
    return std::nullopt;
  }
  for (const CommandName& entry : kCommandTable) {
    if (!matches(word, entry.name)) continue;
    switch (entry.command) {
      case Command::Next:
        // When every message is read, "next" has nowhere to go and the loop continues.
        if (!k_.session.allRead) return RepliesResult::Next;
        say(k_, "\n");
        return std::nullopt;
      case Command::Goodbye:
        return RepliesResult::Goodbye;
      case Command::Read:
        return RepliesResult::Read;
      case Command::Move:
        // The third word is the target conference; when it is empty, moveReply asks for it.
        moveReply(k_, place_, target(words, wordCount), wordCount >= 3 ? words.word[2] : "");
        return std::nullopt;
      case Command::Modify:
        modifyReply(k_, place_, target(words, wordCount));
        return std::nullopt;
      case Command::Kill:
        killReply(k_, place_, target(words, wordCount));
        return std::nullopt;
      case Command::Os:
        osCommand(k_, repliesShellNotice);
        return std::nullopt;
    }
  }
  if (word.front() == '?') {
    showHelpScreen(k_, k_.config.on(cfg::useColors) ? "replymnu.ans" : "replymnu.asc");
  } else if (isNumber(word)) {
    jumpTo(word);
  } else {
    say(k_, "\nInvalid command \"" + word + "\" (? for help)\n");
  }
  return std::nullopt;
}

int RepliesMode::target(const common::CommandWords& words, int wordCount) const {
  // Only the first five digits are read, so "1234567" gives 12345 and stoi cannot overflow.
  if (wordCount >= 2 && isNumber(words.word[1])) return std::stoi(words.word[1].substr(0, 5));
  return current_ > 0 ? current_ : 1;
}

// Skips numbers without a file; past the count, show reports the last message and sets current_ to
// the count.
void RepliesMode::next() {
  ++current_;
  while (current_ <= place_.replyCount && !exists(current_)) ++current_;
  show(current_);
}

// Missing files are not skipped here: show reports that number as not available and current_ stays
// on it.
void RepliesMode::previous() {
  if (current_ - 1 < 1) {
    current_ = 0;
    say(k_, "\nFirst message.\n");
    return;
  }
  --current_;
  show(current_);
}

void RepliesMode::again() {
  if (current_ < 1) current_ = 1;
  show(current_);
}

void RepliesMode::jumpTo(std::string_view number) {
  // More than five digits becomes kReplyLimit + 1, above any count that countReplies can set, so
  // it is refused without calling stoi.
  const int n = number.size() > 5 ? kReplyLimit + 1 : std::stoi(std::string(number));
  if (n < 1 || n > place_.replyCount) {
    say(k_, "\nMessage not available.\n");
    return;
  }
  current_ = n;
  show(current_);
}

void RepliesMode::show(int n) {
  if (n > place_.replyCount) {
    say(k_, "\nLast message.\n");
    current_ = place_.replyCount;
    return;
  }
  if (!exists(n)) {
    say(k_, "\nMessage " + std::to_string(n) + " not available.\n");
    return;
  }
  ReplyRecord record;
  // findRecordOfReply has already reported an index that could not be opened or is in disorder.
  switch (findRecordOfReply(k_, place_, n, record)) {
    case FindRecordResult::IndexNotOpened:
    case FindRecordResult::Disorder:
      return;
    case FindRecordResult::NotFound:
      say(k_, "\n");
      return;
    case FindRecordResult::Found:
      break;
  }
  const bool isReply = record.kind == ReplyRecordKind::Reply;
  // A reply whose record has no message number shows "<unknown>" as receiver.
  const std::string receiver =
      isReply && record.messageNumber.empty() ? "<unknown>" : record.receiver;
  const bool clearFirst = k_.config.on(cfg::clearBeforeMessage);
  if (clearFirst) {
    k_.screen().clearWindow();
  } else {
    say(k_, "\n\n");
  }

  const std::string yourName = k_.config.get(cfg::yourName);
  say(k_, colour::cyan, record.conference + " message #" + std::to_string(n) + " from ");
  say(k_, colour::white, yourName + " ");
  say(k_, colour::cyan, "to ");
  say(k_, colour::white, common::upperCase(receiver));
  if (record.isPrivate()) say(k_, colour::lightCyan, " (PRIVATE)");
  say(k_, colour::cyan, ".\n\r");
  // The header line's fixed text (" message #", " from ", " ", "to ", ".") is 21 characters, "
  // (PRIVATE)" 10 more. Beyond 79 the line wraps: conference GENERAL, reply 12, a 20-character
  // name and a 30-character receiver give 7+2+20+30+21 = 80, so the pager count starts at 6.
  const std::size_t headerLength = record.conference.size() + std::to_string(n).size() +
                                   yourName.size() + receiver.size() + 21 +
                                   (record.isPrivate() ? 10 : 0);
  k_.pager.shownLines = static_cast<std::int16_t>(headerLength > 79 ? 6 : 5);

  const std::string path = replyFilePath(place_.uploadDir, place_.padBase, n);
  // The date line appears only when the file's information can be read; at() checks the month
  // index.
  if (const std::optional<platform::FileInfo> info = platform::fileInfo(path)) {
    std::array<char, 64> line{};
    std::snprintf(line.data(), line.size(), "   Entered on %u%.3s%s%u at %u:%02u.\n\r",
                  static_cast<unsigned>(info->day), daySuffix(info->day).data(),
                  kMonths.at(static_cast<std::size_t>(info->month - 1)),
                  static_cast<unsigned>(info->year), static_cast<unsigned>(info->hour),
                  static_cast<unsigned>(info->minute));
    say(k_, line.data());
  }
  if (isReply) {
    say(k_, "   Reply to msg #" + record.messageNumber + ".\n\n\r");
    // The reply line and its blank line take one row more than the else branch.
    ++k_.pager.shownLines;
  } else {
    say(k_, "\n\r");
  }
  say(k_, colour::yellow, "Subject: " + record.subject + "\n\r");
  // As long as "Subject: " (9 characters) plus the subject.
  say(k_, std::string(record.subject.size() + 9, '='));
  say(k_, clearFirst ? "\n\n\r" : "\n\n");

  platform::FilePtr file = platform::openFile(path, "r");
  if (file) {
    platform::LineReader lines(file.get(), platform::LineReader::Mode::Text);
    const std::uint8_t conversion = k_.config.get(cfg::incomingConversion);
    const int lineDelay = k_.config.get(cfg::lineDelay);
    std::string line;
    // A true morePrompt ends the display early. A line counts as quoted when '>' lies within its
    // first four characters, as in " JD> text"; a missing newline is added so each line takes one
    // row.
    while (lines.readLine(line, kReplyLineBuffer)) {
      if (k_.pager.pageLength > 0 && k_.pager.shownLines >= k_.pager.pageLength && morePrompt(k_)) {
        return;
      }
      common::convertCharset(line, conversion);
      const bool quoted = line.substr(0, 4).find('>') != std::string::npos;
      say(k_, quoted ? colour::cyan : colour::green, line);
      if (line.empty() || line.back() != '\n') say(k_, "\n");
      ++k_.pager.shownLines;
      if (lineDelay > 0) k_.console.pauseMs(lineDelay);
    }
  }
  // The closing row is counted, and the pager asks once more when the page overflowed.
  ++k_.pager.shownLines;
  if (k_.pager.shownLines > k_.pager.pageLength && k_.pager.pageLength > 0 && morePrompt(k_)) {
    return;
  }
  setColors(k_, colour::lightGrey, colour::black);
  say(k_, "\n");
}

}  // namespace

// A new RepliesMode on each entry, so current_ starts at 0 and the replies are counted again.
RepliesResult repliesMode(Kavrik& k, std::string_view uploadDir, std::string_view padBase) {
  return RepliesMode(k, uploadDir, padBase).run();
}

}  // namespace kavrik

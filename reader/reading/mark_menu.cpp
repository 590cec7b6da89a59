#include "reader/reading/mark_menu.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/text_conversions.h"
#include "reader/kavrik.h"
#include "reader/pad/header_text.h"
#include "reader/pad/read_flags.h"
#include "reader/pad/summary_reader.h"
#include "reader/reading/help_screen.h"
#include "reader/reading/prompt_line.h"
#include "reader/ui/colors.h"
#include "reader/ui/line_editor.h"

namespace kavrik {
namespace {

constexpr int kMarkLineLength = 77;
constexpr int kNameLength = 69;
constexpr int kNumberLength = 5;

// What one sub-command leaves behind: a result that ends the menu, or nothing, after which
// a prompted menu asks again.
using Outcome = std::optional<MarkResult>;

// The sub-command and its argument, as the menu has them after its own line is split.
struct MarkWords {
  std::string command;
  std::string argument;
  bool hasArgument = false;
  bool prompted = false;
};

// The messages [first, end) of the conference run the menu works on.
struct Run {
  int first = 0;
  int end = 0;
  int size() const { return end - first; }
};

enum class Reader { Summary, Header };

bool matches(std::string_view word, std::string_view name);
bool beginsWithName(std::string_view receiver, std::string_view name);
bool sameName(std::string_view a, std::string_view b);
Outcome runSubCommand(Kavrik& k, const MarkWords& words, std::string_view conference);

Outcome gun(Kavrik& k, const MarkWords& words);
Outcome markRead(Kavrik& k, std::string_view conference);
Outcome markOwn(Kavrik& k, std::string_view conference);
Outcome markCurrent(Kavrik& k);
Outcome zap(Kavrik& k, std::string_view conference);
Outcome unreadByName(Kavrik& k, std::string_view conference, bool byReceiver);
Outcome markPersonal(Kavrik& k, std::string_view conference);
Outcome markUnread(Kavrik& k, std::string_view conference);
Outcome setUnread(Kavrik& k, const MarkWords& words, std::string_view conference);
Outcome unreadBySubject(Kavrik& k, const MarkWords& words, std::string_view conference);

Run conferenceRun(Kavrik& k, std::string_view conference);
template <typename Action>
void forEachInRun(Kavrik& k, const Run& run, Reader reader, Action action);
Outcome placedAtFirst(Kavrik& k, const Run& run, std::string_view conference);
bool askLine(Kavrik& k, const char* question, int maximum, std::string& answer);
void write(Kavrik& k, std::string_view text);

}  // namespace

MarkResult markMenu(Kavrik& k, int wordCount) {
  common::CommandWords& words = k.readMode.words;
  // The current conference is fixed when the menu starts; every sub-command works on it.
  const std::string conference = k.header.conference;
  bool prompted = wordCount < 2;
  int count = wordCount;
  bool emptyLine = false;

  for (;;) {
    if (prompted) {
      write(k, "\n");
      drawPrompt(k, colour::white, "Mark", conference, k.readMode.bbsName,
                 k.config.get(cfg::promptType), k.config.on(cfg::promptOn25th));
      k.pager.pagingOn = true;
      std::string line;
      if (lineEdit(k, line, kMarkLineLength, {.useHistory = true}) == EditResult::Escape) {
        continue;
      }
      line = common::lowerCase(line);
      // The typed words move up one place, so that sub-command and argument stand where
      // read mode's command line puts them.
      emptyLine = line.empty();
      count = common::splitWords(line, words) + 1;
      words.word[2] = words.word[1];
      words.word[1] = words.word[0];
    }

    MarkWords current;
    current.prompted = prompted;
    // Words past the count hold what an earlier, longer line left there.
    current.command = count >= 2 ? words.word[1] : std::string();
    // An empty argument (a trailing blank) is no argument: the question is asked.
    current.hasArgument = count >= 3 && !words.word[2].empty();
    current.argument = current.hasArgument ? words.word[2] : std::string();

    if (!current.command.empty() && current.command[0] == '?') {
      showHelpScreen(k, k.config.on(cfg::useColors) ? "markmenu.ans" : "markmenu.asc");
      prompted = true;
      continue;
    }
    const Outcome outcome = runSubCommand(k, current, conference);
    if (outcome) return *outcome;
    // A line of blanks is no empty line: it only names no sub-command, and the menu asks
    // again.
    if (!prompted || emptyLine) return MarkResult::Left;
  }
}

namespace {

Outcome runSubCommand(Kavrik& k, const MarkWords& words, std::string_view conference) {
  const std::string& word = words.command;
  if (matches(word, "gun")) return gun(k, words);
  if (matches(word, "read")) return markRead(k, conference);
  if (matches(word, "own")) return markOwn(k, conference);
  if (matches(word, ".")) return markCurrent(k);
  if (matches(word, "zap")) return zap(k, conference);
  if (matches(word, "receiver")) return unreadByName(k, conference, true);
  if (matches(word, "personal")) return markPersonal(k, conference);
  if (matches(word, "author")) return unreadByName(k, conference, false);
  if (matches(word, "unread")) return markUnread(k, conference);
  if (matches(word, "set")) return setUnread(k, words, conference);
  if (matches(word, "subject")) return unreadBySubject(k, words, conference);
  if (!word.empty())
    k.screen().writeFormat("\nInvalid command: \"%s\" (Type '?' for help).", word.c_str());
  return std::nullopt;
}

Outcome gun(Kavrik& k, const MarkWords& words) {
  if (!words.argument.empty() && (words.argument[0] == 'y' || words.argument[0] == 'Y')) {
    clearAllReadFlags(k.session.readFlags);
    write(k, "\nMessage pointers have been reset.");
    return MarkResult::Reset;
  }
  write(k, "\nAre you sure you wish to reset message pointers (y/N)? ");
  if (!askYesNo(k, false)) return std::nullopt;
  clearAllReadFlags(k.session.readFlags);
  write(k, "Message pointers have been reset.");
  return MarkResult::Reset;
}

Outcome markRead(Kavrik& k, std::string_view conference) {
  write(k, "\nMarking...");
  const Run run = conferenceRun(k, conference);
  for (int n = run.first; n < run.end; ++n) setReadFlag(k.session.readFlags, n, true);
  k.readMode.currentMessage = run.end - 1;
  if (run.size() > 0) readSummary(k, run.end - 1);
  return MarkResult::MarkedRead;
}

Outcome markOwn(Kavrik& k, std::string_view conference) {
  write(k, "\nMarking...");
  const std::string name = k.config.get(cfg::yourName);
  const std::string alias = k.config.get(cfg::yourAlias);
  const Run run = conferenceRun(k, conference);
  forEachInRun(k, run, Reader::Summary, [&](int n, const MessageHeader& header) {
    // An empty name is a prefix of every receiver: every message counts as the user's.
    const bool own = beginsWithName(header.receiver, name) ||
                     (!alias.empty() && beginsWithName(header.receiver, alias));
    setReadFlag(k.session.readFlags, n, !own);
  });
  return placedAtFirst(k, run, conference);
}

Outcome markCurrent(Kavrik& k) {
  if (k.header.number.empty()) {
    write(k, "\nNo current message.\n");
  } else {
    setReadFlag(k.session.readFlags, k.readMode.currentMessage, true);
  }
  return MarkResult::Left;
}

Outcome zap(Kavrik& k, std::string_view conference) {
  if (k.header.number.empty()) {
    write(k, "\nNo current author.");
    return MarkResult::Left;
  }
  const int current = k.readMode.currentMessage;
  if (current >= 0 && current < k.session.messageCount && k.padFiles.pad.isOpen()) {
    readHeader(k, k.padFiles.pad.lines(),
               k.session.messageOffsets[static_cast<std::size_t>(current)]);
  }
  write(k, "\nMarking...");
  const std::string author = k.header.sender;
  const Run run = conferenceRun(k, conference);
  forEachInRun(k, run, Reader::Header, [&](int n, const MessageHeader& header) {
    if (sameName(header.sender, author)) setReadFlag(k.session.readFlags, n, true);
  });
  return placedAtFirst(k, run, conference);
}

Outcome unreadByName(Kavrik& k, std::string_view conference, bool byReceiver) {
  std::string name;
  if (!askLine(k, byReceiver ? "\nReceiver: " : "\nAuthor: ", kNameLength, name)) {
    return MarkResult::Left;
  }
  write(k, "\nMarking...");
  const Run run = conferenceRun(k, conference);
  forEachInRun(k, run, Reader::Header, [&](int n, const MessageHeader& header) {
    if (sameName(byReceiver ? header.receiver : header.sender, name)) {
      setReadFlag(k.session.readFlags, n, false);
    }
  });
  return placedAtFirst(k, run, conference);
}

Outcome markPersonal(Kavrik& k, std::string_view conference) {
  write(k, "\nMarking...");
  const std::string name = k.config.get(cfg::yourName);
  const Run run = conferenceRun(k, conference);
  forEachInRun(k, run, Reader::Header, [&](int n, const MessageHeader& header) {
    if (sameName(header.receiver, name)) setReadFlag(k.session.readFlags, n, false);
  });
  return placedAtFirst(k, run, conference);
}

Outcome markUnread(Kavrik& k, std::string_view conference) {
  write(k, "\nMarking...");
  const Run run = conferenceRun(k, conference);
  for (int n = run.first; n < run.end; ++n) setReadFlag(k.session.readFlags, n, false);
  return placedAtFirst(k, run, conference);
}

// "set n": everything read but the last n messages. The number is asked for unless it
// came on read mode's command line; there it may be written "-5" or "5" alike, while a
// typed "-5" is a negative count.
Outcome setUnread(Kavrik& k, const MarkWords& words, std::string_view conference) {
  std::string argument = words.argument;
  if (words.prompted || !words.hasArgument) {
    setColors(k, colour::lightGrey, colour::black);
    write(k, "\n\rNumber of messages: ");
    std::string answer;
    // An abandoned question leaves the menu, as every other abandoned question does.
    if (lineEdit(k, answer, kNumberLength) == EditResult::Escape) {
      return MarkResult::Left;
    }
    argument = "-" + answer;
  }
  if (argument == "-") argument = "-1";
  if (argument.empty() || argument[0] != '-') argument.insert(argument.begin(), '-');
  // A count beyond any conference means all of it; it must not wrap into a small number.
  const std::int64_t value =
      padtext::decimalValue(std::string_view(argument).substr(1)).value_or(0);
  if (value <= 0) return MarkResult::Left;
  const int wanted = static_cast<int>(std::min<std::int64_t>(value, INT_MAX));

  write(k, "\nMarking...");
  const Run run = conferenceRun(k, conference);
  const int unread = std::min(wanted, run.size());
  for (int n = run.first; n < run.end; ++n) {
    setReadFlag(k.session.readFlags, n, n < run.end - unread);
  }
  k.readMode.currentMessage = run.end - unread - 1;
  // The header stays at this conference (read mode reports on it), even when the message
  // before the unread ones belongs to another.
  return MarkResult::Placed;
}

Outcome unreadBySubject(Kavrik& k, const MarkWords& words, std::string_view conference) {
  std::string text = words.argument;
  if (words.prompted || !words.hasArgument) {
    if (!askLine(k, "\nString: ", kNameLength, text)) return MarkResult::Left;
  }
  write(k, "\nMarking...");
  const Run run = conferenceRun(k, conference);
  forEachInRun(k, run, Reader::Header, [&](int n, const MessageHeader& header) {
    if (padtext::containsIgnoringCase(header.subject, text)) {
      setReadFlag(k.session.readFlags, n, false);
    }
  });
  return placedAtFirst(k, run, conference);
}

// A word names a sub-command when it is the first characters of its name, at least one.
bool matches(std::string_view word, std::string_view name) {
  return common::foldedCompare(word, name, std::max<std::size_t>(word.size(), 1)) == 0;
}

// The user's own messages are found with the national letters folded as well, so that a
// receiver written in capitals still counts as the user's.
bool beginsWithName(std::string_view receiver, std::string_view name) {
  return common::foldedCompare(receiver, name, name.size()) == 0;
}

// Names and conferences compare ignoring the case of A-Z only.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && padtext::startsWithIgnoringCase(a, b);
}

// The run holding currentMessage: back from it while the conference stays the same, then
// forward to its end. Before the first message of the pad (as at the start of read mode)
// the walk starts at message 0.
Run conferenceRun(Kavrik& k, std::string_view conference) {
  const int count = k.session.messageCount;
  int first = std::clamp<int>(k.readMode.currentMessage, 0, std::max(count, 1) - 1);
  while (first >= 0 && readSummary(k, first) == HeaderResult::Ok &&
         sameName(k.header.conference, conference)) {
    --first;
  }
  ++first;
  int end = first;
  while (end < count && readSummary(k, end) == HeaderResult::Ok &&
         sameName(k.header.conference, conference)) {
    ++end;
  }
  // The walk has left the header at a neighbour; put it back to this conference.
  if (end > first) readSummary(k, first);
  k.header.conference = std::string(conference);
  return {first, end};
}

template <typename Action>
void forEachInRun(Kavrik& k, const Run& run, Reader reader, Action action) {
  for (int n = run.first; n < run.end; ++n) {
    HeaderResult result = HeaderResult::Malformed;
    if (reader == Reader::Summary) {
      result = readSummary(k, n);
    } else if (k.padFiles.pad.isOpen()) {
      result = readHeader(k, k.padFiles.pad.lines(),
                          k.session.messageOffsets[static_cast<std::size_t>(n)]);
    }
    // A damaged header leaves its message's flag as it was.
    if (result == HeaderResult::Ok) action(n, k.header);
  }
}

// currentMessage goes to the first message of the conference, and the header to its
// summary, so that read mode reports on this conference.
Outcome placedAtFirst(Kavrik& k, const Run& run, std::string_view conference) {
  k.readMode.currentMessage = run.first;
  if (run.size() > 0) readSummary(k, run.first);
  k.header.conference = std::string(conference);
  return MarkResult::Placed;
}

// Asks for a text; false when the user abandons the question or answers nothing.
bool askLine(Kavrik& k, const char* question, int maximum, std::string& answer) {
  write(k, question);
  return lineEdit(k, answer, maximum) != EditResult::Escape && !answer.empty();
}

void write(Kavrik& k, std::string_view text) {
  k.screen().writeText(text);
}

}  // namespace
}  // namespace kavrik

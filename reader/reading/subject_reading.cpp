/*
 * Shows a subject's unread messages one after another on a cleared screen and reads a Pick command
 * between them; an empty command moves on to the next message, or at the last one returns to the
 * list. show marks each shown message read and takes it off the subject entry's counts only if it
 * was unread before. Read mode's current message is lent to the message shown, so that save, os
 * and reply act on it, and every return goes through end, which gives the old position back.
 */
#include "reader/reading/subject_reading.h"

#include <cstdint>
#include <string>

#include "reader/kavrik.h"
#include "reader/pad/read_flags.h"
#include "reader/pad/summary_reader.h"
#include "reader/reading/help_screen.h"
#include "reader/reading/message_display.h"
#include "reader/reading/pager.h"
#include "reader/reading/read_mode_commands.h"
#include "reader/reading/save_commands.h"
#include "reader/reading/subject_table.h"
#include "reader/reading/writing_commands.h"
#include "reader/ui/colors.h"
#include "reader/ui/keys.h"

namespace kavrik {
namespace {

enum class Command { Quit, Previous, Again, Next, Reply, Goodbye, Enter, Help, Os, Save };

struct CommandName {
  std::string_view name;
  Command command;
};

// In the order they are tried.
constexpr CommandName kCommands[] = {
    {"quit", Command::Quit},   {"-", Command::Previous},  {".", Command::Again},
    {"+", Command::Next},      {"reply", Command::Reply}, {"goodbye", Command::Goodbye},
    {"enter", Command::Enter}, {"?", Command::Help},      {"os", Command::Os},
    {"save", Command::Save},
};

void show(Kavrik& k, SubjectEntry& entry, int n);

}  // namespace

ReadingEnd readSubject(Kavrik& k, SubjectEntry& entry, std::string_view conference,
                       const std::vector<int>& list, std::string_view padName) {
  platform::Screen& screen = k.screen();
  ReadModeState& state = k.readMode;
  // The commands on the current message (save, os, reply) work on read mode's position;
  // it is lent to the message shown and given back afterwards.
  const int readingPosition = state.currentMessage;
  const auto end = [&state, readingPosition](ReadingEnd how) {
    state.currentMessage = readingPosition;
    return how;
  };

  screen.setWindow(1, 1, platform::Screen::kColumns, platform::Screen::kRows);
  setColors(k, colour::lightGrey, colour::black);
  screen.clearWindow();
  // list must hold at least one message: list[0] is shown before any check.
  std::size_t at = 0;
  show(k, entry, list[at]);
  for (;;) {
    // Worked again on each pass; with three messages, last is true once at is 2.
    const bool last = at + 1 == list.size();
    // A pageLength of 0 turns the more prompt off.
    if (k.pager.pageLength > 0 && k.pager.shownLines >= k.pager.pageLength) morePrompt(k);
    dropPendingEnter(k);
    if (last) readmode::say(k, "No more unread. Press <ENTER> to return.\n");
    if (!readmode::promptForCommand(k, colour::white, "Pick", conference)) {
      return end(ReadingEnd::BackToList);
    }
    const std::string& word = state.words.word[0];
    const int wordCount = state.wordCount;
    // An empty command (only ENTER) is "next", except that at the last message it leaves.
    if (word.empty()) {
      if (last) return end(ReadingEnd::BackToList);
      show(k, entry, list[++at]);
      continue;
    }

    const CommandName* match = nullptr;
    for (const CommandName& command : kCommands) {
      if (readmode::commandMatches(word, command.name)) {
        match = &command;
        break;
      }
    }
    if (!match) {
      screen.writeFormat("\nInvalid command: \"%s\" (Type '?' for help).\n", word.c_str());
      // Nothing is shown again; the prompt simply returns.
      continue;
    }
    switch (match->command) {
      case Command::Quit:
        return end(ReadingEnd::BackToList);
      case Command::Previous:
        // The check keeps the unsigned index from wrapping below 0.
        if (at == 0) {
          readmode::say(k, "\nFirst message.\n");
        } else {
          show(k, entry, list[--at]);
        }
        break;
      case Command::Again:
        show(k, entry, list[at]);
        break;
      case Command::Next:
        if (last) {
          readmode::say(k, "\nLast message.\n");
        } else {
          show(k, entry, list[++at]);
        }
        break;
      case Command::Reply:
        replyToMessage(k, writingServices(k), padName);
        break;
      case Command::Goodbye:
        return end(ReadingEnd::Goodbye);
      case Command::Enter:
        // The second and third words, or empty strings when the command line has fewer.
        enterMessage(k, writingServices(k), padName,
                     wordCount >= 2 ? state.words.word[1] : std::string(),
                     wordCount >= 3 ? state.words.word[2] : std::string());
        break;
      case Command::Help:
        screen.clearWindow();
        showHelpScreen(k, "PICKMENU.ANS");
        readmode::say(k, "\n");
        break;
      case Command::Os:
        osCommand(k);
        break;
      case Command::Save:
        saveCommand(k, wordCount);
        break;
    }
  }
}

namespace {

// The unread state is taken before setReadFlag, so showing a message again with "." or "-" does
// not count it twice. own is false when the summary cannot be read, yet the message still leaves
// the unread count.
void show(Kavrik& k, SubjectEntry& entry, int n) {
  // Whether it is the user's comes from the summary: a damaged header shows nothing, but
  // the message still leaves the subject's counts.
  const bool wasUnread = !isRead(k.session.readFlags, n);
  const bool own = readSummary(k, n) == HeaderResult::Ok && isAddressedToUser(k, k.header.receiver);
  k.readMode.currentMessage = n;
  const ShowResult result = showMessage(k, n);
  if (wasUnread) countAsRead(entry, own);
  setReadFlag(k.session.readFlags, n, true);
  readmode::reportedFailure(k, result);
}

}  // namespace
}  // namespace kavrik

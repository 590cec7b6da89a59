// The read-mode commands that report on conferences or hand the work to the mark menu, pick
// by subject or the writing of messages: "mark", "areainfo", "show unread", "join" to a
// conference of the pad, "pick", "reply" and "enter"; and the reading of a command line that
// the command loops share.
#include "reader/reading/read_mode_commands.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/conference_file.h"
#include "common/folding.h"
#include "common/text_conversions.h"
#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/pad/read_flags.h"
#include "reader/pad/summary_reader.h"
#include "reader/reading/conference_status.h"
#include "reader/reading/mark_menu.h"
#include "reader/reading/pick_by_subject.h"
#include "reader/reading/prompt_line.h"
#include "reader/ui/colors.h"
#include "reader/ui/line_editor.h"

namespace kavrik::readmode {
namespace {

constexpr int kCommandLineLength = 77;

void afterMarkedRead(Kavrik& k);
void afterFlagsChanged(Kavrik& k);
void afterPointersReset(Kavrik& k);
// The first message whose conference begins with name (national case folding); -1 when none.
int findConferenceInPad(Kavrik& k, std::string_view name);
void goToConference(Kavrik& k, int first);
bool isPrefixOf(std::string_view word, std::string_view full);

}  // namespace

void markCommand(Kavrik& k) {
  ReadModeState& state = k.readMode;
  state.searchFloor = 0;
  state.currentConference = k.header.conference;
  switch (markMenu(k, state.wordCount)) {
    case MarkResult::MarkedRead:
      afterMarkedRead(k);
      break;
    case MarkResult::Placed:
      afterFlagsChanged(k);
      break;
    case MarkResult::Reset:
      afterPointersReset(k);
      break;
    case MarkResult::Left:
    default:
      say(k, "\n");
      noCurrentMessage(k);
      break;
  }
  k.header.conference = state.currentConference;
}

void areaInfo(Kavrik& k) {
  // A report: the conference's last message must not take the place of the message last
  // read, nor become current when none was.
  const MessageHeader lastRead = k.header;
  say(k, "\n");
  showConferenceStatus(k, k.readMode.currentMessage);
  say(k, "\n");
  k.header = lastRead;
}

void showUnread(Kavrik& k) {
  const ReadModeState& state = k.readMode;
  const bool hadCurrent = hasCurrentMessage(k);
  // The command's full name is "show unread", so "all" may follow the second word too.
  int allAt = 1;
  if (state.wordCount >= 3 && isPrefixOf(state.words.word[1], "unread")) allAt = 2;
  const bool all = state.wordCount > allAt && isAllWord(state.words.word[allAt]);
  showAllStatus(k, all, state.padBaseName);
  if (!hadCurrent) noCurrentMessage(k);
}

void joinCommand(Kavrik& k) {
  ReadModeState& state = k.readMode;
  state.searchFloor = 0;
  state.currentConference = k.header.conference;
  if (state.wordCount < 2) showConferenceList(k);
  const std::optional<TypedConference> typed = typedConference(k);
  if (!typed) return;
  const std::string& name = typed->name;

  // The search reads every summary of the pad; a name that is not there must not leave the
  // reader in the pad's last conference.
  const MessageHeader before = k.header;
  const int first = findConferenceInPad(k, name);
  if (first < 0) k.header = before;
  noCurrentMessage(k);
  if (first < 0) {
    joinFromConferenceFile(k, *typed);
    return;
  }
  goToConference(k, first);
}

bool pickCommand(Kavrik& k) {
  ReadModeState& state = k.readMode;
  switch (pickBySubject(k, state.currentMessage, state.padBaseName)) {
    case PickResult::Goodbye:
      return true;
    case PickResult::NoMemory:
      say(k, "\nNot enough memory.\n");
      break;
    case PickResult::NoSubjects:
      say(k, "\nNo unread messages found.\n");
      break;
    case PickResult::NoConference:
      say(k, "\nError: Could not seek to current conference.\n");
      break;
    case PickResult::Left:
      break;
  }
  // Reading goes on from where pick left the position, as after a jump.
  state.jumped = true;
  setColors(k, colour::lightGrey, colour::black);
  k.pager.shownLines = 0;
  noCurrentMessage(k);
  state.shownMessage = state.currentMessage;
  k.session.allRead = false;
  checkAfterDisplay(k);
  return false;
}

bool promptForCommand(Kavrik& k, int colour, std::string_view commandName,
                      std::string_view conference) {
  ReadModeState& state = k.readMode;
  drawPrompt(k, colour, commandName, conference, state.bbsName, k.config.get(cfg::promptType),
             k.config.on(cfg::promptOn25th));
  k.pager.pagingOn = true;
  std::string line;
  if (lineEdit(k, line, kCommandLineLength, {.useHistory = true}) == EditResult::Escape) {
    return false;
  }
  line = common::lowerCase(line);
  state.wordCount = common::splitWords(line, state.words);
  state.line = std::move(line);
  return true;
}

bool commandMatches(std::string_view word, std::string_view name) {
  return !word.empty() && common::foldedCompare(word, name, word.size()) == 0;
}

bool isAllWord(std::string_view word) {
  return isPrefixOf(word, "all") || isPrefixOf(word, "/all");
}

bool hasCurrentMessage(const Kavrik& k) {
  return !k.header.number.empty() && k.readMode.currentMessage >= 0 &&
         k.readMode.currentMessage < k.session.messageCount;
}

void noCurrentMessage(Kavrik& k) {
  k.header.number.clear();
}

void say(Kavrik& k, int colour, std::string_view text) {
  setColors(k, colour, colour::black);
  k.screen().writeText(text);
}

void say(Kavrik& k, std::string_view text) {
  k.screen().writeText(text);
}

namespace {

void afterMarkedRead(Kavrik& k) {
  ReadModeState& state = k.readMode;
  setColors(k, colour::lightGrey, colour::black);
  k.session.allRead = false;
  state.awaitingNextConference = true;
  say(k, "\n\r");
  say(k, noMoreUnreadText);
  say(k, "\n\r");
  int m = std::max<int>(state.currentMessage, 0);
  if (readSummary(k, m) == HeaderResult::Ok) {
    const std::string conference = k.header.conference;
    while (inConference(k, m + 1, conference)) ++m;
  }
  state.currentMessage = m;
}

void afterFlagsChanged(Kavrik& k) {
  ReadModeState& state = k.readMode;
  k.session.allRead = false;
  state.awaitingNextConference = false;
  state.currentConference = k.header.conference;
  say(k, "\n");
  if (showConferenceStatus(k, state.currentMessage)) {
    say(k, "\n");
    say(k, noMoreUnreadText);
    state.awaitingNextConference = true;
  }
  say(k, "\n");
  noCurrentMessage(k);
}

void afterPointersReset(Kavrik& k) {
  ReadModeState& state = k.readMode;
  state.currentMessage = 0;
  state.shownMessage = 0;
  k.session.allRead = false;
  state.awaitingNextConference = false;
  showAllStatus(k, false, state.padBaseName);
  readSummary(k, 0);
  state.currentConference = k.header.conference;
  noCurrentMessage(k);
}

int findConferenceInPad(Kavrik& k, std::string_view name) {
  for (int m = 0; m < k.session.messageCount; ++m) {
    if (readSummary(k, m) == HeaderResult::Ok &&
        common::foldedCompare(k.header.conference, name, name.size()) == 0) {
      return m;
    }
  }
  return -1;
}

void goToConference(Kavrik& k, int first) {
  ReadModeState& state = k.readMode;
  say(k, "\n");
  if (showConferenceStatus(k, first)) {
    state.awaitingNextConference = true;
    say(k, "\n");
    say(k, noMoreUnreadText);
    say(k, "\n");
  } else {
    state.awaitingNextConference = false;
    say(k, "\n");
  }
  // The status left the conference's last summary in the header, which the prompt shows;
  // the walk over read messages below must not move it.
  const MessageHeader status = k.header;
  readSummary(k, first);
  const std::string conference = k.header.conference;
  int m = first;
  while (m < k.session.messageCount && isRead(k.session.readFlags, m) &&
         inConference(k, m, conference)) {
    ++m;
  }
  k.header = status;
  state.currentMessage = m - 1;
  state.searchFloor = 0;
  noCurrentMessage(k);
}

bool isPrefixOf(std::string_view word, std::string_view full) {
  return !word.empty() && word.size() <= full.size() &&
         common::foldedCompare(word, full, word.size()) == 0;
}

}  // namespace
}  // namespace kavrik::readmode

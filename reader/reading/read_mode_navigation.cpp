// Moving through the pad in read mode: Enter, "+", "-", ".", a message number and "next",
// and the check after each display that decides whether the conference is finished.
#include <algorithm>
#include <string>

#include "reader/kavrik.h"
#include "reader/pad/header_text.h"
#include "reader/pad/read_flags.h"
#include "reader/pad/summary_reader.h"
#include "reader/reading/conference_status.h"
#include "reader/reading/message_display.h"
#include "reader/reading/pager.h"
#include "reader/reading/read_mode_commands.h"
#include "reader/ui/colors.h"

namespace kavrik::readmode {
namespace {

// The line length handed to skipLine in firstLineReadable; only whether the line can be skipped
// counts.
constexpr std::size_t kFirstLineBuffer = 160;

// The first message from n on whose read flag is clear; the message count when none is.
int firstUnreadFrom(const Kavrik& k, int n);
// Moves only the position: the header and shownMessage stay as they are, so callers that display
// also set shownMessage.
void setCurrent(Kavrik& k, int n) {
  k.readMode.currentMessage = n;
}
// Index of the last message, -1 on an empty pad, so a test "> lastMessage" rejects every index
// there.
int lastMessage(const Kavrik& k) {
  return k.session.messageCount - 1;
}

}  // namespace

// The read flag is set even when the display fails, so the next Enter search passes over a damaged
// message instead of stopping on it again; after a failure the conference check is skipped.
void showAndCheck(Kavrik& k, std::string_view highlight) {
  const int shown = k.readMode.shownMessage;
  const ShowResult result = showMessage(k, shown, highlight);
  setReadFlag(k.session.readFlags, shown, true);
  if (reportedFailure(k, result)) return;
  checkAfterDisplay(k);
}

// The conference comes from the header the display left behind. After a jump the position moves to
// the shown message and the search starts at the first message of its run: with a run 10..20, a
// jump to 15 and message 12 unread, from is 10 and the conference is not finished.
void checkAfterDisplay(Kavrik& k) {
  ReadModeState& state = k.readMode;
  const int shown = state.shownMessage;
  state.currentConference = k.header.conference;
  int from = state.currentMessage;
  if (state.jumped) {
    setCurrent(k, shown);
    state.jumped = false;
    from = firstOfRun(k, shown, state.currentConference);
  }
  // First unread from the start point; at the pad's end or in another conference the conference is
  // finished. The pager asks first if the page is full, the notice overwrites the current row, and
  // awaitingNextConference turns the next Enter into a search of all conferences.
  const int reached = firstUnreadFrom(k, std::max(from, 0));
  if (reached > lastMessage(k) || !inConference(k, reached, state.currentConference)) {
    if (k.pager.shownLines >= k.pager.pageLength) morePrompt(k);
    setColors(k, colour::lightGrey, colour::black);
    say(k, "\r");
    say(k, noMoreUnreadText);
    k.screen().clearToLineEnd();
    say(k, "\n");
    state.awaitingNextConference = true;
  }
  // The searches above left another message's summary in k.header; this makes it the current
  // message's again.
  readSummary(k, state.currentMessage);
}

// Only Damaged and IndexMismatch count as failures; every other result returns false and writes
// nothing.
bool reportedFailure(Kavrik& k, ShowResult result) {
  if (result == ShowResult::Damaged) {
    say(k, "\nUnexpected end of file or pad damaged.\n");
    return true;
  }
  if (result == ShowResult::IndexMismatch) {
    say(k, "\nIndex file is corrupted or created by a previous version of Kavrik.\n");
    return true;
  }
  return false;
}

// wayBack lets each failing branch put the position back where the command found it.
void enterCommand(Kavrik& k) {
  ReadModeState& state = k.readMode;
  const int wayBack = state.currentMessage;
  state.currentConference = k.header.conference;
  if (k.session.allRead) {
    say(k, noUnreadAnywhereText);
    return;
  }

  // Walks back to the start of the current run, but not below searchFloor. With floor 0, position
  // 15 and a run 10..20, p stops at 9 and the search starts at 10; the floor then becomes the
  // message found, so the next Enter does not walk back past it.
  int p = std::max<int>(state.currentMessage, 0);
  while (p >= state.searchFloor && inConference(k, p, state.currentConference)) --p;
  const int reached = firstUnreadFrom(k, p + 1);
  setCurrent(k, reached);
  state.searchFloor = reached;

  if (!state.awaitingNextConference) {
    // Nothing unread up to the pad's end: the position goes back, the floor is cleared and the
    // next Enter searches other conferences.
    if (reached > lastMessage(k)) {
      say(k, "\n");
      say(k, noMoreUnreadText);
      say(k, "\n");
      state.currentMessage = wayBack;
      state.searchFloor = 0;
      state.awaitingNextConference = true;
      return;
    }
    if (!firstLineReadable(k, reached)) {
      say(k, noUnreadAnywhereText);
      state.currentMessage = wayBack;
      return;
    }
    state.shownMessage = state.currentMessage;
    showAndCheck(k);
    return;
  }

  // Searches on from reached, then once more from message 0. When nothing is unread anywhere,
  // allRead makes later Enter and "next" answer at once. Otherwise the found message's conference
  // is announced but no message is shown.
  setColors(k, colour::lightGrey, colour::black);
  state.searchFloor = 0;
  say(k, "\n\rChecking for messages in conferences you are member of...");
  int found = firstUnreadFrom(k, reached);
  if (found > lastMessage(k)) found = firstUnreadFrom(k, 0);
  if (found > lastMessage(k)) {
    say(k, noUnreadAnywhereText);
    state.currentMessage = wayBack;
    k.session.allRead = true;
    noCurrentMessage(k);
    return;
  }
  setCurrent(k, found);
  readSummary(k, found);
  say(k, "\n");
  showConferenceStatus(k, found);
  say(k, "\n");
  state.awaitingNextConference = false;
  state.currentConference = k.header.conference;
  noCurrentMessage(k);
}

void nextMessage(Kavrik& k) {
  ReadModeState& state = k.readMode;
  state.currentConference = k.header.conference;
  // A negative position counts as 0, so next is at least 1. At the pad's end, or when the next
  // message has another conference, the position stays and the header is put back to it.
  const int next = std::max<int>(state.currentMessage, 0) + 1;
  if (next > lastMessage(k)) {
    setCurrent(k, next - 1);
    say(k, "\nLast message.\n");
    return;
  }
  readSummary(k, next);
  if (!padtext::equalIgnoringCase(k.header.conference, state.currentConference)) {
    setCurrent(k, next - 1);
    readSummary(k, next - 1);
    say(k, "\nLast message.\n");
    return;
  }
  setCurrent(k, next);
  state.shownMessage = state.currentMessage;
  showAndCheck(k);
}

void previousMessage(Kavrik& k) {
  ReadModeState& state = k.readMode;
  if (state.currentMessage <= 0) {
    say(k, "\nFirst message.\n");
    return;
  }
  // readSummary overwrites k.header, so it is saved first for the case where the reader stays.
  const int previous = state.currentMessage - 1;
  state.currentConference = k.header.conference;
  const MessageHeader before = k.header;
  readSummary(k, previous);
  if (!padtext::equalIgnoringCase(k.header.conference, state.currentConference)) {
    // Only the full header makes the shared header whole again after the summary.
    if (state.currentMessage <= lastMessage(k) && k.padFiles.pad.isOpen()) {
      readHeader(k, k.padFiles.pad.lines(),
                 k.session.messageOffsets[static_cast<std::size_t>(state.currentMessage)]);
    }
    // At entry and after "join" the position stands on the last message of the
    // conference before; the reader stays where it was.
    if (!padtext::equalIgnoringCase(k.header.conference, state.currentConference))
      k.header = before;
    say(k, "\nFirst message.\n");
    return;
  }
  setCurrent(k, previous);
  state.shownMessage = state.currentMessage;
  showAndCheck(k);
}

void showAgain(Kavrik& k) {
  ReadModeState& state = k.readMode;
  state.currentConference = k.header.conference;
  // When the current message's conference differs from the header's, the position stands just
  // before the conference (see previousMessage), so it moves one on; the result is then held
  // within 0..last.
  if (readSummary(k, state.currentMessage) == HeaderResult::Ok &&
      !padtext::equalIgnoringCase(k.header.conference, state.currentConference)) {
    ++state.currentMessage;
  }
  setCurrent(k, std::max(std::min<int>(state.currentMessage, lastMessage(k)), 0));
  state.shownMessage = state.currentMessage;
  showAndCheck(k);
}

void jumpToNumber(Kavrik& k, std::string_view number) {
  ReadModeState& state = k.readMode;
  state.currentConference = k.header.conference;
  state.searchFloor = 0;
  // The search leaves the header of the message after the run behind; a miss must
  // not move the reader into that message's conference.
  const MessageHeader before = k.header;
  // Searches only the current conference's run, from its first message, and compares the number
  // field of each header with the typed text, not the pad index. On a match, jumped makes
  // checkAfterDisplay move the position to the shown message.
  for (int m = firstOfRun(k, state.currentMessage, state.currentConference);
       m <= lastMessage(k) && inConference(k, m, state.currentConference); ++m) {
    if (padtext::equalIgnoringCase(k.header.number, number)) {
      state.shownMessage = m;
      state.jumped = true;
      state.awaitingNextConference = false;
      showAndCheck(k);
      return;
    }
  }
  k.header = before;
  say(k, "\nMessage not available.\n");
}

void nextConference(Kavrik& k) {
  ReadModeState& state = k.readMode;
  state.searchFloor = 0;
  if (k.session.allRead) {
    say(k, "\n");
    return;
  }
  state.currentConference = k.header.conference;
  const int count = k.session.messageCount;
  // A circular scan of every message, starting just after the position (from 0 when it is -1);
  // with 50 messages and position 47 it tries 48, 49, 0 … 47. An empty pad runs no step, so the
  // modulo never divides by 0.
  const int start = std::max<int>(state.currentMessage, -1);
  for (int step = 1; step <= count; ++step) {
    const int m = (start + step) % count;
    if (isRead(k.session.readFlags, m) || readSummary(k, m) != HeaderResult::Ok ||
        padtext::equalIgnoringCase(k.header.conference, state.currentConference)) {
      continue;
    }
    // Found: the message's conference is announced but none of its messages is shown.
    setCurrent(k, m);
    say(k, "\n");
    readSummary(k, m);
    showConferenceStatus(k, m);
    say(k, "\n");
    noCurrentMessage(k);
    return;
  }
  // No other conference has unread mail; the scan left another summary's conference in the header,
  // so the current one is put back.
  k.header.conference = state.currentConference;
  say(k, "\n");
  noCurrentMessage(k);
}

// Returns from + 1 at once when from lies outside the conference; the header is left with the
// summary of the message before the run.
int firstOfRun(Kavrik& k, int from, std::string_view conference) {
  int p = from;
  while (p >= 0 && inConference(k, p, conference)) --p;
  return p + 1;
}

// The bounds are tested before readSummary, so an index outside the pad is never read; a summary
// that fails to read counts as outside and so ends every walk.
bool inConference(Kavrik& k, int n, std::string_view conference) {
  return n >= 0 && n < k.session.messageCount && readSummary(k, n) == HeaderResult::Ok &&
         padtext::equalIgnoringCase(k.header.conference, conference);
}

bool firstLineReadable(Kavrik& k, int n) {
  if (n < 0 || n >= k.session.messageCount || !k.padFiles.pad.isOpen()) return false;
  platform::LineReader& pad = k.padFiles.pad.lines();
  return pad.seek(k.session.messageOffsets[static_cast<std::size_t>(n)]) &&
         pad.skipLine(kFirstLineBuffer);
}

void firstUnreadAfterReplies(Kavrik& k) {
  ReadModeState& state = k.readMode;
  state.searchFloor = 0;
  const int found = firstUnreadFrom(k, 0);
  if (found > lastMessage(k)) {
    say(k, noUnreadAnywhereText);
    k.session.allRead = true;
    say(k, "\n");
    noCurrentMessage(k);
    return;
  }
  setCurrent(k, found);
  say(k, "\n");
  readSummary(k, found);
  showConferenceStatus(k, found);
  say(k, "\n");
  noCurrentMessage(k);
  state.awaitingNextConference = false;
}

namespace {

// Returns the count, that is lastMessage + 1, when none is unread, which callers test with ">
// lastMessage"; callers keep n at 0 or above.
int firstUnreadFrom(const Kavrik& k, int n) {
  const int count = k.session.messageCount;
  while (n < count && isRead(k.session.readFlags, n)) ++n;
  return std::min(n, count);
}

}  // namespace
}  // namespace kavrik::readmode

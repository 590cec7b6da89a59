/*
 * Counts messages per conference by walking summaries with readSummary, which overwrites k.header
 * at every step, so each report saves what it needs first and sets the header back at the end.
 * showConferenceStatus finds the run of one conference and counts its unread messages and those
 * addressed to the user. showAllStatus walks the whole pad, printing a line whenever the
 * conference changes, and with all set it adds the reply files that countReplyFiles finds. The
 * pager's shownLines counter is shared with morePrompt, which lets the user stop a long report.
 */
#include "reader/reading/conference_status.h"

#include <cstdio>
#include <string>

#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/pad/header_text.h"
#include "reader/pad/read_flags.h"
#include "reader/pad/summary_reader.h"
#include "reader/reading/pager.h"
#include "reader/reading/read_mode_commands.h"
#include "reader/ui/colors.h"

namespace kavrik {
namespace {

// Which column of the count-text table a count is worded by.
enum class CountForm { ConferenceNew, ConferenceAll, TotalNew, TotalAll };

// The column where every count of the all-conference report starts, so that the counts line up.
constexpr int kStatusCountColumn = 30;
// Reply files are numbered 1 to 999, and a gap of 31 missing numbers is taken as the end.
constexpr int kMaxReplyFileNumber = 999;
constexpr int kMissingReplyFilesBeforeGivingUp = 31;

std::string countText(unsigned counted, unsigned forUser, CountForm form);
void writeIn(Kavrik& k, int colour, std::string_view text);
void readCurrentSummary(Kavrik& k);

}  // namespace

bool isForUser(const Kavrik& k, std::string_view receiver) {
  // A name or alias left empty is no name: a message addressed to nobody is not the user's.
  const auto named = [receiver](const std::string& mine) {
    return !mine.empty() && padtext::equalIgnoringCase(receiver, mine);
  };
  return named(k.config.get(cfg::yourName)) || named(k.config.get(cfg::yourAlias));
}

bool showConferenceStatus(Kavrik& k, int n) {
  k.pager.shownLines = 0;
  // The name is copied, since readSummary overwrites k.header during the walk.
  const std::string conference = k.header.conference;
  const int count = k.session.messageCount;

  int first = readmode::firstOfRun(k, n, conference);
  // Messages whose summary cannot be read, or that lie before the conference, are passed.
  while (first < count && !readmode::inConference(k, first, conference)) ++first;

  unsigned unread = 0;
  unsigned forUser = 0;
  int last = -1;
  for (int m = first; m < count; ++m) {
    if (readSummary(k, m) != HeaderResult::Ok) continue;
    // A readable message of another conference ends the run; unreadable ones are passed without
    // ending it.
    if (k.header.conference != conference) break;
    last = m;
    if (isRead(k.session.readFlags, m)) continue;
    ++unread;
    if (isForUser(k, k.header.receiver)) ++forUser;
  }

  setColors(k, colour::green, colour::black);
  k.screen().writeFormat("\n\r%s conference status:\n\r", conference.c_str());
  if (unread == 0) {
    writeIn(k, colour::lightGrey, "No new messages\n\r");
    // last stays -1 when no message of the conference was readable, and the header is then left as
    // the walk left it.
    if (last >= 0) readSummary(k, last);
    return true;
  }
  setColors(k, colour::white, colour::black);
  k.screen().writeFormat("%u", unread);
  writeIn(k, colour::lightGrey, countText(unread, forUser, CountForm::ConferenceNew));
  // The count line takes one line of the page; the no-new-messages branch adds none.
  ++k.pager.shownLines;
  readSummary(k, last);
  return false;
}

void showAllStatus(Kavrik& k, bool all, std::string_view padBaseName) {
  platform::Screen& screen = k.screen();
  // The reading position may stand just before the conference being read (at entry,
  // after "join"), so its summary alone would name the conference before it.
  const std::string readingConference = k.header.conference;
  // The current message's summary may name the conference before, so the saved name is put back
  // over it.
  auto backToReadingPosition = [&]() {
    readCurrentSummary(k);
    k.header.conference = readingConference;
  };
  writeIn(k, colour::green, "\n\n\rConference status:\n\r");
  writeIn(k, colour::green, "==================\n\r");
  k.pager.shownLines = 2;

  unsigned total = 0;
  unsigned totalForUser = 0;
  std::string conference;
  unsigned counted = 0;
  unsigned forUser = 0;
  bool stopped = false;
  // Writes the line of the conference just walked; false when the user stopped the report.
  auto endConference = [&]() {
    // The empty name before the first message, and a conference with nothing counted, print no
    // line; without all, a conference that is fully read is skipped.
    if (counted == 0) return true;
    setColors(k, colour::cyan, colour::black);
    screen.writeFormat("%s: ", conference.c_str());
    screen.moveCursor(kStatusCountColumn, screen.cursorRow());
    setColors(k, colour::white, colour::black);
    screen.writeFormat("%5u", counted);
    writeIn(k, colour::lightGrey,
            countText(counted, forUser, all ? CountForm::ConferenceAll : CountForm::ConferenceNew));
    // The prompt comes only when the page is full, and morePrompt returning true stops the report.
    if (k.pager.shownLines >= k.pager.pageLength && morePrompt(k)) return false;
    ++k.pager.shownLines;
    return true;
  };

  const int count = k.session.messageCount;
  for (int m = 0; m < count && !stopped; ++m) {
    if (readSummary(k, m) != HeaderResult::Ok) continue;
    // A change of conference flushes the previous conference's line, so a conference met again
    // later in the pad gets a second line.
    if (k.header.conference != conference) {
      stopped = !endConference();
      conference = k.header.conference;
      counted = 0;
      forUser = 0;
    }
    if (!all && isRead(k.session.readFlags, m)) continue;
    ++counted;
    ++total;
    if (isForUser(k, k.header.receiver)) {
      ++forUser;
      ++totalForUser;
    }
  }
  if (!stopped) stopped = !endConference();
  // A stopped report still leaves the header at the reading position, so that the prompt
  // names the conference being read.
  if (stopped || (k.pager.shownLines >= k.pager.pageLength && morePrompt(k))) {
    backToReadingPosition();
    return;
  }

  if (all) {
    const int replies = countReplyFiles(k, padBaseName);
    writeIn(k, colour::cyan, "Replies: ");
    screen.moveCursor(kStatusCountColumn, screen.cursorRow());
    setColors(k, colour::white, colour::black);
    screen.writeFormat("%5u", static_cast<unsigned>(replies));
    writeIn(k, colour::lightGrey, replies == 1 ? " message\n\r" : " messages\n\r");
    // Reply files count toward the total but never toward the for-you count.
    total += static_cast<unsigned>(replies);
  }

  if (total == 0) {
    // With all set, finding no message at all is reported as an error.
    screen.writeText(all ? "\nError: No messages found.\n\n" : "\nNo new messages.\n\n");
  } else {
    writeIn(k, colour::lightGrey, "\nTotal ");
    setColors(k, colour::white, colour::black);
    screen.writeFormat("%u", total);
    writeIn(k, colour::lightGrey,
            countText(total, totalForUser, all ? CountForm::TotalAll : CountForm::TotalNew));
    screen.writeText("\n");
  }
  // The counter is reset so that the next output starts a fresh page.
  k.pager.shownLines = 0;
  backToReadingPosition();
}

int countReplyFiles(Kavrik& k, std::string_view padBaseName) {
  const std::string uploadDir = k.config.get(cfg::uploadDir);
  const std::string stem = std::string(padBaseName) + ".";
  int found = 0;
  int missingInARow = 0;
  // Example: files 1, 2 and 5 exist; misses 3 and 4 are forgiven by 5, then 6 to 36 make 31 misses
  // in a row, the loop ends, and 3 is returned.
  for (int n = 1; n <= kMaxReplyFileNumber && missingInARow < kMissingReplyFilesBeforeGivingUp;
       ++n) {
    if (platform::fileExists(platform::joinPath(uploadDir, stem + std::to_string(n)))) {
      ++found;
      missingInARow = 0;
    } else {
      ++missingInARow;
    }
  }
  return found;
}

namespace {

// Example: counted 3, forUser 1 and ConferenceNew give " new messages, 1 of them is for you";
// counted 1, forUser 1 and TotalAll give " message, all for you".
std::string countText(unsigned counted, unsigned forUser, CountForm form) {
  const bool total = form == CountForm::TotalNew || form == CountForm::TotalAll;
  const bool onlyNew = form == CountForm::ConferenceNew || form == CountForm::TotalNew;
  std::string text = onlyNew ? " new" : "";
  if (forUser == 0) {
    text += counted == 1 ? " message" : " messages";
  } else if (forUser == 1 && counted == 1) {
    text += total ? " message, all for you" : " message for you";
  } else if (forUser == counted) {
    text += " messages, all for you";
  } else if (forUser == 1) {
    text += " messages, 1 of them is for you";
  } else {
    // The buffer holds the fixed text, up to ten digits of forUser and the NUL.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, " messages, %u of them are for you", forUser);
    text += buffer;
  }
  return text + "\n\r";
}

void writeIn(Kavrik& k, int colour, std::string_view text) {
  setColors(k, colour, colour::black);
  k.screen().writeText(text);
}

void readCurrentSummary(Kavrik& k) {
  // A negative currentMessage gives Malformed, and then no header field changes beyond replyTo and
  // hasReplies.
  readSummary(k, k.readMode.currentMessage);
}

}  // namespace
}  // namespace kavrik

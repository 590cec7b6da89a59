// "view" [all] [answer]: the messages of the current conference, one row each.
#include <string>

#include "reader/kavrik.h"
#include "reader/pad/header_text.h"
#include "reader/pad/read_flags.h"
#include "reader/pad/summary_reader.h"
#include "reader/reading/conference_status.h"
#include "reader/reading/pager.h"
#include "reader/reading/read_mode_commands.h"
#include "reader/ui/colors.h"
#include "reader/ui/line_editor.h"

namespace kavrik::readmode {
namespace {

bool askSubjectsOnly(Kavrik& k);
void writeListingRow(Kavrik& k, bool read, bool subjectsOnly);

}  // namespace

void viewCommand(Kavrik& k) {
  ReadModeState& state = k.readMode;
  const common::CommandWords& words = state.words;
  const int wordCount = state.wordCount;
  const bool all = wordCount >= 2 && isAllWord(words.word[1]);

  bool subjectsOnly = false;
  if (wordCount < 2 || (all && wordCount < 3)) {
    subjectsOnly = askSubjectsOnly(k);
  } else {
    // Any answer given on the command line asks for the full listing; only an empty word
    // (two blanks in a row, or a trailing blank) asks for subjects only.
    subjectsOnly = words.word[all ? 2 : 1].empty();
  }

  // A listing reads every header of the conference; the message last read stays the
  // current one (and no message becomes current) afterwards.
  const MessageHeader lastRead = k.header;
  k.pager.shownLines = 0;
  say(k, "\n");
  state.currentConference = k.header.conference;
  const int first = firstOfRun(k, state.currentMessage, state.currentConference);

  for (int m = first; m < k.session.messageCount; ++m) {
    const auto offset = k.session.messageOffsets[static_cast<std::size_t>(m)];
    if (readHeader(k, k.padFiles.pad.lines(), offset) != HeaderResult::Ok ||
        !padtext::equalIgnoringCase(k.header.conference, state.currentConference)) {
      break;
    }
    const bool read = isRead(k.session.readFlags, m);
    if (read && !all) continue;
    writeListingRow(k, read, subjectsOnly);
    ++k.pager.shownLines;
    if (k.pager.shownLines > k.pager.pageLength && morePrompt(k)) break;
  }
  k.header = lastRead;
  k.header.conference = state.currentConference;
}

namespace {

bool askSubjectsOnly(Kavrik& k) {
  say(k, "\nSubjects only (Enter=N)? ");
  return askYesNo(k, false);
}

void writeListingRow(Kavrik& k, bool read, bool subjectsOnly) {
  platform::Screen& screen = k.screen();
  const MessageHeader& header = k.header;
  setColors(k, colour::lightGrey, colour::black);
  screen.writeText(read ? "r" : " ");
  if (subjectsOnly) {
    screen.writeFormat(" #%s, %s\n\r", header.number.c_str(), header.subject.c_str());
    return;
  }
  screen.writeFormat(" #%s, %s to", header.number.c_str(), header.sender.c_str());
  if (isForUser(k, header.receiver)) setColors(k, colour::white, colour::black);
  screen.writeFormat(" %s", header.receiver.c_str());
  setColors(k, colour::lightGrey, colour::black);
  screen.writeFormat(" Re: %s\n\r", header.subject.c_str());
}

}  // namespace
}  // namespace kavrik::readmode

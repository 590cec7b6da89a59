// Following a thread in read mode: "<" goes to the message the current one answers, ">" to
// a reply of it. Both search only the conference run of the current message, by the
// thread information of each message; names are compared exactly here.
#include <string>

#include "reader/kavrik.h"
#include "reader/pad/summary_reader.h"
#include "reader/reading/read_mode_commands.h"

namespace kavrik::readmode {
namespace {

enum class Found { Message, OtherConference, EndOfPad };

// Reads the full header of the current message; false (after saying why) when there is
// none or it cannot be read.
bool readCurrentHeader(Kavrik& k);
// Walks the run of conference that holds the current message from its first message on,
// until wanted says yes; the message found is then shown as the current one.
template <typename Wanted>
Found searchRun(Kavrik& k, const std::string& conference, Wanted wanted);

}  // namespace

void followReplyTo(Kavrik& k) {
  if (!readCurrentHeader(k)) return;
  if (k.header.replyTo.empty()) {
    say(k, "\nThis message is not a reply.\n");
    return;
  }
  const std::string target = k.header.replyTo;
  k.readMode.currentConference = k.header.conference;
  const Found found =
      searchRun(k, k.readMode.currentConference, [&] { return k.header.number == target; });
  if (found != Found::Message) {
    k.screen().writeFormat("\nMessage #%s not available.\n", target.c_str());
  }
  readSummary(k, k.readMode.currentMessage);
}

void followReply(Kavrik& k) {
  if (!readCurrentHeader(k)) return;
  // A QWK pad says nothing about replies in its headers, so there the search always runs.
  if (!k.header.hasReplies && !k.session.isQwk) {
    say(k, "\nNo replies to this message.\n");
    return;
  }
  const std::string number = k.header.number;
  k.readMode.currentConference = k.header.conference;
  const Found found =
      searchRun(k, k.readMode.currentConference, [&] { return k.header.replyTo == number; });
  if (found == Found::OtherConference && k.session.isQwk) {
    say(k, "\nNo replies to this message.\n");
  } else if (found != Found::Message) {
    say(k, "\nMessage not available.\n");
  }
  readSummary(k, k.readMode.currentMessage);
}

namespace {

bool readCurrentHeader(Kavrik& k) {
  if (!hasCurrentMessage(k)) {
    say(k, "\nNo current message.\n");
    return false;
  }
  const auto offset = k.session.messageOffsets[static_cast<std::size_t>(k.readMode.currentMessage)];
  if (readHeader(k, k.padFiles.pad.lines(), offset) != HeaderResult::Ok) {
    say(k, "\nUnexpected end of file or pad damaged.\n");
    return false;
  }
  return true;
}

template <typename Wanted>
Found searchRun(Kavrik& k, const std::string& conference, Wanted wanted) {
  ReadModeState& state = k.readMode;
  int m = state.currentMessage;
  while (m > 0 && readThreadInfo(k, m - 1) == HeaderResult::Ok &&
         k.header.conference == conference) {
    --m;
  }
  for (; m < k.session.messageCount; ++m) {
    if (readThreadInfo(k, m) != HeaderResult::Ok || k.header.conference != conference) {
      return Found::OtherConference;
    }
    if (wanted()) {
      state.currentMessage = m;
      state.shownMessage = state.currentMessage;
      showAndCheck(k);
      return Found::Message;
    }
  }
  return Found::EndOfPad;
}

}  // namespace
}  // namespace kavrik::readmode

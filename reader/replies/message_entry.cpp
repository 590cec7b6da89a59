#include "reader/replies/message_entry.h"

#include <optional>
#include <string>

#include "reader/kavrik.h"
#include "reader/reading/text_conversions.h"
#include "reader/replies/compose_steps.h"
#include "reader/replies/conference_rights.h"
#include "reader/replies/print_text.h"

namespace kavrik {
namespace {

using common::ConferenceFlag;
using compose::kAborted;

// The current message's conference is put back at every end of a command, because the
// conference search reads other messages' headers into the shared header.
class ConferenceKeeper {
 public:
  explicit ConferenceKeeper(Kavrik& k) : k_(k), conference_(k.header.conference) {}
  ~ConferenceKeeper() { k_.header.conference = conference_; }
  ConferenceKeeper(const ConferenceKeeper&) = delete;
  ConferenceKeeper& operator=(const ConferenceKeeper&) = delete;
  const std::string& conference() const { return conference_; }

 private:
  Kavrik& k_;
  std::string conference_;
};

std::string joinedWords(std::string_view first, std::string_view second);
bool readAnsweredHeader(Kavrik& k);
// A reply into a non-alias conference must name the receiver by the real name, unless the
// answered message's own conference is non-alias too, so that its sender's name is one.
bool needsRealName(Kavrik& k, std::string_view padBase, const ComposeConference& target,
                   std::string_view answeredConference);
void say(Kavrik& k, std::string_view text);

}  // namespace

void enterMessage(Kavrik& k, const WritingServices& services, std::string_view padBase,
                  std::string_view firstReceiverWord, std::string_view secondReceiverWord) {
  const ConferenceKeeper keeper(k);
  const std::optional<int> number = compose::allocate(k, padBase, true);
  if (!number) return;
  ReplyRecord record;
  record.kind = ReplyRecordKind::Enter;
  record.filePath = replyFilePath(k.config.get(cfg::uploadDir), padBase, *number);

  std::string typed;
  if (!compose::askConference(k, services, typed, keeper.conference())) return;
  const ComposeConference conference =
      checkComposeConference(k, padBase, typed, ComposeCommand::Enter, keeper.conference());
  if (!conference.accepted) return;
  record.conference = conference.name;

  const bool mail = conference.entry.isSet(ConferenceFlag::mail);
  if (!compose::askLine(
          k, mail ? "\n             Send message to: " : "\nSend message to (CR for All): ",
          record.receiver, joinedWords(firstReceiverWord, secondReceiverWord),
          compose::kReceiverChars)) {
    say(k, kAborted);
    return;
  }
  if (record.receiver.empty()) {
    if (mail) {
      say(k, kAborted);
      return;
    }
    say(k, "All");
    record.receiver = "All";
  }
  if (!compose::askLine(k, "\n          Subject of message: ", record.subject, "",
                        compose::kSubjectChars) ||
      record.subject.empty()) {
    say(k, kAborted);
    return;
  }

  if (foldedCompare(record.receiver, "all") == 0 || mail) {
    record.privateFlag = 'n';
  } else {
    say(k, "\nPrivate message (Enter=N): ");
    const std::optional<bool> isPrivate = compose::askYesNoKey(k, false);
    if (!isPrivate) {
      say(k, kAborted);
      return;
    }
    record.privateFlag = *isPrivate ? 'y' : 'n';
  }

  // A file left from an earlier entry must not open in the editor as this message's text.
  compose::removeEditorFile();
  if (!compose::runEditor(k, services)) return;
  compose::fileMessage(k, padBase, record, "\nCould not open %s for writing.\n");
}

void replyToMessage(Kavrik& k, const WritingServices& services, std::string_view padBase) {
  const ConferenceKeeper keeper(k);
  const std::optional<int> number = compose::allocate(k, padBase, false);
  if (!number || !readAnsweredHeader(k)) return;
  const MessageHeader answered = k.header;
  ReplyRecord record;
  record.filePath = replyFilePath(k.config.get(cfg::uploadDir), padBase, *number);
  record.messageNumber = answered.number;
  record.receiver = answered.sender;

  std::string typed;
  if (!compose::askConference(k, services, typed, answered.conference)) return;
  record.kind = conferenceDiffers(typed, answered.conference) ? ReplyRecordKind::Enter
                                                              : ReplyRecordKind::Reply;
  const ComposeConference conference =
      checkComposeConference(k, padBase, typed, ComposeCommand::Reply, keeper.conference());
  if (!conference.accepted || !readAnsweredHeader(k)) return;
  record.conference = conference.name;

  if (needsRealName(k, padBase, conference, answered.conference)) {
    say(k, "\nThis is a non-alias conference.\nYou must tell Kavrik receiver's real name.");
    std::string realName;
    if (!compose::askLine(k, "\n             Send message to: ", realName, record.receiver,
                          compose::kReceiverChars) ||
        realName.empty()) {
      say(k, kAborted);
      return;
    }
    record.receiver = realName;
  }
  if (!compose::askLine(k, "\n          Subject of message: ", record.subject, answered.subject,
                        compose::kSubjectChars) ||
      record.subject.empty()) {
    say(k, kAborted);
    return;
  }

  say(k, "\nInclude original message (Enter=Y): ");
  const std::optional<bool> quote = compose::askYesNoKey(k, true);
  if (!quote) {
    say(k, kAborted);
    compose::removeEditorFile();
    return;
  }
  if (*quote) {
    if (!compose::writeQuote(k, k.readMode.currentMessage, answered.sender)) return;
  } else {
    compose::removeEditorFile();
  }

  record.privateFlag = 'n';
  if (!conference.entry.isClear(ConferenceFlag::privateAllowed)) {
    const bool wasPrivate = foldedCompare(answered.privacyMark, " (private)") == 0;
    say(k, wasPrivate ? "\nPrivate message (Enter=Y): " : "\nPrivate message (Enter=N): ");
    const std::optional<bool> isPrivate = compose::askYesNoKey(k, wasPrivate);
    if (!isPrivate) {
      say(k, kAborted);
      compose::removeEditorFile();
      return;
    }
    record.privateFlag = *isPrivate ? 'y' : 'n';
  }

  if (!compose::runEditor(k, services)) return;
  if (record.kind == ReplyRecordKind::Enter) record.messageNumber.clear();
  compose::fileMessage(k, padBase, record, "\nCould not open %s for writing/appending.\n");
}

namespace {

std::string joinedWords(std::string_view first, std::string_view second) {
  if (second.empty()) return std::string(first);
  return std::string(first) + " " + std::string(second);
}

bool readAnsweredHeader(Kavrik& k) {
  const int n = k.readMode.currentMessage;
  if (n < 0 || n >= k.session.messageCount || !k.padFiles.pad.isOpen()) return false;
  return readHeader(k, k.padFiles.pad.lines(),
                    k.session.messageOffsets[static_cast<std::size_t>(n)]) == HeaderResult::Ok;
}

bool needsRealName(Kavrik& k, std::string_view padBase, const ComposeConference& target,
                   std::string_view answeredConference) {
  if (!target.entry.isClear(ConferenceFlag::aliasAllowed)) return false;
  return !conferenceEntryOf(k, padBase, answeredConference).isClear(ConferenceFlag::aliasAllowed);
}

void say(Kavrik& k, std::string_view text) {
  printText(k, text);
}

}  // namespace
}  // namespace kavrik

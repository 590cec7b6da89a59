#include "reader/replies/message_entry.h"

#include <optional>
#include <string>

#include "common/folding.h"
#include "reader/kavrik.h"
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
// The receiver of a new message: "All" for an empty answer, except in a mail conference,
// where it ends the command. False (with "Message aborted.") when the command ends.
bool askReceiver(Kavrik& k, bool mail, std::string_view initial, std::string& receiver);
// The non-alias question; false (with "Message aborted.") on Esc or an empty name.
bool askRealName(Kavrik& k, std::string& receiver);
// "Include original message": the quote in KAVRIK.MSG, or no editor file at all. False when
// the command ends.
bool prepareEditorFile(Kavrik& k, const MessageHeader& answered);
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

  const bool mail = conference.entry.isSet(ConferenceFlag::Mail);
  if (!askReceiver(k, mail, joinedWords(firstReceiverWord, secondReceiverWord), record.receiver) ||
      !compose::askSubject(k, record.subject, "")) {
    return;
  }
  const bool toAll = common::foldedCompare(record.receiver, "all") == 0;
  if (!toAll && !mail && !compose::askPrivate(k, false, record.privateFlag)) return;

  // A file left from an earlier entry must not open in the editor as this message's text.
  compose::removeEditorFile();
  if (!compose::runEditor(k)) return;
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

  if (needsRealName(k, padBase, conference, answered.conference) &&
      !askRealName(k, record.receiver)) {
    return;
  }
  if (!compose::askSubject(k, record.subject, answered.subject) ||
      !prepareEditorFile(k, answered)) {
    return;
  }
  // A conference that forbids private messages takes the reply public without a question.
  if (!conference.entry.isClear(ConferenceFlag::PrivateAllowed)) {
    const bool wasPrivate = common::foldedCompare(answered.privacyMark, " (private)") == 0;
    if (!compose::askPrivate(k, wasPrivate, record.privateFlag)) {
      compose::removeEditorFile();
      return;
    }
  }

  if (!compose::runEditor(k)) return;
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
  if (!target.entry.isClear(ConferenceFlag::AliasAllowed)) return false;
  return !conferenceEntryOf(k, padBase, answeredConference).isClear(ConferenceFlag::AliasAllowed);
}

bool askReceiver(Kavrik& k, bool mail, std::string_view initial, std::string& receiver) {
  if (!compose::askLine(
          k, mail ? "\n             Send message to: " : "\nSend message to (CR for All): ",
          receiver, initial, compose::kReceiverChars) ||
      (mail && receiver.empty())) {
    say(k, kAborted);
    return false;
  }
  if (receiver.empty()) {
    say(k, "All");
    receiver = "All";
  }
  return true;
}

bool askRealName(Kavrik& k, std::string& receiver) {
  say(k, "\nThis is a non-alias conference.\nYou must tell Kavrik receiver's real name.");
  std::string realName;
  if (!compose::askLine(k, "\n             Send message to: ", realName, receiver,
                        compose::kReceiverChars) ||
      realName.empty()) {
    say(k, kAborted);
    return false;
  }
  receiver = realName;
  return true;
}

bool prepareEditorFile(Kavrik& k, const MessageHeader& answered) {
  say(k, "\nInclude original message (Enter=Y): ");
  const std::optional<bool> quote = compose::askYesNoKey(k, true);
  if (!quote) {
    say(k, kAborted);
    compose::removeEditorFile();
    return false;
  }
  if (*quote) return compose::writeQuote(k, k.readMode.currentMessage, answered.sender);
  // Without the quote the editor starts on no file, never on one left from before.
  compose::removeEditorFile();
  return true;
}

void say(Kavrik& k, std::string_view text) {
  printText(k, text);
}

}  // namespace
}  // namespace kavrik

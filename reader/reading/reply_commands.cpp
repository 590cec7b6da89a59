#include "reader/reading/reply_commands.h"

#include <optional>
#include <string>

#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/reading/conference_status.h"
#include "reader/reading/read_mode_commands.h"
#include "reader/replies/compose_steps.h"
#include "reader/replies/conference_rights.h"
#include "reader/replies/print_text.h"
#include "reader/replies/reply_index.h"
#include "reader/ui/colors.h"
#include "reader/ui/line_editor.h"
#include "reader/ui/run_program.h"

namespace kavrik {
namespace {

// Replies mode prints as standard output does: a line feed also returns to the first column.
void say(Kavrik& k, std::string_view text) {
  printText(k, text);
}

constexpr int kMoveTargetChars = 28;
constexpr std::string_view kNotMoved = "Message not moved.\n";
constexpr std::string_view kAborted = "\nAborted.\n";

// The checks every command that works on one reply starts with.
bool replyAvailable(Kavrik& k, const RepliesPlace& place, int n) {
  if (place.replyCount == 0) {
    say(k, "\nNo messages available.\n");
    return false;
  }
  if (!platform::fileExists(replyFilePath(place.uploadDir, place.padBase, n))) {
    say(k, "\nMessage " + std::to_string(n) + " not available.\n");
    return false;
  }
  return true;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && common::foldedCompare(a, b, a.size()) == 0;
}

// The move prompt; an empty answer lists the conferences and asks again. Empty on Esc.
std::optional<std::string> askMoveTarget(Kavrik& k, int n, int& nameColumn) {
  for (;;) {
    say(k, "\nMove message " + std::to_string(n) + " to which conference (Enter=list): ");
    k.pager.pagingOn = true;
    nameColumn = k.screen().cursorColumn();
    std::string typed;
    if (lineEdit(k, typed, kMoveTargetChars) == EditResult::Escape) {
      say(k, "\n");
      return std::nullopt;
    }
    if (!typed.empty()) return typed;
    showConferenceList(k);
  }
}

// The receiver's real name for a conference without aliases; false (with its text) when
// the user gives none.
bool askRealName(Kavrik& k, std::string& receiver) {
  say(k, "\nThis is a non-alias conference.\nYou must tell Kavrik receiver's real name.");
  std::string name;
  if (!compose::askLine(k, "\n             Send message to: ", name, receiver,
                        compose::kReceiverChars) ||
      name.empty()) {
    say(k, "\nMove aborted.\n");
    return false;
  }
  receiver = name;
  return true;
}

void reportRewriteFailure(Kavrik& k, RewriteResult result, std::string_view index,
                          std::string_view notDone) {
  say(k, rewriteFailureText(result, index));
  if (result == RewriteResult::Disorder) say(k, notDone);
}

}  // namespace

FindRecordResult findRecordOfReply(Kavrik& k, const RepliesPlace& place, int n,
                                   ReplyRecord& record) {
  const std::string index = replyIndexName(place.padBase);
  const FindRecordResult result = findReplyRecord(index, place.padBase, n, record);
  if (result == FindRecordResult::IndexNotOpened) {
    say(k, "\nCould not open " + index + " for reading.\n");
  } else if (result == FindRecordResult::Disorder) {
    say(k, "\nIndex file in disorder.\n");
  }
  return result;
}

void moveReply(Kavrik& k, const RepliesPlace& place, int n, std::string_view typedTarget) {
  if (!replyAvailable(k, place, n)) return;
  std::string typed(typedTarget);
  int nameColumn = 0;
  if (typed.empty()) {
    const std::optional<std::string> asked = askMoveTarget(k, n, nameColumn);
    if (!asked) return;
    typed = *asked;
  }

  ReplyRecord moved;
  switch (findRecordOfReply(k, place, n, moved)) {
    case FindRecordResult::IndexNotOpened:
      return;
    case FindRecordResult::NotFound:
      say(k, "\nIndex file in disorder.\n");
      [[fallthrough]];
    case FindRecordResult::Disorder:
      say(k, kNotMoved);
      return;
    case FindRecordResult::Found:
      break;
  }
  const ComposeConference target = checkMoveTarget(k, place.padBase, typed, nameColumn);
  if (!target.accepted) return;

  if (moved.kind == ReplyRecordKind::Reply && moved.messageNumber.empty()) {
    say(k, "\nCould not read index file.\n");
    say(k, kNotMoved);
    return;
  }
  if (equalsIgnoringCase(moved.receiver, "All") &&
      target.entry.isSet(common::ConferenceFlag::Mail)) {
    say(k, "\nCannot move \"All\" message to mail conference.\n");
    return;
  }
  // A name that was fine where aliases are allowed may be only an alias.
  std::string receiver = moved.receiver;
  if (target.entry.isClear(common::ConferenceFlag::AliasAllowed) &&
      conferenceEntryOf(k, place.padBase, moved.conference)
          .isSet(common::ConferenceFlag::AliasAllowed) &&
      !askRealName(k, receiver)) {
    return;
  }

  const std::string index = replyIndexName(place.padBase);
  const RewriteResult result = rewriteReplyIndex(index, [&](ReplyRecord& record) {
    if (!isRecordOfReply(record, place.padBase, n)) return RecordAction::Keep;
    record.kind = ReplyRecordKind::Enter;
    record.conference = target.name;
    record.messageNumber.clear();
    record.receiver = receiver;
    return RecordAction::Changed;
  });
  if (result != RewriteResult::Rewritten) {
    reportRewriteFailure(k, result, index, kNotMoved);
    return;
  }
  say(k, "\nMessage moved.\n");
}

void modifyReply(Kavrik& k, const RepliesPlace& place, int n) {
  if (!replyAvailable(k, place, n)) return;
  const std::string index = replyIndexName(place.padBase);
  const RewriteResult result = rewriteReplyIndex(index, [&](ReplyRecord& record) {
    if (!isRecordOfReply(record, place.padBase, n)) return RecordAction::Keep;
    common::ConferenceEntry entry;
    const ModifyLookup lookup = lookupModifyConference(k, place.padBase, record.conference, entry);
    if (lookup == ModifyLookup::Refused) return RecordAction::Refuse;
    std::string subject;
    // The field takes what entry allowed: a shorter one would cut an old subject that
    // the user only meant to keep.
    if (!compose::askLine(k, "\n          Subject of message: ", subject, record.subject,
                          compose::kSubjectChars) ||
        subject.empty()) {
      say(k, kAborted);
      return RecordAction::Refuse;
    }
    record.subject = subject;
    // Where the entry forbids private messages the question is not asked; without an entry
    // nothing forbids them.
    if (lookup == ModifyLookup::Found && entry.flags.size() > 4 &&
        !entry.isSet(common::ConferenceFlag::PrivateAllowed)) {
      record.privateFlag = 'N';
      return RecordAction::Changed;
    }
    say(k, record.isPrivate() ? "\nPrivate message (Enter=Y): " : "\nPrivate message (Enter=N): ");
    const std::optional<bool> isPrivate = compose::askYesNoKey(k, record.isPrivate());
    if (!isPrivate) {
      say(k, kAborted);
      return RecordAction::Refuse;
    }
    record.privateFlag = *isPrivate ? 'Y' : 'N';
    return RecordAction::Changed;
  });
  if (result != RewriteResult::Rewritten) {
    reportRewriteFailure(k, result, index, "Message not updated.\n");
    return;
  }

  ProgramCall call = splitProgramArgs(k.config.get(cfg::editorPath));
  call.arguments.push_back(fileArgument(replyFilePath(place.uploadDir, place.padBase, n)));
  const std::string error = runWithScreenSaved(k, call);
  if (!error.empty()) say(k, "\n" + error + ".");
  say(k, "\nMessage updated.\n");
}

void killReply(Kavrik& k, const RepliesPlace& place, int n) {
  setColors(k, colour::lightGrey, colour::black);
  if (!replyAvailable(k, place, n)) return;
  say(k, "\nDelete message " + std::to_string(n) + " (y/N)? ");
  if (!askYesNo(k, false)) return;
  platform::removeFile(replyFilePath(place.uploadDir, place.padBase, n));
  // The record goes with its file on every kind of pad: left behind, it would shadow the
  // record of a later reply that takes the free number, which would then go out under the
  // killed reply's conference, receiver and subject.
  const std::string index = replyIndexName(place.padBase);
  const RewriteResult result = rewriteReplyIndex(index, [&](const ReplyRecord& record) {
    return isRecordOfReply(record, place.padBase, n) ? RecordAction::Drop : RecordAction::Keep;
  });
  if (result != RewriteResult::Rewritten) {
    say(k, rewriteFailureText(result, index));
    return;
  }
  say(k, "Message killed.\n");
}

}  // namespace kavrik

/*
 * Holds the steps shared by new messages and replies: taking a free reply number, the conference,
 * subject and private prompts, running the external editor, and filing the text. The steps run in
 * that order. Each prompt step prints its own abort text and gives false or nullopt, so the caller
 * only has to stop. KAVRIK.MSG is the hand-off between runEditor and fileMessage.
 */
#include "reader/replies/compose_steps.h"

#include <cstdint>

#include "common/text_conversions.h"
#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/replies/print_text.h"
#include "reader/replies/save_reply.h"
#include "reader/ui/colors.h"
#include "reader/ui/keys.h"
#include "reader/ui/line_editor.h"
#include "reader/ui/run_program.h"

namespace kavrik::compose {
namespace {

constexpr int kEnterKey = 13;
constexpr int kEscKey = 27;

void say(Kavrik& k, std::string_view text);
std::string withName(std::string_view format, std::string_view name);
void removeLastRecordOf(Kavrik& k, const std::string& indexName, std::string_view filePath);

}  // namespace

// OMEN pads are capped at kOmenReplyLimit and others at kReplyLimit; the second line is printed
// only for OMEN or for a new message, so a GRAB or QWK reply shows just "Too many replyfiles.".
std::optional<int> allocate(Kavrik& k, std::string_view padBase, bool newMessage) {
  const bool omen = k.session.isOmen;
  const std::optional<int> number = allocateReplyNumber(k.config.get(cfg::uploadDir), padBase,
                                                        omen ? kOmenReplyLimit : kReplyLimit);
  if (number) return number;
  say(k, "\nToo many replyfiles.\n");
  if (omen) {
    say(k, "Omen system has a limit of 99 messages.\n");
  } else if (newMessage) {
    say(k, "Maximum number of 999 replies exceeded.\n");
  }
  return std::nullopt;
}

bool askLine(Kavrik& k, std::string_view prompt, std::string& answer, std::string_view initial,
             int maximumLength) {
  say(k, prompt);
  return lineEdit(k, answer, maximumLength, {.initialText = initial, .replaceOnTyping = true}) !=
         EditResult::Escape;
}

// Loops until the answer is non-empty and not "?"; each pass lists the conferences and prompts
// again with the same initial text.
bool askConference(Kavrik& k, const WritingServices& services, std::string& conference,
                   std::string_view initial) {
  for (;;) {
    if (!askLine(k, "\n                  Conference: ", conference, initial, kConferenceChars)) {
      say(k, kAborted);
      return false;
    }
    if (!conference.empty() && conference != "?") return true;
    services.showConferenceList();
  }
}

std::optional<bool> askYesNoKey(Kavrik& k, bool enterMeansYes) {
  for (;;) {
    int key = waitKey(k);
    // A key code of 0 announces an extended key; its scan code is read and thrown away so that an
    // arrow or function key is never taken for a letter.
    if (key == 0) {
      waitKey(k);  // the scan code of an extended key
      continue;
    }
    // Lowering first lets "Y" and "N" count too; any other key is ignored without an echo.
    key = common::lowerCase(key);
    if (key == kEscKey) return std::nullopt;
    if (key == 'y' || key == 'n' || key == kEnterKey) {
      // With enterMeansYes false, Enter gives false and echoes "N".
      const bool yes = key == kEnterKey ? enterMeansYes : key == 'y';
      say(k, yes ? "Y" : "N");
      return yes;
    }
  }
}

bool askSubject(Kavrik& k, std::string& subject, std::string_view initial) {
  if (askLine(k, "\n          Subject of message: ", subject, initial, kSubjectChars) &&
      !subject.empty()) {
    return true;
  }
  say(k, kAborted);
  return false;
}

bool askPrivate(Kavrik& k, bool defaultYes, char& flag) {
  say(k, defaultYes ? "\nPrivate message (Enter=Y): " : "\nPrivate message (Enter=N): ");
  const std::optional<bool> isPrivate = askYesNoKey(k, defaultYes);
  if (!isPrivate) {
    say(k, kAborted);
    return false;
  }
  flag = *isPrivate ? 'y' : 'n';
  return true;
}

bool runEditor(Kavrik& k) {
  // When before is 0 the unchanged test below is skipped, so the file is accepted whenever it
  // exists after the run; otherwise a file saved untouched, such as an unedited quote, counts as
  // aborted.
  const std::uint32_t before = editorChecksum(kEditorFileName);
  // The configured command may carry options of its own; the file is always one more
  // argument and never passes through a shell.
  ProgramCall call = splitProgramArgs(k.config.get(cfg::editorPath));
  call.arguments.push_back(fileArgument(kEditorFileName));
  const std::string error = runWithScreenSaved(k, call);
  // A launch failure removes KAVRIK.MSG; a missing file afterwards leaves nothing to remove.
  if (!error.empty()) {
    say(k, "\n" + error + ".\n");
    say(k, "Message aborted.\n");
    removeEditorFile();
    return false;
  }
  if (!platform::fileExists(kEditorFileName)) {
    say(k, kAborted);
    return false;
  }
  if (editorChecksum(kEditorFileName) == before && before != 0) {
    say(k, kAborted);
    removeEditorFile();
    return false;
  }
  return true;
}

void fileMessage(Kavrik& k, std::string_view padBase, const ReplyRecord& record,
                 std::string_view indexFailure) {
  const std::string indexName = replyIndexName(padBase);
  // The record enters the index before the text is saved; if it cannot be appended, nothing is
  // saved and KAVRIK.MSG is removed.
  if (!appendReplyRecord(indexName, record)) {
    say(k, withName(indexFailure, indexName));
    say(k, "Message aborted.\n");
    removeEditorFile();
    return;
  }
  switch (saveReply(k, kEditorFileName, record.filePath)) {
    case SaveResult::EditorFileNotOpened:
      say(k, "Could not open KAVRIK.MSG for reading.\n");
      break;
    case SaveResult::ReplyFileNotWritten:
      say(k, withName("Could not open %s for writing.\n", record.filePath));
      // Left in the index, the record would be taken for the next reply given this number.
      removeLastRecordOf(k, indexName, record.filePath);
      return;
    case SaveResult::Saved:
      say(k, "\nMessage saved.\n");
      break;
  }
  removeEditorFile();
}

void removeEditorFile() {
  platform::removeFile(kEditorFileName);
}

namespace {

void say(Kavrik& k, std::string_view text) {
  printText(k, text);
}

// Counts the records with this path first, then the rewrite drops only the last of them: with
// three matches the counter reaches zero on the third, and the earlier two are kept.
void removeLastRecordOf(Kavrik& k, const std::string& indexName, std::string_view filePath) {
  int matches = 0;
  ReplyIndexReader reader(indexName);
  ReplyRecord record;
  while (reader.next(record) == ReadRecordResult::Record) {
    if (record.filePath == filePath) ++matches;
  }
  const RewriteResult result =
      rewriteReplyIndex(indexName, [&matches, filePath](ReplyRecord& each) {
        if (each.filePath != filePath) return RecordAction::Keep;
        return --matches == 0 ? RecordAction::Drop : RecordAction::Keep;
      });
  // The orphan record stays; the user has to know, or the next reply given this number would
  // silently take its place.
  say(k, rewriteFailureText(result, indexName));
}

// Only the first "%s" is replaced, by plain substitution, so a "%" inside the name is never read
// as a format.
std::string withName(std::string_view format, std::string_view name) {
  std::string text(format);
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}

}  // namespace
}  // namespace kavrik::compose

// "resign", and "join" for a conference that the pad does not carry: both choose an entry
// of the pad's conference file, ask the user and hand the work to the membership update.
#include <optional>
#include <string>

#include "common/conference_file.h"
#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/reading/read_mode_commands.h"
#include "reader/replies/membership.h"
#include "reader/replies/print_text.h"
#include "reader/replies/reply_index.h"
#include "reader/ui/colors.h"
#include "reader/ui/line_editor.h"

namespace kavrik::readmode {
namespace {

constexpr std::string_view kInvalid = "\nInvalid conference selection.\n";

// These questions print as standard output does: a line feed also returns to column 1.
void print(Kavrik& k, std::string_view text) {
  printText(k, text);
}

std::string conferenceFileName(const Kavrik& k) {
  return k.readMode.padBaseName + ".CNF";
}

void showOverTyped(Kavrik& k, const TypedConference& typed, std::string_view name) {
  if (typed.column == 0) return;
  platform::Screen& screen = k.screen();
  const int row = screen.cursorRow();
  const int column = screen.cursorColumn();
  screen.moveCursor(typed.column, typed.row);
  screen.writeText(name);
  screen.moveCursor(column, row);
}

// The first matching entry of which the user is not a member; each matching entry of which
// he is one is reported as not in the pad. The file is closed again on return, as the join
// rewrites it.
std::optional<common::ConferenceEntry> entryToJoin(Kavrik& k, std::string_view name) {
  common::ConferenceFileReader file(platform::hostPath(conferenceFileName(k)));
  if (!file.isOpen()) {
    print(k, kInvalid);
    return std::nullopt;
  }
  bool matched = false;
  common::ConferenceEntry entry;
  while (file.next(entry)) {
    if (!common::conferenceNameMatches(entry.name, name)) continue;
    if (entry.isClear(common::ConferenceFlag::Member)) return entry;
    matched = true;
    print(k, "\nConference not in pad.\n");
  }
  if (!matched) print(k, kInvalid);
  return std::nullopt;
}

}  // namespace

std::optional<TypedConference> typedConference(Kavrik& k) {
  const ReadModeState& state = k.readMode;
  if (state.wordCount >= 2) return TypedConference{state.words.word[1], 0, 0};
  print(k, "\nEnter conference name, <Enter=none>: ");
  TypedConference typed{"", k.screen().cursorColumn(), k.screen().cursorRow()};
  if (lineEdit(k, typed.name, kConferenceNameLength) == EditResult::Escape || typed.name.empty()) {
    print(k, "\n");
    return std::nullopt;
  }
  return typed;
}

void resignCommand(Kavrik& k) {
  if (k.session.isOmen) {
    print(k, "\nResign is not available in OMEN system.\n");
    return;
  }
  const std::optional<TypedConference> typed = typedConference(k);
  if (!typed) return;

  common::ConferenceEntry entry;
  if (common::findConference(platform::hostPath(conferenceFileName(k)), typed->name, entry) !=
      common::FindResult::Found) {
    print(k, kInvalid);
    return;
  }
  showOverTyped(k, *typed, entry.name);
  if (entry.isSet(common::ConferenceFlag::Obligatory)) {
    print(k, "\nThis is an obligatory conference.\n");
    print(k, "You cannot resign.\n");
    return;
  }
  if (entry.isClear(common::ConferenceFlag::Member)) {
    print(k, "\nYou are not member of this conference. Would you still like Kavrik\n");
    print(k, "to write resign command to the script and update your .CNF file (y/N)? ");
  } else {
    print(k, "\nAre you sure you want to resign (y/N)? ");
  }
  if (!askYesNo(k, false)) return;
  print(k, "\nResigning " + entry.name + ".\n");
  resignConference(k, entry.name, replyIndexName(k.readMode.padBaseName), conferenceFileName(k));
}

void joinFromConferenceFile(Kavrik& k, const TypedConference& typed) {
  const std::optional<common::ConferenceEntry> entry = entryToJoin(k, typed.name);
  if (!entry) return;
  showOverTyped(k, typed, entry->name);
  print(k, "\nYou are not member of this conference. Would you like Kavrik\n");
  print(k, "to write join command to the script and update your .CNF file (y/N)? ");
  if (!askYesNo(k, false)) return;
  print(k, "Joining " + entry->name + ".\n");
  joinConference(k, entry->name, replyIndexName(k.readMode.padBaseName), conferenceFileName(k));
}

}  // namespace kavrik::readmode

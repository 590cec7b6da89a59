// The rights checks of replies mode: where a reply may be moved, and what the conference
// of a modified reply allows.
#include <string>

#include "common/conference_file.h"
#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/pad/summary_reader.h"
#include "reader/replies/conference_rights.h"
#include "reader/replies/print_text.h"
#include "reader/ui/line_editor.h"

namespace kavrik {
namespace {

// Prints the question and returns the askYesNo answer, called with false. On a no it prints the
// aborted text before returning false.
bool continueAnyway(Kavrik& k, std::string_view question, std::string_view aborted) {
  printText(k, question);
  if (askYesNo(k, false)) return true;
  printText(k, aborted);
  return false;
}

// For pad base "ABC" this gives "ABC.CNF". The name is passed through hostPath before opening,
// while messages print it as built here.
std::string conferenceFileName(std::string_view padBase) {
  return std::string(padBase) + ".CNF";
}

}  // namespace

ComposeConference checkMoveTarget(Kavrik& k, std::string_view padBase, std::string_view typed,
                                  int nameColumn) {
  const std::string cnfName = conferenceFileName(padBase);
  if (!platform::fileExists(cnfName)) {
    // Without a conference file only the pad knows conferences, and the name stays as typed.
    for (int m = 0; m < k.session.messageCount; ++m) {
      // readSummary loads each message's header into the shared k.header. The first match accepts
      // the typed text with unset flags.
      if (readSummary(k, m) == HeaderResult::Ok &&
          common::conferenceNameMatches(k.header.conference, typed)) {
        return {true, std::string(typed), {}};
      }
    }
    // A name found in no header is accepted only after a yes. Otherwise the default result, with
    // accepted false, is returned.
    if (!continueAnyway(k, "\nArea not in pad. Continue anyway (y/N)? ", "\nAborted.\n")) return {};
    return {true, std::string(typed), {}};
  }

  ComposeConference result;
  // findConference fills result.entry. Each failure prints its reason and returns a default,
  // unaccepted result.
  switch (common::findConference(platform::hostPath(cnfName), typed, result.entry)) {
    case common::FindResult::FileNotOpened:
      printText(k, "\nCould not open " + cnfName + " for reading.\n");
      return {};
    case common::FindResult::NotFound:
      printText(k, "\nConference does not exist.\n");
      printText(k, "Move aborted.\n");
      return {};
    case common::FindResult::Found:
      break;
  }
  // The reply is filed under the conference file's spelling of the name, not the typed text.
  result.name = result.entry.name;
  // Writes the full name over the typed text at nameColumn on the cursor's row, then puts the
  // cursor back where it was so that the next output continues in place.
  if (nameColumn > 0) {
    platform::Screen& screen = k.screen();
    const int row = screen.cursorRow();
    const int column = screen.cursorColumn();
    screen.moveCursor(nameColumn, row);
    screen.writeText(result.name);
    screen.moveCursor(column, row);
  }
  using common::ConferenceFlag;
  // A read-only conference is refused outright. A cleared Member flag only asks, and an unset
  // Member flag does not ask at all.
  if (result.entry.isSet(ConferenceFlag::ReadOnly)) {
    printText(k, "\nThis is a read-only conference.\n");
    printText(k, "Aborted.\n");
    return {};
  }
  if (result.entry.isClear(ConferenceFlag::Member) &&
      !continueAnyway(k, "\nYou are not member of this conference. Continue anyway (y/N)? ",
                      "Aborted.\n")) {
    return {};
  }
  result.accepted = true;
  return result;
}

// Unlike checkMoveTarget, this asks nothing and shows no name. The entry is written into the
// caller's object.
ModifyLookup lookupModifyConference(Kavrik& k, std::string_view padBase,
                                    std::string_view conference, common::ConferenceEntry& entry) {
  const std::string cnfName = conferenceFileName(padBase);
  // For OMEN this returns NoEntry even when a .CNF file exists.
  if (k.session.isOmen || !platform::fileExists(cnfName)) return ModifyLookup::NoEntry;
  switch (common::findConference(platform::hostPath(cnfName), conference, entry)) {
    case common::FindResult::FileNotOpened:
      printText(k, "\nCould not open " + cnfName + " for reading.\n");
      return ModifyLookup::Refused;
    case common::FindResult::NotFound:
      printText(k, "\nConference does not exist.\n");
      printText(k, "Aborted.\n");
      return ModifyLookup::Refused;
    case common::FindResult::Found:
      break;
  }
  return ModifyLookup::Found;
}

}  // namespace kavrik

/*
 * Decides whether the conference typed at a compose prompt may be written to, and under which
 * name. There are three paths: OMEN pads consult the conference names file and the rights file,
 * pads with a PADBASE.CNF consult its entry flags, and other pads compare the typed name with the
 * conferences found in the pad. Each path prints its own refusal texts and returns {}; only an
 * accepting path sets accepted to true. Names from the conference file pass through the configured
 * incoming charset conversion before they are matched.
 */
#include "reader/replies/conference_rights.h"

#include <optional>

#include "common/dos_text_reader.h"
#include "common/text_conversions.h"
#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/pad/header_text.h"
#include "reader/pad/omen_files.h"
#include "reader/pad/summary_reader.h"
#include "reader/replies/print_text.h"
#include "reader/ui/line_editor.h"

namespace kavrik {
namespace {

constexpr std::string_view kAborted = "Message aborted.\n";
constexpr std::string_view kDoesNotExist = "\nConference does not exist.\n";
// Names file lines are read into 120 bytes.
constexpr std::size_t kNamesLineChars = 119;
constexpr int kConfirmedNameColumn = 31;

ComposeConference checkOmen(Kavrik& k, std::string_view typed, ComposeCommand command);
ComposeConference checkConferenceFile(Kavrik& k, const std::string& cnfName, std::string_view typed,
                                      ComposeCommand command);
ComposeConference checkPad(Kavrik& k, std::string_view typed, std::string_view currentConference);
// The full name over the typed text, where the user typed it.
void showConfirmedName(Kavrik& k, std::string_view name);
common::NameConversion incomingConversion(const Kavrik& k);
void say(Kavrik& k, std::string_view text);
bool continueAnyway(Kavrik& k, std::string_view question);

}  // namespace

ComposeConference checkComposeConference(Kavrik& k, std::string_view padBase,
                                         std::string_view typed, ComposeCommand command,
                                         std::string_view currentConference) {
  // The order decides the path: an OMEN pad never looks at a .CNF file, and the pad is searched
  // only when no .CNF file exists.
  if (k.session.isOmen) return checkOmen(k, typed, command);
  const std::string cnfName = std::string(padBase) + ".CNF";
  if (platform::fileExists(cnfName)) return checkConferenceFile(k, cnfName, typed, command);
  return checkPad(k, typed, currentConference);
}

// Negates the match, with the answered conference as the name matched and typed as the text the
// user gave.
bool conferenceDiffers(std::string_view typed, std::string_view answeredConference) {
  return !common::conferenceNameMatches(answeredConference, typed);
}

common::ConferenceEntry conferenceEntryOf(Kavrik& k, std::string_view padBase,
                                          std::string_view conference) {
  common::ConferenceEntry entry;
  // OMEN pads and names that the .CNF lacks both give a default entry.
  if (k.session.isOmen ||
      common::findConference(platform::hostPath(std::string(padBase) + ".CNF"), conference, entry,
                             incomingConversion(k)) != common::FindResult::Found) {
    return {};
  }
  return entry;
}

namespace {

ComposeConference checkOmen(Kavrik& k, std::string_view typed, ComposeCommand command) {
  const OmenFileNames names = omenFileNames(k.session.omenId);
  common::DosTextReader namesFile(platform::hostPath(names.conferenceNames));
  if (!namesFile.isOpen()) {
    say(k, "\nCould not open " + names.conferenceNames + " for reading.\n");
    say(k, kAborted);
    return {};
  }
  std::optional<std::uint8_t> number;
  std::string line;
  // Stops at the first name that begins with the typed text, so a short prefix picks the earliest
  // matching line. A line that cannot be parsed before any match aborts the whole check.
  while (!number && namesFile.readLine(line, kNamesLineChars)) {
    const std::optional<ConferenceNameLine> entry = parseConferenceNameLine(line);
    if (!entry) {
      // The two commands word this error differently; for Enter the file name is in lower case.
      say(k, command == ComposeCommand::Enter
                 ? "\nError in bnames" + k.session.omenId + ".bbs.\n"
                 : "\nError in BNAMES" + k.session.omenId + ".BBS. Target ':' not found.\n");
      say(k, kAborted);
      return {};
    }
    // The letters A to Z folded only, as the OMEN names are compared.
    if (!padtext::startsWithIgnoringCase(entry->name, typed)) continue;
    showConfirmedName(k, entry->name);
    number = static_cast<std::uint8_t>(entry->number());
  }

  const OmenRightsResult rights =
      number ? findOmenRights(names.rights, *number) : OmenRightsResult{RightsLookup::NotFound, {}};
  // The rights file is tested even when no name matched, so a missing rights file is reported
  // ahead of "Conference does not exist.".
  if (!platform::fileExists(names.rights) || rights.lookup == RightsLookup::NoFile) {
    say(k, "\nCould not open " + names.rights + " for reading.\n");
    say(k, kAborted);
    return {};
  }
  // A name the names file lacks has no number, and so no rights record.
  if (!number || rights.lookup == RightsLookup::NotFound) {
    say(k, kDoesNotExist);
    say(k, kAborted);
    return {};
  }
  // The rights record exists but denies writing.
  if (!rights.rights.mayWrite) {
    say(k, "\nYou don't have write rights on this conference.\n");
    say(k, kAborted);
    return {};
  }
  // The BBS knows the conference by the name the user gave.
  return {true, std::string(typed), {}};
}

ComposeConference checkConferenceFile(Kavrik& k, const std::string& cnfName, std::string_view typed,
                                      ComposeCommand command) {
  ComposeConference result;
  // A file that cannot be opened prints no "Message aborted." line; a name that is not found
  // prints it only for Enter.
  switch (common::findConference(platform::hostPath(cnfName), typed, result.entry,
                                 incomingConversion(k))) {
    case common::FindResult::FileNotOpened:
      say(k, "\nCould not open " + cnfName + " for reading.\n");
      return {};
    case common::FindResult::NotFound:
      say(k, kDoesNotExist);
      if (command == ComposeCommand::Enter) say(k, kAborted);
      return {};
    case common::FindResult::Found:
      break;
  }
  // The name comes from the conference file, not from the typed text, unlike the OMEN path.
  result.name = result.entry.name;
  showConfirmedName(k, result.name);
  using common::ConferenceFlag;
  // NoReply refuses only replies, while ReadOnly below refuses both commands.
  if (command == ComposeCommand::Reply && result.entry.isSet(ConferenceFlag::NoReply)) {
    say(k, "\nThis is a no-reply conference.\n");
    say(k, kAborted);
    return {};
  }
  if (result.entry.isSet(ConferenceFlag::ReadOnly)) {
    say(k, "\nThis is a read-only conference.\n");
    say(k, kAborted);
    return {};
  }
  // Without membership the user is asked; the default answer is No.
  if (result.entry.isClear(ConferenceFlag::Member) &&
      !continueAnyway(k, "\nYou are not member of this conference. Continue anyway (y/N)? ")) {
    return {};
  }
  result.accepted = true;
  return result;
}

ComposeConference checkPad(Kavrik& k, std::string_view typed, std::string_view currentConference) {
  // The current conference is tried first and, unlike the pad scan, shows its full name and is
  // accepted under it.
  if (common::conferenceNameMatches(currentConference, typed)) {
    showConfirmedName(k, currentConference);
    return {true, std::string(currentConference), {}};
  }
  // Each readSummary call loads k.header, so after the scan it holds the last message read, not
  // the one the caller had.
  for (int m = 0; m < k.session.messageCount; ++m) {
    if (readSummary(k, m) == HeaderResult::Ok &&
        common::conferenceNameMatches(k.header.conference, typed)) {
      return {true, std::string(typed), {}};
    }
  }
  // A name not seen in the pad is still accepted as typed if the user confirms.
  if (!continueAnyway(k, "\nConference not in pad. Continue anyway (y/N)? ")) return {};
  return {true, std::string(typed), {}};
}

void showConfirmedName(Kavrik& k, std::string_view name) {
  platform::Screen& screen = k.screen();
  screen.moveCursor(kConfirmedNameColumn, screen.cursorRow());
  screen.writeText(name);
}

common::NameConversion incomingConversion(const Kavrik& k) {
  const std::uint8_t conversion = k.config.get(cfg::incomingConversion);
  // The setting is captured by value, so later configuration changes do not alter a conversion
  // already made.
  return [conversion](std::string& name) { common::convertCharset(name, conversion); };
}

void say(Kavrik& k, std::string_view text) {
  printText(k, text);
}

bool continueAnyway(Kavrik& k, std::string_view question) {
  say(k, question);
  // Enter counts as No here.
  if (askYesNo(k, false)) return true;
  say(k, kAborted);
  return false;
}

}  // namespace
}  // namespace kavrik

// What the BBS would allow in a conference, checked offline before the user writes a word:
// for OMEN from the names and rights files of the packet, for GRAB and QWK from the pad's
// conference file PADBASE.CNF, or from the pad itself when there is none.
#pragma once

#include <string>
#include <string_view>

#include "common/conference_file.h"

namespace kavrik {

struct Kavrik;

enum class ComposeCommand { Enter, Reply };

struct ComposeConference {
  bool accepted = false;
  // The name to file the message under: the conference file's or the current conference's
  // full name when it came from there, else as typed.
  std::string name;
  // The entry's flags; unset (neither "+" nor "-") when no entry was found.
  common::ConferenceEntry entry;
};

// Checks the typed conference for a new message or a reply and prints every refusal and
// question on the console. A full name found replaces the typed text at column 31 of the
// cursor's row. currentConference is the conference of the current message.
ComposeConference checkComposeConference(Kavrik& k, std::string_view padBase,
                                         std::string_view typed, ComposeCommand command,
                                         std::string_view currentConference);

// Checks the target of a moved reply and prints every refusal and question. A full name
// found replaces the typed text on the cursor's row from nameColumn (0: not shown).
ComposeConference checkMoveTarget(Kavrik& k, std::string_view padBase, std::string_view typed,
                                  int nameColumn);

enum class ModifyLookup { Found, NoEntry, Refused };

// The conference of a reply being modified, looked up in the pad's conference file. NoEntry
// when there is no conference file to ask (OMEN, or a pad without one); Refused after
// printing why the modify ends.
ModifyLookup lookupModifyConference(Kavrik& k, std::string_view padBase,
                                    std::string_view conference, common::ConferenceEntry& entry);

// Whether the typed text names another conference than the answered message's: it is not
// the beginning of that name, compared with national case folding.
bool conferenceDiffers(std::string_view typed, std::string_view answeredConference);

// The conference file's entry for a conference name, its names converted with the incoming
// conversion; unset flags when there is no file or no match.
common::ConferenceEntry conferenceEntryOf(Kavrik& k, std::string_view padBase,
                                          std::string_view conference);

}  // namespace kavrik

// The reports about the conferences of the pad: how many unread messages one conference
// holds and how many of them are for the user, the same for every conference with totals,
// and the list of conference names the user picks from.
#pragma once

#include <string_view>

namespace kavrik {

struct Kavrik;

// Reports on the conference whose name k.header holds (callers read the summary of one of
// its messages first); the search for its messages starts at message n. True when it has
// no unread message. Afterwards k.header holds the summary of its last message.
bool showConferenceStatus(Kavrik& k, int n);

// Every conference with its unread messages, or with all set every message and the reply
// files of the pad padBaseName in the upload directory, then the totals. Afterwards
// k.header holds the summary of the current message of read mode.
void showAllStatus(Kavrik& k, bool all, std::string_view padBaseName);

// Clears the screen and lists the conference names: from the OMEN name file, else the
// pad's conference file, else the pad itself.
enum class ConferenceList {
  Shown = 0,
  NameFileUnreadable = 1,  // the OMEN name file could not be read
  Stopped = 2,             // the user stopped it at "--more--"
};
ConferenceList showConferenceList(Kavrik& k);

// Whether a message to receiver is for the user: the receiver equals yourName or yourAlias,
// ignoring the case of A-Z. An empty name or alias matches nothing.
bool isForUser(const Kavrik& k, std::string_view receiver);

// How many reply files "uploadDir/padBaseName.n" exist, counting n from 1 and giving up
// after 31 missing numbers in a row.
int countReplyFiles(Kavrik& k, std::string_view padBaseName);

}  // namespace kavrik

// Pick by subject: the current conference as a list of its subjects, from which the user
// reads the unread messages of one subject in a row, marks subjects or the conference read
// or unread, or moves on to the next conference.
#pragma once

#include <string_view>

namespace kavrik {

struct Kavrik;

enum class PickResult {
  Left = 0,          // Esc in the list
  NoMemory = 1,      // the tables could not be had
  NoSubjects = 3,    // the conference yielded no subject
  NoConference = 4,  // no message of the current conference was found
  Goodbye = 5,       // "goodbye" while reading a subject
};

// Starts in the conference of k.header, from message currentMessage. padName is passed to
// the writing commands. On Left the screen is put back and k.readMode.currentMessage is the
// first message of the conference last shown; the header of the start message is loaded
// again on every result but NoConference.
PickResult pickBySubject(Kavrik& k, int currentMessage, std::string_view padName);

}  // namespace kavrik

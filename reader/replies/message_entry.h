// Writing: a new message ("enter") and a reply to the current message ("reply"), with the
// user's own editor on the file KAVRIK.MSG. Both print their outcome on the console below
// the reading and leave a reply file and a record of the reply index when they succeed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kavrik {

struct Kavrik;

// What writing needs from read mode, which it must not reach itself.
struct WritingServices {
  // The conference list of read mode, shown for "?" or an empty conference.
  std::function<void()> showConferenceList;
};

// A new message. The receiver prompt starts with the two words joined by a blank, or with
// the first alone when the second is empty.
void enterMessage(Kavrik& k, const WritingServices& services, std::string_view padBase,
                  std::string_view firstReceiverWord, std::string_view secondReceiverWord);

// A reply to the current message (k.readMode.currentMessage, whose header is read afresh).
// The caller has made sure that there is one.
void replyToMessage(Kavrik& k, const WritingServices& services, std::string_view padBase);

}  // namespace kavrik

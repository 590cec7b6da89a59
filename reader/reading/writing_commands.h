// "reply" and "enter" of read mode, and what writing needs from reading: the conference
// list.
#pragma once

#include "reader/replies/message_entry.h"

namespace kavrik {

struct Kavrik;

// The conference list with paging on.
WritingServices writingServices(Kavrik& k);

namespace readmode {

void replyCommand(Kavrik& k);
// "enter" with words 2 and 3 of the command line as the receiver.
void enterNewMessage(Kavrik& k);

}  // namespace readmode
}  // namespace kavrik

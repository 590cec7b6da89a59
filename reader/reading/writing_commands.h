// "reply" and "enter" of read mode, and what writing needs from reading and the session:
// the conference list and the editor run.
#pragma once

#include "reader/replies/message_entry.h"

namespace kavrik {

struct Kavrik;

// The conference list with paging on, and the configured editor started through the
// program runner with the file name as its one added argument.
WritingServices writingServices(Kavrik& k);

namespace readmode {

void replyCommand(Kavrik& k);
// "enter" with words 2 and 3 of the command line as the receiver.
void enterNewMessage(Kavrik& k);

}  // namespace readmode
}  // namespace kavrik

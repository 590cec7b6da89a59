// The read flags: one bit per message, 1 when the user has read it.
#pragma once

#include "reader/session/session_state.h"

namespace kavrik {

void clearAllReadFlags(ReadFlags& flags);
// Message indexes outside the bitmap read as unread and are never set.
bool isRead(const ReadFlags& flags, int message);
void setReadFlag(ReadFlags& flags, int message, bool read);

}  // namespace kavrik

// The read flags: one bit per message, 1 when the user has read it.
#pragma once

#include <cstdint>
#include <vector>

namespace kavrik {

// One bit per message, 1 = read; bit (n % 8) of byte n / 8 for message n (0-based). The
// bitmap grows as messages are marked read, so a pad of any size is covered; messages past
// its end are unread.
using ReadFlags = std::vector<std::uint8_t>;

void clearAllReadFlags(ReadFlags& flags);
// Negative message indexes read as unread and are never set.
bool isRead(const ReadFlags& flags, int message);
void setReadFlag(ReadFlags& flags, int message, bool read);

}  // namespace kavrik

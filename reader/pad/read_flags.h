// The read flags: one bit per message, 1 when the user has read it.
#pragma once

#include <array>
#include <cstdint>

namespace kavrik {

// The most messages one pad index holds.
inline constexpr int maxMessages = 10000;
// Room of the offset table, set aside once at start-up.
inline constexpr int messageOffsetCapacity = 10240;

// One bit per message, 1 = read; bit (n % 8) of byte n / 8 for message n (0-based).
using ReadFlags = std::array<std::uint8_t, maxMessages / 8>;

void clearAllReadFlags(ReadFlags& flags);
// Message indexes outside the bitmap read as unread and are never set.
bool isRead(const ReadFlags& flags, int message);
void setReadFlag(ReadFlags& flags, int message, bool read);

}  // namespace kavrik

/*
 * Reads and writes single bits of the ReadFlags bitmap, growing it only when a message past its
 * end is marked read.
 */
#include "reader/pad/read_flags.h"

namespace kavrik {

void clearAllReadFlags(ReadFlags& flags) {
  flags.clear();
}

bool isRead(const ReadFlags& flags, int message) {
  if (message < 0) return false;
  // Message 10, for example, is bit 2 of byte 1.
  const auto byte = static_cast<std::size_t>(message / 8);
  return byte < flags.size() && (flags[byte] & (1u << (message % 8))) != 0;
}

void setReadFlag(ReadFlags& flags, int message, bool read) {
  if (message < 0) return;
  const auto index = static_cast<std::size_t>(message / 8);
  if (index >= flags.size()) {
    // Past the end every message is unread already.
    if (!read) return;
    // The bitmap grows only to the byte that holds this message, and the new bytes start as all
    // unread.
    flags.resize(index + 1, 0);
  }
  std::uint8_t& byte = flags[index];
  const auto mask = static_cast<std::uint8_t>(1u << (message % 8));
  byte = read ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

}  // namespace kavrik

#include "reader/pad/read_flags.h"

namespace kavrik {
namespace {

bool inBitmap(int message) {
  return message >= 0 && message < maxMessages;
}

}  // namespace

void clearAllReadFlags(ReadFlags& flags) {
  flags.fill(0);
}

bool isRead(const ReadFlags& flags, int message) {
  if (!inBitmap(message)) return false;
  return (flags[static_cast<std::size_t>(message / 8)] & (1u << (message % 8))) != 0;
}

void setReadFlag(ReadFlags& flags, int message, bool read) {
  if (!inBitmap(message)) return;
  std::uint8_t& byte = flags[static_cast<std::size_t>(message / 8)];
  const auto mask = static_cast<std::uint8_t>(1u << (message % 8));
  byte = read ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

}  // namespace kavrik

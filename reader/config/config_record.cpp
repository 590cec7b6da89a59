/*
 * Reads and writes the fields of the 1189-byte record in place: each text area holds a
 * NUL-terminated string, and each word holds two bytes, low byte first.
 */
#include "reader/config/config_record.h"

#include <algorithm>
#include <cstring>

namespace kavrik {

std::string ConfigRecord::get(TextField field) const {
  const auto* start = bytes_.data() + field.offset;
  // The text stops at the first NUL inside the area; when the area has none, all size bytes are
  // taken.
  const auto* end = std::find(start, start + field.size, std::uint8_t{0});
  return std::string(start, end);
}

std::int16_t ConfigRecord::get(WordField field) const {
  const unsigned low = bytes_[field.offset];
  const unsigned high = bytes_[field.offset + 1];
  // Bytes 0x34 0x12 give 0x1234, and bytes 0xFF 0xFF give -1.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

void ConfigRecord::set(TextField field, std::string_view text) {
  // The text is cut to size - 1 so that the NUL always fits: 70 characters typed into a 61-byte
  // area keep only the first 60.
  const std::size_t length = std::min(text.size(), field.size - 1);
  std::memcpy(bytes_.data() + field.offset, text.data(), length);
  bytes_[field.offset + length] = 0;
}

void ConfigRecord::set(WordField field, std::int16_t value) {
  const auto word = static_cast<std::uint16_t>(value);
  bytes_[field.offset] = static_cast<std::uint8_t>(word & 0xFF);
  bytes_[field.offset + 1] = static_cast<std::uint8_t>(word >> 8);
}

}  // namespace kavrik

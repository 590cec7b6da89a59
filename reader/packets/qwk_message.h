// One message of MESSAGES.DAT: its 128-byte header block taken apart, and the header lines
// it gets in the pad.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kavrik {

inline constexpr std::size_t qwkBlockSize = 128;
using QwkBlock = std::array<std::uint8_t, qwkBlockSize>;

// The text bytes of a block: 0xE3 ends a line, 0x1A is a filler.
inline constexpr std::uint8_t qwkLineEnd = 0xE3;
inline constexpr std::uint8_t qwkFiller = 0x1A;

// The fields as the pad shows them: each cut at its last position (and at a NUL), names,
// subject and numbers without trailing blanks. They are views into the header block, which
// the caller keeps: a packet has as many headers as messages, none worth a copy.
struct QwkHeader {
  char status = ' ';
  std::string_view number;   // 6 characters at most
  std::string_view date;     // MM-DD-YY
  std::string_view time;     // HH:MM
  std::string_view to;       // 24 characters at most
  std::string_view from;     // 24 characters at most
  std::string_view subject;  // 24 characters at most
  std::string_view replyTo;  // empty when the message answers none
  int blocks = 0;            // header block included; may be anything in a damaged packet
};

QwkHeader parseQwkHeader(const QwkBlock& block);

// Header lines 1 to 4 of a message in the pad, with LF line ends, up to and including the
// blank line after the underline, in place of what text held (whose room is used again).
void padHeaderText(const QwkHeader& header, std::string_view conferenceName, int lineCount,
                   std::string& text);

// The record number of a 4-byte Microsoft binary-format number in a conference index file.
std::uint32_t mbfToLong(std::span<const std::uint8_t, 4> bytes);

// The value a text starts with, read the way atoi reads it (blanks, a sign, digits); a
// value too large for anything a packet can mean saturates instead of overflowing.
long long leadingNumber(std::string_view text);

// "02nd Mar, 94" for the QWK date "03-02-94".
std::string qwkDateText(std::string_view qwkDate);

// "st ", "nd ", "rd " or "th " after a day of the month, as the dates of pad headers and
// replies are written ("21th" too).
std::string_view daySuffix(long long day);

}  // namespace kavrik

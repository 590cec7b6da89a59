// One message of MESSAGES.DAT: its 128-byte header block taken apart, and the header lines
// it gets in the pad.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "reader/pad/pad_header_lines.h"

namespace kavrik {

inline constexpr std::size_t qwkBlockSize = 128;
using QwkBlock = std::array<std::uint8_t, qwkBlockSize>;

// The text bytes of a block: 0xE3 ends a line, 0x1A is a filler.
inline constexpr std::uint8_t qwkLineEnd = 0xE3;
inline constexpr std::uint8_t qwkFiller = 0x1A;

// The fields as the pad shows them: each cut at its last position (and at a NUL), names,
// subject and numbers without trailing blanks.
struct QwkHeader {
  char status = ' ';
  std::string number;   // 6 characters at most
  std::string date;     // MM-DD-YY
  std::string time;     // HH:MM
  std::string to;       // 24 characters at most
  std::string from;     // 24 characters at most
  std::string subject;  // 24 characters at most
  std::string replyTo;  // empty when the message answers none
  int blocks = 0;       // header block included; may be anything in a damaged packet
};

QwkHeader parseQwkHeader(const QwkBlock& block);
// The same into header, whose strings keep their room from one message to the next.
void parseQwkHeader(const QwkBlock& block, QwkHeader& header);

// The fields of the message's header lines in the pad; entered is the caller's, to hold the
// date and time text that the fields point to.
PadHeaderFields padHeaderFields(const QwkHeader& header, std::string_view conferenceName,
                                int lineCount, std::string& entered);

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

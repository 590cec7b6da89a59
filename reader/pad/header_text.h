// Small text tools shared by the header readers and the index files. Everything works on
// views of the bytes read, so that no parse can reach past what the file delivered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_file.h"

namespace kavrik::padtext {

// Removes trailing line feeds, then trailing carriage returns, and the carriage returns that
// begin the line: in a pad whose lines end with LF CR, those belong to the line before.
std::string_view stripLineEnd(std::string_view line);

// Case-insensitive over A-Z only, as the BBS texts are plain ASCII.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);
bool containsIgnoringCase(std::string_view text, std::string_view part);
bool equalIgnoringCase(std::string_view a, std::string_view b);

// The value of a decimal text as the 16-bit C library of the pads read it: leading blanks,
// an optional sign, digits up to the first other character, kept modulo 65536.
std::int16_t decimalValue16(std::string_view text);

// A decimal offset or stamp: leading blanks, optional sign, digits; nullopt when there are
// no digits at all. Wraps modulo 2^64 like the C conversion of a long that overflows.
std::optional<std::int64_t> decimalValue(std::string_view text);

// At most n characters of text.
inline std::string_view cut(std::string_view text, std::size_t n) {
  return text.substr(0, n);
}

// Passes over what is left of a line of which piece was the first part, so that a line
// longer than the buffer it was read into is not taken for the lines after it.
void skipRestOfLine(platform::LineReader& in, std::string_view piece);

// Reads one byte at a time up to and including stop. The bytes before stop are appended to
// kept (when given) up to keepMax of them. False when the file ends first.
bool readPast(platform::LineReader& in, char stop, std::string* kept = nullptr,
              std::size_t keepMax = 0);

}  // namespace kavrik::padtext

// Small text routines shared by the whole reader: the Scandinavian letters between the
// character sets BBS messages come in, DOS upper-casing, the removal of trailing characters
// and the splitting of a command line into words. Name comparison with national case folding
// is folding.h, included here for the callers that need both.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/folding.h"

namespace common {

// The values of incomingConversion and outgoingConversion.
enum class CharsetConversion : std::uint8_t {
  None = 0,
  IbmToIso = 1,
  IbmToSf7 = 2,
  IsoToIbm = 3,
  IsoToSf7 = 4,
  Sf7ToIbm = 5,
  Sf7ToIso = 6,
};

// Converts å ä ö Å Ä Ö in place; every other byte stays. A stored value above 6 converts
// nothing.
void convertCharset(std::string& line, std::uint8_t conversion);
inline void convertCharset(std::string& line, CharsetConversion conversion) {
  convertCharset(line, static_cast<std::uint8_t>(conversion));
}

// The text with a-z in upper case, as DOS upper-cases names; every other byte stays.
std::string upperCase(std::string_view text);
// One character or key code the same way.
constexpr int upperCase(int code) {
  return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
}
constexpr char upperCase(char c) {
  return static_cast<char>(upperCase(static_cast<int>(c)));
}
// A-Z in lower case; every other byte stays.
std::string lowerCase(std::string_view text);
// One character or key code the same way.
constexpr int lowerCase(int code) {
  return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
}
constexpr char lowerCase(char c) {
  return static_cast<char>(lowerCase(static_cast<int>(c)));
}

// Removes every c from the end of the line.
void stripTrailing(std::string& line, char c);

inline constexpr std::size_t kCommandWords = 4;
inline constexpr std::size_t kCommandWordChars = 29;

// The command words of a command loop. They live as long as the loop does: words that a
// shorter line does not fill keep what they held, and callers go by the count.
struct CommandWords {
  std::array<std::string, kCommandWords> word;
};

// Splits at single blanks into at most four words of at most 29 characters each and
// returns how many were filled (1 to 4). Two blanks in a row give an empty word, text after
// the fourth blank is lost, and an empty line gives one empty word.
int splitWords(std::string_view line, CommandWords& words);

}  // namespace common

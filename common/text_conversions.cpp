#include "common/text_conversions.h"

namespace common {

namespace {

// The codes of å ä ö Å Ä Ö in each character set.
constexpr std::array<unsigned char, 6> kIbm = {0x86, 0x84, 0x94, 0x8F, 0x8E, 0x99};
constexpr std::array<unsigned char, 6> kIso = {0xE5, 0xE4, 0xF6, 0xC5, 0xC4, 0xD6};
constexpr std::array<unsigned char, 6> kSf7 = {'}', '{', '|', ']', '[', '\\'};

struct Direction {
  const std::array<unsigned char, 6>* from;
  const std::array<unsigned char, 6>* to;
};

// Indexed by the conversion value; the first entry converts nothing.
constexpr std::array<Direction, 7> kDirections = {{
    {nullptr, nullptr},
    {&kIbm, &kIso},
    {&kIbm, &kSf7},
    {&kIso, &kIbm},
    {&kIso, &kSf7},
    {&kSf7, &kIbm},
    {&kSf7, &kIso},
}};

}  // namespace

void convertCharset(std::string& line, std::uint8_t conversion) {
  if (conversion >= kDirections.size() || kDirections[conversion].from == nullptr) return;
  const Direction& direction = kDirections[conversion];
  // No target code of a direction is one of its source codes, so mapping each byte once
  // gives the same result as replacing the letters one after the other.
  for (char& c : line) {
    const auto byte = static_cast<unsigned char>(c);
    for (std::size_t letter = 0; letter < direction.from->size(); ++letter) {
      if ((*direction.from)[letter] == byte) {
        c = static_cast<char>((*direction.to)[letter]);
        break;
      }
    }
  }
}

std::string upperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = upperCase(c);
  return upper;
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = lowerCase(c);
  return lower;
}

void stripTrailing(std::string& line, char c) {
  while (!line.empty() && line.back() == c) line.pop_back();
}

int splitWords(std::string_view line, CommandWords& words) {
  int filled = 0;
  for (;;) {
    const auto blank = line.find(' ');
    const std::string_view text = line.substr(0, blank);
    words.word[static_cast<std::size_t>(filled)] = text.substr(0, kCommandWordChars);
    ++filled;
    if (blank == std::string_view::npos || filled == static_cast<int>(kCommandWords)) {
      return filled;
    }
    line.remove_prefix(blank + 1);
  }
}

}  // namespace common

#include "reader/packets/qwk_utf8.h"

#include <array>
#include <cstdint>

#include "platform/cp437.h"

namespace kavrik {

namespace {

constexpr std::size_t kLongestCharacter = 4;

// The letters of U+00C0 to U+017F without their accents, for those CP437 lacks.
constexpr std::string_view kLatinBases =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo?ouuuuyty"  // U+00C0
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNn"
    "OoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";  // U+0100
constexpr char32_t kLatinFirst = 0x00C0;
static_assert(kLatinBases.size() == 0x0180 - kLatinFirst);

char nearestCp437(char32_t codePoint) {
  if (const std::optional<std::uint8_t> byte = platform::unicodeToCp437(codePoint)) {
    return static_cast<char>(*byte);
  }
  if (codePoint >= kLatinFirst && codePoint - kLatinFirst < kLatinBases.size()) {
    return kLatinBases[codePoint - kLatinFirst];
  }
  // Typographic quotes and dashes, which today's editors put in for the plain ones.
  if (codePoint >= 0x2010 && codePoint <= 0x2015) return '-';
  if (codePoint >= 0x2018 && codePoint <= 0x201B) return '\'';
  if (codePoint >= 0x201C && codePoint <= 0x201F) return '"';
  return '?';
}

}  // namespace

bool Utf8ToCp437::add(std::string_view text, std::string* out) {
  if (!valid_) return false;
  char32_t codePoint = 0;
  if (!carry_.empty()) {
    const std::size_t carried = carry_.size();
    carry_.append(text.substr(0, kLongestCharacter - carried));
    const std::size_t used = platform::decodeUtf8(carry_, codePoint);
    if (used == 0) {
      // Still too short to tell: the whole piece went into the character.
      if (carry_.size() < kLongestCharacter) return true;
      valid_ = false;
      return false;
    }
    if (out) out->push_back(nearestCp437(codePoint));
    text.remove_prefix(used - carried);
    carry_.clear();
  }
  while (!text.empty()) {
    const std::size_t used = platform::decodeUtf8(text, codePoint);
    if (used == 0) {
      // A character cut by the end of the piece may be finished by the next one.
      if (text.size() < kLongestCharacter) {
        carry_ = text;
        return true;
      }
      valid_ = false;
      return false;
    }
    if (out) out->push_back(nearestCp437(codePoint));
    text.remove_prefix(used);
  }
  return true;
}

bool Utf8ToCp437::lineEnd() {
  if (!carry_.empty()) {
    valid_ = false;
    carry_.clear();
  }
  return valid_;
}

bool Utf8ToCp437::addQwkText(std::string_view text, std::string* out) {
  for (;;) {
    const std::size_t end = text.find_first_of("\xE3\n\x1A");
    add(text.substr(0, end), out);
    if (end == std::string_view::npos) return valid_;
    lineEnd();
    if (out) out->append(text[end] == '\x1A' ? " " : "\r\n");
    text.remove_prefix(end + 1);
  }
}

std::optional<std::string> utf8TextToCp437(std::string_view text) {
  Utf8ToCp437 converter;
  std::string out;
  if (!converter.add(text, &out) || !converter.lineEnd()) return std::nullopt;
  return out;
}

}  // namespace kavrik

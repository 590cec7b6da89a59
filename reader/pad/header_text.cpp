/*
 * Small text helpers for the header readers. The case-insensitive tests all rest on
 * startsWithIgnoringCase and common::upperCase. decimalValue16 narrows what decimalValue parses.
 * skipRestOfLine and readPast pull bytes through a LineReader.
 */
#include "reader/pad/header_text.h"

#include "common/text_conversions.h"

namespace kavrik::padtext {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string_view stripLineEnd(std::string_view line) {
  while (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  while (!line.empty() && line.front() == '\r') line.remove_prefix(1);
  return line;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  // A text shorter than the prefix never matches.
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (common::upperCase(text[i]) != common::upperCase(prefix[i])) return false;
  }
  return true;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && startsWithIgnoringCase(a, b);
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
  // An empty part is found in any text. The loop bound i + part.size() <= text.size() keeps every
  // compared window inside the text.
  if (part.empty()) return true;
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
    if (startsWithIgnoringCase(text.substr(i), part)) return true;
  }
  return false;
}

std::int16_t decimalValue16(std::string_view text) {
  const std::optional<std::int64_t> value = decimalValue(text);
  // Text with no digits gives 0. For example, "70000" gives 70000 & 0xFFFF = 4464, and "40000"
  // wraps to -25536.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value.value_or(0) & 0xFFFF));
}

std::optional<std::int64_t> decimalValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  // A sign counts only right after the leading blanks. "- 5" has no digit after its sign, so it
  // gives nullopt.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::uint64_t value = 0;
  bool anyDigit = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
    anyDigit = true;
  }
  if (!anyDigit) return std::nullopt;
  // Negation is done in unsigned arithmetic, so "-5" becomes 2^64 - 5, which the cast turns back
  // into -5.
  if (negative) value = ~value + 1;
  return static_cast<std::int64_t>(value);
}

void skipRestOfLine(platform::LineReader& in, std::string_view piece) {
  constexpr std::size_t kSkipBuffer = 4096;
  std::string more;
  while (!piece.empty() && piece.back() != '\n' && in.readLine(more, kSkipBuffer)) piece = more;
}

bool readPast(platform::LineReader& in, char stop, std::string* kept, std::size_t keepMax) {
  std::string piece;
  // A buffer of two bytes makes the line reader hand over exactly one byte per call.
  while (in.readLine(piece, 2)) {
    // An empty piece is taken as the end of the file.
    if (piece.empty()) return false;
    if (piece[0] == stop) return true;
    if (kept && kept->size() < keepMax) kept->push_back(piece[0]);
  }
  return false;
}

}  // namespace kavrik::padtext

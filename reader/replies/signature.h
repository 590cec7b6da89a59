// The written line and the signature of a reply: templates with date and time codes, and
// the random pick of a signature from a signature file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace kavrik {

inline constexpr std::size_t kExpandedTemplateMost = 79;

// Replaces "@y" (year, four digits), "@m" and "@d" (month and day, two digits), "@h" (hour,
// no leading zero) and "@i" (minute, two digits), the letters in either case; "@" before
// any other character, or at the end, stays as it is. The result is cut at 79 characters.
std::string expandWrittenLine(std::string_view text, const platform::DateTime& now);

// One line of the signature file, each about equally likely, its line end removed. A last
// line without a line end counts as a line; an empty file gives an empty line. nullopt when
// the file cannot be opened.
std::optional<std::string> pickSignatureLine(std::string_view fileName, platform::Random& random);

}  // namespace kavrik

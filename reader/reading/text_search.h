// Finding a text in the pad, without regard to case: the "find" command of read mode and the
// block scan under it, which reads the pad as it lies on disk and parses no header.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavrik {

struct Kavrik;

// The text with A-Z and the national capitals of code page 437 in lower case, as the name
// comparisons fold them.
std::string foldedText(std::string_view text);
// Whether text holds needle, which is folded already.
bool containsFolded(std::string_view text, std::string_view foldedNeedle);

// The first message after message `after` whose header or text holds foldedNeedle, the
// search wrapping to the start of the pad once, so that `after` itself comes last. nullopt
// when no message does, or the pad cannot be read.
std::optional<int> findInPad(const Kavrik& k, std::string_view padFileName,
                             std::string_view foldedNeedle, int after);

}  // namespace kavrik

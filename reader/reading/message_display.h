// Showing one message of the pad on the reading screen: its header in colour, the subject
// and its underline, the text with quotes set apart, paged by the "--more--" prompt.
#pragma once

#include <string_view>

namespace kavrik {

struct Kavrik;

enum class ShowResult {
  Stopped = 0,        // "Q" or "N" at "--more--", or a text line beginning with byte 03h
  Ended = 1,          // shown to its end
  Damaged = 2,        // the header could not be read (end of file, broken grammar)
  IndexMismatch = 3,  // the second header line is a "***** message" notice
};

// Shows message n (0-based) of the pad that k.padFiles holds open, from its first header
// line to its end, and makes its conference the current one. The header lands in k.header.
// A message number outside the offset table, or a pad that is not open, counts as damaged.
// The first line of the message that holds highlight (folded, see foldedText) stands out.
[[nodiscard]] ShowResult showMessage(Kavrik& k, int n, std::string_view highlight = {});

// The ending after the day of an OMEN date as the header shows it ("st ", "nd ", "rd ",
// "th "), trailing blank included; also used where a message is saved in that form.
std::string_view daySuffix(std::string_view day);

}  // namespace kavrik

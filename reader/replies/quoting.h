// How a line of the answered message is quoted in a reply: the quote prefix made from the
// configured quote characters and the author's initials, and the reshaping of lines that
// already carry quote marks.
#pragma once

#include <string>
#include <string_view>

namespace kavrik {

// The quote characters with every "@" replaced by the author's initials: the name's first
// character and the character after its first blank (one initial for a one-word name,
// none for an empty one).
std::string quotePrefix(std::string_view quoteChars, std::string_view author);

// With drawLeft off the line as it is. With drawLeft on, the leading run of ">" and blanks
// is redrawn, so that quotes of quotes line up: plain text gets two blanks before it, a run
// of blanks becomes two blanks, one ">" is followed by one blank, several ">" by two, and
// ">" directly followed by text stays as it is.
std::string quoteLine(std::string_view line, bool drawLeft);

// Whether a line of the answered message goes into the quote without a prefix: shorter
// than two characters, or a blank and its line end.
bool quotedWithoutPrefix(std::string_view line);

}  // namespace kavrik

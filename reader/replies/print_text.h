// The texts of writing go out as standard output does: a line feed starts the next row at
// its first column, so that every prompt begins at the left edge and the name confirmed
// over a typed conference lands where the field began.
#pragma once

#include <string_view>

namespace kavrik {

struct Kavrik;

void printText(Kavrik& k, std::string_view text);

}  // namespace kavrik

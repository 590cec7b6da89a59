// Comparison of names without regard to letter case, the national capitals of code page
// 437 included (Ä Ö Å É Ü fold to ä ö å é ü).
#pragma once

#include <cstddef>
#include <string_view>

namespace common {

// The folded form of one byte.
unsigned char foldNational(unsigned char c);

// 0 when the texts agree over their first n characters after folding (a shorter text ends
// the comparison as usual), else negative or positive as the first differing character
// orders.
int foldedCompare(std::string_view a, std::string_view b, std::size_t n);
// The same over the whole texts.
int foldedCompare(std::string_view a, std::string_view b);

}  // namespace common

#include "common/folding.h"

namespace common {

unsigned char foldNational(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
  switch (c) {
    case 0x8E:
      return 0x84;  // Ä
    case 0x99:
      return 0x94;  // Ö
    case 0x8F:
      return 0x86;  // Å
    case 0x90:
      return 0x82;  // É
    case 0x9A:
      return 0x81;  // Ü
    default:
      return c;
  }
}

int foldedCompare(std::string_view a, std::string_view b, std::size_t n) {
  // The end of a view plays the part of the terminating NUL, so a shorter text ends the
  // comparison exactly as it would between C strings.
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char ca = i < a.size() ? foldNational(static_cast<unsigned char>(a[i])) : 0;
    const unsigned char cb = i < b.size() ? foldNational(static_cast<unsigned char>(b[i])) : 0;
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
  return 0;
}

int foldedCompare(std::string_view a, std::string_view b) {
  const std::size_t longer = a.size() > b.size() ? a.size() : b.size();
  return foldedCompare(a, b, longer + 1);
}

}  // namespace common

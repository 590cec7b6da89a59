#include "reader/replies/quoting.h"

#include <algorithm>
#include <cstddef>

namespace kavrik {

std::string quotePrefix(std::string_view quoteChars, std::string_view author) {
  std::string initials;
  if (!author.empty()) {
    initials += author.front();
    const std::size_t blank = author.find(' ');
    if (blank != std::string_view::npos && blank + 1 < author.size()) initials += author[blank + 1];
  }
  std::string prefix;
  for (const char c : quoteChars) {
    if (c == '@') {
      prefix += initials;
    } else {
      prefix += c;
    }
  }
  return prefix;
}

std::string quoteLine(std::string_view line, bool drawLeft) {
  if (!drawLeft) return std::string(line);
  const std::size_t runEnd = line.find_first_not_of("> ");
  const std::string_view run = line.substr(0, runEnd);
  const std::string_view rest = line.substr(run.size());
  const std::size_t markers = static_cast<std::size_t>(std::count(run.begin(), run.end(), '>'));
  if (run.empty()) return "  " + std::string(line);
  if (markers == 0) return "  " + std::string(rest);
  if (markers == run.size()) return std::string(line);
  // Blanks in the run: its markers are kept together, blanks standing between or before
  // them are dropped, and the text follows after one blank (one marker) or two (several).
  return std::string(markers, '>') + std::string(markers == 1 ? 1 : 2, ' ') + std::string(rest);
}

bool quotedWithoutPrefix(std::string_view line) {
  return line.size() < 2 || (line.size() == 2 && line.front() == ' ');
}

}  // namespace kavrik

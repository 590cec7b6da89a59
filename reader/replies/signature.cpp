/*
 * Expands the date and time codes of the written-line and signature templates, and picks a
 * signature line at random from a file. The pick reads the file twice: once to count its lines,
 * then again from the start up to the chosen line.
 */
#include "reader/replies/signature.h"

#include "platform/dos_file.h"

namespace kavrik {
namespace {

// Signature lines are read in pieces of at most 80 characters.
constexpr std::size_t kSignatureLineBuffer = 81;
constexpr long kRandomRange = 32768;

// The value right-aligned in width characters, filled with fill ("%4d", "%02d").
std::string padded(int value, std::size_t width, char fill);

}  // namespace

std::string expandWrittenLine(std::string_view text, const platform::DateTime& now) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // OR with 0x20 changes only the case of letters here, so "@Y" and "@y" both match; with no
    // character after the "@", the null code falls to the default.
    const char code = i + 1 < text.size() ? static_cast<char>(text[i + 1] | 0x20) : '\0';
    if (c != '@') {
      out += c;
      continue;
    }
    switch (code) {
      case 'y':
        out += padded(now.year, 4, ' ');
        break;
      case 'm':
        out += padded(now.month, 2, '0');
        break;
      case 'd':
        out += padded(now.day, 2, '0');
        break;
      case 'h':
        out += std::to_string(now.hour);
        break;
      case 'i':
        out += padded(now.minute, 2, '0');
        break;
      default:
        // Not a code: the "@" stays, and the character after it is ordinary text.
        out += c;
        // Skipping the increment leaves the next character to the loop, so in "@@y" the first "@"
        // stays and the second starts the year.
        continue;
    }
    ++i;
  }
  if (out.size() > kExpandedTemplateMost) out.resize(kExpandedTemplateMost);
  return out;
}

std::optional<std::string> pickSignatureLine(std::string_view fileName, platform::Random& random) {
  const platform::FilePtr file = platform::openFile(fileName, "rb");
  if (!file) return std::nullopt;
  platform::LineReader lines(file.get(), platform::LineReader::Mode::Text);
  long count = 0;
  while (lines.skipLine(kSignatureLineBuffer)) ++count;
  if (count == 0) return std::string();

  // With 3 lines and a random value of 20000, 60000 / 32768 is 1, so k is 2 and the second line is
  // taken.
  const long k = random.next() * count / kRandomRange + 1;
  lines.seek(0);
  std::string line;
  for (long n = 0; n < k; ++n) lines.readLine(line, kSignatureLineBuffer);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

namespace {

std::string padded(int value, std::size_t width, char fill) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), fill);
  return text;
}

}  // namespace
}  // namespace kavrik

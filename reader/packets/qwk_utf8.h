// The UTF-8 of today's BBS messages turned into code page 437, so the pad stays CP437: a
// character CP437 holds becomes its byte, a letter it lacks the nearest letter it has (the
// letter without its accent), anything else "?". Text that is not valid UTF-8 is left as it
// is: it is more likely CP437 already than broken.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavrik {

// A message's text arrives in blocks, and a character may be split across two of them.
// Feed the text between line ends to add, and call lineEnd at each line end.
class Utf8ToCp437 {
 public:
  // Decodes text; the CP437 bytes are appended to out when it is given. False from the
  // first byte that cannot be UTF-8 on.
  bool add(std::string_view text, std::string* out);
  // A line end (or the end of the text): a character left unfinished makes the text invalid.
  bool lineEnd();
  // The text of a QWK block as the pad holds it: line ends (0xE3, and a stray LF) become
  // CR LF and fillers blanks, each also an end that no character may cross.
  bool addQwkText(std::string_view text, std::string* out);
  bool valid() const { return valid_; }

 private:
  std::string carry_;  // the start of a character whose rest is still to come
  bool valid_ = true;
};

// One whole text, when it is valid UTF-8.
std::optional<std::string> utf8TextToCp437(std::string_view text);

}  // namespace kavrik

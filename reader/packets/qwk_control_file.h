// CONTROL.DAT as the QWK import reads it: eleven lines about the BBS and the packet, then
// the conference list as pairs of a number line and a name line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_file.h"

namespace kavrik {

inline constexpr std::string_view qwkControlName = "CONTROL.DAT";

class QwkControlFile {
 public:
  // Opens CONTROL.DAT (or the copy a session keeps of it) in the current directory as text
  // and passes over its first eleven lines; a shorter file simply has no conference list.
  explicit QwkControlFile(std::string_view fileName = qwkControlName);

  bool isOpen() const { return file_ != nullptr; }
  void close();

  // The name of the conference with this number: the name line after the first number
  // line of that value, searched from the first number line on. Empty optional when the
  // file ends first.
  // The list is read once, on the first call, into a table of where each number's name
  // line lies: a packet has an index file for each of up to thousands of conferences, and
  // searching the list anew for each of them grew with the square of their number.
  std::optional<std::string> conferenceName(std::uint32_t number);

  // The number line before the first name line equal to name (case matters), as it stands.
  // Empty optional when the file ends first.
  std::optional<std::string> conferenceNumberLine(std::string_view name);

  // Line 5, "serial,BBSID"; empty when the file is shorter.
  const std::string& bbsIdLine() const { return bbsIdLine_; }

 private:
  // The next line without its line end, at most 79 characters; the rest of a longer line
  // is passed over, so that it cannot shift the pairs after it.
  bool nextLine(std::string& line);
  void listConferences();

  // Where the name line of a conference number lies; noNameLine for a number on the last
  // line.
  struct NameLine {
    std::uint32_t number;
    std::uint64_t offset;
  };
  static constexpr std::uint64_t noNameLine = UINT64_MAX;

  platform::FilePtr file_;
  std::optional<platform::LineReader> reader_;
  std::uint64_t listStart_ = 0;
  std::string bbsIdLine_;
  // By number, the first of each number only; filled on the first lookup.
  std::vector<NameLine> nameLines_;
  bool listed_ = false;
};

}  // namespace kavrik

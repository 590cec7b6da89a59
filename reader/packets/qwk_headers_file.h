// HEADERS.DAT, which some of today's BBSes put into their QWK packets: one INI-like section
// per message, named by the offset in hexadecimal of the message's header block in
// MESSAGES.DAT ("[80]" for the first message), with the message's whole subject and names
// in lines "Subject:", "To:" and "Sender:" among many others, "Utf8 = true" when its texts
// are UTF-8, and continuation lines that begin with blanks. The file can be as large as
// MESSAGES.DAT, so it is never held: one pass lists where each section lies, and a section
// is read when its message is copied.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos_file.h"

namespace kavrik {

// The values of one section, as the file gives them (blanks around them removed). Values
// are kept up to 256 bytes: enough for the longest field the pad holds in any UTF-8.
struct QwkHeadersSection {
  std::string subject;
  std::string to;
  std::string sender;
  bool utf8 = false;
};

class QwkHeadersFile {
 public:
  // Lists the sections of the file name when it exists; without it there are none.
  explicit QwkHeadersFile(std::string_view name);

  bool isOpen() const { return file_ != nullptr; }
  // The section of the message whose header block starts at headerOffset in MESSAGES.DAT;
  // of sections named twice, the first.
  std::optional<QwkHeadersSection> section(std::uint64_t headerOffset);

 private:
  platform::FilePtr file_;
  platform::LineReader lines_;
  // (message offset, file position of the section's name line), sorted by offset.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> sections_;
};

}  // namespace kavrik

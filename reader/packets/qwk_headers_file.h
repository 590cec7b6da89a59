// HEADERS.DAT, which some of today's BBSes put into their QWK packets: one INI-like section
// per message, named by the offset in hexadecimal of the message's header block in
// MESSAGES.DAT ("[80]" for the first message), with the message's whole subject and names
// in lines "Subject:", "To:" and "Sender:" among many others, "Utf8 = true" when its texts
// are UTF-8, and continuation lines that begin with blanks. The file can be as large as
// MESSAGES.DAT, so it is never held: it is read forward as its sections are asked for, which
// in a packet's own order is a single pass, and where each section passed lies is kept, so
// that one asked for again or out of order is found by a seek.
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
  // Opens the file name when it exists; without it there are no sections.
  explicit QwkHeadersFile(std::string_view name);

  bool isOpen() const { return file_ != nullptr; }
  // The section of the message whose header block starts at headerOffset in MESSAGES.DAT
  // into section, false when there is none; of sections named twice, the first. Asked for
  // in increasing offsets, the file is read once; a section that is not there makes it read
  // to its end once. The caller keeps section from message to message, so that its strings
  // keep their room rather than being allocated for every message.
  bool section(std::uint64_t headerOffset, QwkHeadersSection& section);

 private:
  // Where the first section named headerOffset lies among those passed.
  std::optional<std::uint64_t> passed(std::uint64_t headerOffset) const;
  // Reads on from the frontier up to the name line of headerOffset (without one, to the
  // end), leaving the reader just past that line's first piece; false at the end of the
  // file, where the list is complete.
  bool readUpTo(std::optional<std::uint64_t> headerOffset);
  // The next piece into piece_; false at the end of the file. A piece beyond the frontier
  // moves it, and lists the section it names.
  bool readPiece(bool lineStart);
  // The section whose name line's first piece was just read.
  void readSection(QwkHeadersSection& section);

  platform::FilePtr file_;
  platform::LineReader lines_;
  std::string piece_;
  // (message offset, file position of the section's name line) of the sections passed, in
  // the order of the file; sorted once the whole file is listed.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> sections_;
  // Everything before this position has been read and its sections listed.
  std::uint64_t frontier_ = 0;
  bool frontierLineStart_ = true;  // the frontier is at the start of a line
  bool inOrder_ = true;            // the sections passed so far are in increasing offsets
  bool complete_ = false;          // the frontier reached the end of the file
  // The name line whose first piece is in piece_, with the reader just past that piece.
  static constexpr std::uint64_t kNoPosition = ~std::uint64_t{0};
  std::uint64_t heldName_ = kNoPosition;
};

}  // namespace kavrik

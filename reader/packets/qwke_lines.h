// QWKE: a subject or name longer than the 25 characters of a QWK header block travels whole
// in lines "To: ", "From: " and "Subject: " at the very start of the message's text. The
// import takes them out of the text into the pad's header; the reply packet writes them for
// a BBS that is known to read them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kavrik {

struct QwkeLines {
  std::string to;  // as the line gives it, blanks around it removed; empty when absent
  std::string from;
  std::string subject;
  std::size_t length = 0;  // bytes of the text the lines take, with a blank line after them
};

// The text of block i of a message (up to its first NUL), i from 0 to blocks - 1.
using QwkTextBlock = std::function<std::string_view(int i)>;

// The QWKE lines that open the text. Only whole lines at the very start count, and only
// those within the first kilobyte: a longer line is text.
QwkeLines takeQwkeLines(const QwkTextBlock& block, int blocks);

// The lines that carry a reply's receiver and subject where the header block would cut
// them, each ended by the QWK line end 0xE3; empty when both fit.
std::string qwkeReplyLines(std::string_view receiver, std::string_view subject);

// The import notes here that the BBS of the pad padBase reads the extension, for the reply
// packet of this or a later session. The name is one that no packet may bring (the
// unpacker refuses it), so only a packet that showed it itself sets it.
std::string qwkeNoteName(std::string_view padBase);
inline constexpr std::string_view qwkeNoteExtension = ".QWE";

}  // namespace kavrik

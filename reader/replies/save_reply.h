// Turning the editor file into the reply file that goes to the BBS: the written line, the
// text through the outgoing conversion, and the signature. And the checksum that tells
// whether the user changed the editor file at all.
#pragma once

#include <cstdint>
#include <string_view>

namespace kavrik {

struct Kavrik;

// Over every character c of the file read as text, from 0: ((value + 2c) ^ (c + 2)) ^ 3,
// modulo 2^32. 0 for a file that cannot be opened and for an empty one.
std::uint32_t editorChecksum(std::string_view fileName);

enum class SaveResult {
  Saved = 0,
  EditorFileNotOpened = 1,  // "Could not open KAVRIK.MSG for reading.\n"
  ReplyFileNotWritten = 2,  // "Could not open %s for writing.\n"; no reply file is left
};

// Writes the reply file (replacing any of that name) with CR LF line ends. A signature file
// that cannot be opened is reported on the screen and the message is saved without one.
// When the reply file cannot be created or written completely (a missing or full upload
// directory), whatever was written of it is removed; the editor file is never touched.
[[nodiscard]] SaveResult saveReply(Kavrik& k, std::string_view editorFile,
                                   std::string_view replyPath);

}  // namespace kavrik

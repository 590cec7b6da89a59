// Code page 437, the character set of the PC text screen, and its meeting with the UTF-8 of
// today's terminals and command lines. Texts stay CP437 bytes inside the program; only the
// terminal backend and the command line convert.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The glyph a PC screen shows for the byte. The control range has its glyphs too (0x01 is a
// face, 0x1B an arrow); 0x00 shows as a blank.
char32_t cp437ToUnicode(std::uint8_t byte);

// The same glyph, UTF-8 encoded (a view of a static table).
std::string_view cp437GlyphUtf8(std::uint8_t byte);

// The CP437 byte that shows this character, if there is one. ASCII maps to itself, control
// characters included; the glyphs of the control range map back to their bytes.
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);

// Whole texts. These are texts, not screen cells: bytes below 0x80 (line ends, tabs) pass
// through unchanged and only 0x80-0xFF become their glyphs. Characters that CP437 lacks and
// bytes that are not valid UTF-8 become the replacement.
std::string cp437ToUtf8(std::string_view text);
std::string utf8ToCp437(std::string_view text, char replacement = '?');

void appendUtf8(std::string& out, char32_t codePoint);

// Decodes one UTF-8 character at the front of text; returns the number of bytes it took, or
// 0 when the bytes there do not form a valid, shortest-form character (or are cut short).
std::size_t decodeUtf8(std::string_view text, char32_t& codePoint);

}  // namespace platform

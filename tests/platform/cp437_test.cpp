/*
 * Checks the CP437 conversions: each byte's glyph as a code point and as UTF-8, the way back from
 * code points, whole texts in both directions, and the replacement used for characters CP437 lacks
 * or for broken UTF-8.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

std::string allBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

TEST(Cp437, EveryGlyphMapsBackToItsByte) {
  // Byte 0 shares its blank glyph with the space byte, so the round trip below starts at 1.
  EXPECT_EQ(cp437ToUnicode(0x00), U' ');  // shown as a blank
  for (int b = 1; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(byte)), byte) << "byte " << b;
  }
}

TEST(Cp437, GlyphsOfTheControlRangeAndTheUpperHalf) {
  struct Case {
    std::uint8_t byte;
    const char* utf8;
  };
  const Case cases[] = {
      {0x01, "☺"}, {0x02, "☻"}, {0x0A, "◙"}, {0x1B, "←"}, {0x1F, "▼"},      {0x41, "A"},
      {0x7F, "⌂"}, {0x80, "Ç"}, {0xB3, "│"}, {0xC9, "╔"}, {0xCD, "═"},      {0xE1, "ß"},
      {0xE6, "µ"}, {0xF9, "∙"}, {0xFA, "·"}, {0xFE, "■"}, {0xFF, "\u00A0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437GlyphUtf8(c.byte), c.utf8) << "byte " << int(c.byte);
  }
  EXPECT_EQ(cp437GlyphUtf8(0x00), " ");
}

TEST(Cp437, WholeTextsRoundTripAllBytes) {
  const std::string bytes = allBytes();
  const std::string utf8 = cp437ToUtf8(bytes);
  // All 256 bytes, NUL included, come back unchanged.
  EXPECT_EQ(utf8ToCp437(utf8), bytes);
  // Texts keep their line ends and control bytes; only the upper half changes.
  EXPECT_EQ(utf8.substr(0, 128), bytes.substr(0, 128));
}

TEST(Cp437, VersionTextWithSharpS) {
  EXPECT_EQ(cp437ToUtf8("Kavrik v0.62\xE1"), "Kavrik v0.62ß");
  EXPECT_EQ(utf8ToCp437("0.62ß"), "0.62\xE1");
  EXPECT_EQ(utf8ToCp437("β"), "\xE1");  // the same glyph under its Greek name
}

TEST(Cp437, UnknownCharactersAndBrokenUtf8BecomeTheReplacement) {
  EXPECT_EQ(utf8ToCp437("a€b"), "a?b");
  EXPECT_EQ(utf8ToCp437("\xFF"), "?");
  // Each byte of an invalid sequence gets its own replacement, as both two-byte cases show.
  EXPECT_EQ(utf8ToCp437("\xC0\x80"), "??");            // overlong NUL
  EXPECT_EQ(utf8ToCp437("\xE2\x95"), "??");            // cut short
  // The second argument sets the replacement byte used in place of '?'.
  EXPECT_EQ(utf8ToCp437("\xED\xA0\x80", '_'), "___");  // a surrogate
  EXPECT_EQ(utf8ToCp437("😀"), "?");
  EXPECT_EQ(unicodeToCp437(U'€'), std::nullopt);
}

TEST(Cp437, AppendUtf8EncodesEveryLength) {
  std::string out;
  // One code point of each UTF-8 length, from one byte to four.
  for (const char32_t c : {U'A', U'ä', U'╔', U'😀'}) appendUtf8(out, c);
  EXPECT_EQ(out, "Aä╔😀");
}

}  // namespace
}  // namespace platform

#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using Keys = std::vector<int>;

std::string printable(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out.push_back(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    }
  }
  return out;
}

// Sequences that are complete when they arrive: the keys come at once, and waiting adds none.
TEST(KeyDecoder, CompleteSequences) {
  struct Case {
    std::string bytes;
    Keys keys;
  };
  const Case cases[] = {
      {"a", {'a'}},
      {"Ab1 ", {'A', 'b', '1', ' '}},
      {"\r", {13}},
      {"\n", {10}},  // Ctrl-J
      {"\n\n", {10, 10}},
      {"\r\n", {13}},
      {"\r\r", {13, 13}},
      {"\r\n\n", {13, 10}},
      {"\x7f", {8}},
      {"\x08", {8}},
      {"\t", {9}},
      {"\x18", {24}},
      {"\x03", {3}},
      {std::string(1, '\0'), {}},
      // xterm
      {"\x1b[A", {0, 72}},
      {"\x1b[B", {0, 80}},
      {"\x1b[C", {0, 77}},
      {"\x1b[D", {0, 75}},
      {"\x1b[H", {0, 71}},
      {"\x1b[F", {0, 79}},
      {"\x1b[Z", {0, 15}},
      // SS3 (application cursor keys)
      {"\x1bOA", {0, 72}},
      {"\x1bOB", {0, 80}},
      {"\x1bOC", {0, 77}},
      {"\x1bOD", {0, 75}},
      {"\x1bOH", {0, 71}},
      {"\x1bOF", {0, 79}},
      {"\x1bOM", {13}},
      // vt220, the Linux console and rxvt
      {"\x1b[1~", {0, 71}},
      {"\x1b[2~", {0, 82}},
      {"\x1b[3~", {0, 83}},
      {"\x1b[4~", {0, 79}},
      {"\x1b[5~", {0, 73}},
      {"\x1b[6~", {0, 81}},
      {"\x1b[7~", {0, 71}},
      {"\x1b[8~", {0, 79}},
      // with modifiers: the plain key
      {"\x1b[1;5A", {0, 72}},
      {"\x1b[1;2D", {0, 75}},
      {"\x1b[3;5~", {0, 83}},
      {"\x1b[6^", {0, 81}},
      {"\x1b[2$", {0, 82}},
      {"\x1b[a", {0, 72}},
      {"\x1bOd", {0, 75}},
      {"\x1bO5B", {0, 80}},
      // what Kavrik has no use for is swallowed whole
      {"\x1b[15~", {}},
      {"\x1b[1;2P", {}},
      {"\x1bOP", {}},
      {"\x1b[[A", {}},
      {"\x1b[?1;2c", {}},
      {"\x1b[I", {}},
      {"\x1b[" + std::string(40, '1') + "A", {}},
      {"\x1b[1 A", {}},
      // a paste's markers go, its text stays
      {"\x1b[200~hi\r\x1b[201~", {'h', 'i', 13}},
      // Alt and a key, Esc twice
      {"\x1bx", {27, 'x'}},
      {"\x1b\x1b[A", {27, 0, 72}},
      // a sequence broken off by a key of its own
      {"\x1b[1\r", {13}},
      {"\x1b[1\x1b[B", {0, 80}},
      // UTF-8 to code page 437
      {"ä", {0x84}},
      {"ß", {0xE1}},
      {"é░", {0x82, 0xB0}},
      {"x€y", {'x', 'y'}},  // not in CP437
      {"☺←", {}},           // glyphs of control bytes are not control keys
      {"\xff\xc0\x80z", {'z'}},
      {"\xe0\x80\x80", {}},  // overlong
      {"\xc3z", {'z'}},      // cut short
      {"ab\x1b[Bc", {'a', 'b', 0, 80, 'c'}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.push(c.bytes), c.keys) << printable(c.bytes);
    EXPECT_EQ(decoder.msUntilResolved(), -1) << printable(c.bytes);
    EXPECT_EQ(decoder.tick(1000), Keys{}) << printable(c.bytes);
  }
}

// Input that only time completes.
TEST(KeyDecoder, HeldInputResolvesAfterTheTimeout) {
  struct Case {
    std::string bytes;
    Keys keys;
  };
  const Case cases[] = {
      {"\x1b", {27}},  {"\x1b\x1b", {27, 27}}, {"\x1b[", {27, '['}}, {"\x1bO", {27, 'O'}},
      {"\x1b[1;", {}}, {"\x1bO5", {}},         {"\x1b[[", {}},       {"\xe2\x96", {}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    Keys keys = decoder.push(c.bytes);
    EXPECT_EQ(decoder.msUntilResolved(), KeyDecoder::kEscapeTimeoutMs) << printable(c.bytes);
    const Keys late = decoder.tick(KeyDecoder::kEscapeTimeoutMs);
    keys.insert(keys.end(), late.begin(), late.end());
    EXPECT_EQ(keys, c.keys) << printable(c.bytes);
    EXPECT_EQ(decoder.msUntilResolved(), -1);
    EXPECT_EQ(decoder.push("a"), Keys{'a'}) << "after " << printable(c.bytes);
  }
}

TEST(KeyDecoder, EscapeTimeoutBoundary) {
  KeyDecoder decoder;
  EXPECT_EQ(decoder.push("\x1b"), Keys{});
  EXPECT_EQ(decoder.tick(49), Keys{});
  EXPECT_EQ(decoder.msUntilResolved(), 1);
  EXPECT_EQ(decoder.tick(1), Keys{27});

  // Each byte that arrives starts the wait afresh.
  EXPECT_EQ(decoder.push("\x1b"), Keys{});
  EXPECT_EQ(decoder.tick(40), Keys{});
  EXPECT_EQ(decoder.push("["), Keys{});
  EXPECT_EQ(decoder.tick(40), Keys{});
  EXPECT_EQ(decoder.push("A"), (Keys{0, 72}));

  // A tick without held input does nothing.
  EXPECT_EQ(decoder.tick(1000), Keys{});
  EXPECT_EQ(decoder.push("\x1b"), Keys{});
  EXPECT_EQ(decoder.tick(-5), Keys{});
  EXPECT_EQ(decoder.msUntilResolved(), KeyDecoder::kEscapeTimeoutMs);
}

TEST(KeyDecoder, SequencesAndCharactersSplitAcrossReads) {
  KeyDecoder decoder;
  Keys keys;
  for (const char c : std::string("\x1b[5~\xe2\x96\x91\x1bOB\xc3\x9f")) {
    const Keys got = decoder.push(std::string(1, c));
    keys.insert(keys.end(), got.begin(), got.end());
  }
  EXPECT_EQ(keys, (Keys{0, 73, 0xB0, 0, 80, 0xE1}));
}

}  // namespace
}  // namespace platform

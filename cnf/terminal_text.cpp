/*
 * Bridges code page 437 and UTF-8 for the tool: only the BBS name argument is converted on the way
 * in, and on the way out each byte but CR and LF becomes its glyph's UTF-8 form before it reaches
 * the wrapped buffer.
 */
#include "cnf/terminal_text.h"

#include <cstdint>
#include <string_view>

#include "platform/cp437.h"

namespace cnf {

namespace {
constexpr std::size_t kBbsNameArgument = 2;
}  // namespace

std::vector<std::string> toolArguments(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  if (args.size() > kBbsNameArgument) {
    args[kBbsNameArgument] = platform::utf8ToCp437(args[kBbsNameArgument]);
  }
  return args;
}

Utf8ConsoleBuffer::int_type Utf8ConsoleBuffer::overflow(int_type c) {
  // An end-of-file flush request writes nothing and reports success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize Utf8ConsoleBuffer::xsputn(const char* text, std::streamsize count) {
  std::string utf8;
  for (std::streamsize i = 0; i < count; ++i) {
    const char byte = text[i];
    if (byte == '\r' || byte == '\n') {
      utf8 += byte;
    } else {
      utf8 += platform::cp437GlyphUtf8(static_cast<std::uint8_t>(byte));
    }
  }
  const auto size = static_cast<std::streamsize>(utf8.size());
  // Any short write to the terminal counts as nothing written, since the UTF-8 length differs from
  // count.
  return terminal_->sputn(utf8.data(), size) == size ? count : 0;
}

int Utf8ConsoleBuffer::sync() {
  return terminal_->pubsync();
}

}  // namespace cnf

// Where the tool meets the Linux terminal: its texts are code page 437 bytes, the terminal
// and the command line speak UTF-8.
#pragma once

#include <streambuf>
#include <string>
#include <vector>

namespace cnf {

// The tool's arguments after the program name. The BBS name (the third) is stored in the
// conference file, so it turns from UTF-8 into code page 437; the file names stay as the
// host spells them.
std::vector<std::string> toolArguments(int argc, const char* const* argv);

// Shows code page 437 output on a UTF-8 terminal: CR and LF keep their meaning, every other
// byte becomes the glyph a PC screen shows for it (0x0F the sun, 0x7F the house).
class Utf8ConsoleBuffer : public std::streambuf {
 public:
  explicit Utf8ConsoleBuffer(std::streambuf* terminal) : terminal_(terminal) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  std::streambuf* terminal_;
};

}  // namespace cnf

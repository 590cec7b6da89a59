// Pads made on the spot and the fixture pads, for the pad store's tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_file.h"
#include "reader/pad/pad_files.h"
#include "tests/reader/reader_fixture.h"
#include "tests/support/temp_dir.h"

namespace kavrik::test {

// One GRAB message in the pad layout; declaredLines < 0 declares the real text length.
struct PadMessage {
  std::string conference = "General";
  std::string number = "1";
  std::string sender = "Ann Author";
  std::string receiver = "All";
  std::string ending = ".";
  std::vector<std::string> between;  // lines between the second line and "Subject:"
  std::string subject = "Hello";
  std::vector<std::string> text = {"Some text."};
  int declaredLines = -1;
  std::string secondLine;  // replaces the "Entered on" line when set
};

inline std::string padMessage(const PadMessage& m) {
  std::string out = m.conference + " message #" + m.number + " from " + m.sender + " to " +
                    m.receiver + m.ending + "\n";
  const int lines = m.declaredLines < 0 ? static_cast<int>(m.text.size()) : m.declaredLines;
  out += m.secondLine.empty()
             ? "   Entered on 2nd Mar, 1994 at 09:05, " + std::to_string(lines) + " lines.\n"
             : m.secondLine + "\n";
  for (const std::string& line : m.between) out += line + "\n";
  out += "Subject: " + m.subject + "\n";
  out += std::string(20, '=') + "\n\n";
  for (const std::string& line : m.text) out += line + "\n";
  return out;
}

inline std::string fixture(std::string_view name) {
  std::string content;
  EXPECT_TRUE(
      platform::readWholeFile(std::string(KAVRIK_FIXTURES) + "/pads/" + std::string(name), content))
      << name;
  return content;
}

// A reader context working on a GRAB pad named PADNAME in a fresh directory.
struct PadHarness : ReaderHarness {
  explicit PadHarness(bool omen = false) {
    k.session.isOmen = omen;
    k.session.padBase = omen ? "NEWMSG12" : "PADNAME";
    k.session.padFile = "PADNAME";
    k.session.omenId = "12";
    k.session.omenPadFile = "NEWMSG12.TXT";
  }
  const std::string& padName() const {
    return k.session.isOmen ? k.session.omenPadFile : k.session.padFile;
  }
  void writePad(std::string_view bytes) const { dir.write(padName(), bytes); }
  std::vector<std::uint32_t> offsets() const {
    return {k.session.messageOffsets.begin(),
            k.session.messageOffsets.begin() + k.session.messageCount};
  }

  // Whether any row of the screen shows text.
  bool shows(std::string_view text) const {
    for (int r = 1; r <= platform::Screen::kRows; ++r) {
      if (row(r).find(text) != std::string::npos) return true;
    }
    return false;
  }

  TempDir dir;
};

}  // namespace kavrik::test

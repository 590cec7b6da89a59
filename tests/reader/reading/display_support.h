// A reader context with one of the reading fixture pads opened the way read mode opens it.
#pragma once

#include <string>
#include <string_view>

#include "reader/pad/pad_index.h"
#include "tests/reader/pad/pad_test_support.h"

namespace kavrik::test {

inline std::string readingFixture(std::string_view name) {
  std::string content;
  EXPECT_TRUE(platform::readWholeFile(
      std::string(KAVRIK_FIXTURES) + "/reading/" + std::string(name), content))
      << name;
  return content;
}

struct DisplayHarness : PadHarness {
  explicit DisplayHarness(std::string_view fixtureName, bool omen = false) : PadHarness(omen) {
    writePad(readingFixture(fixtureName));
    k.config.set(cfg::yourName, "Sysop");
    k.config.set(cfg::clearBeforeMessage, 1);
    EXPECT_TRUE(openPadIndex(k));
    EXPECT_TRUE(k.padFiles.pad.open(padName(), platform::LineReader::Mode::Text));
  }

  // The row that shows text, or 0.
  int rowShowing(std::string_view text) const {
    for (int r = 1; r <= platform::Screen::kRows; ++r) {
      if (row(r).find(text) != std::string::npos) return r;
    }
    return 0;
  }
  // A row without its trailing blanks.
  std::string line(int r) const {
    std::string text = row(r);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
};

}  // namespace kavrik::test

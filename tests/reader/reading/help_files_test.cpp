// The help screens that come with Kavrik (help/): DOS text files that fit the reading screen
// above the prompt, shown the way "?" shows them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_file.h"
#include "reader/reading/help_screen.h"
#include "tests/reader/reader_fixture.h"
#include "tests/reader/reading/read_mode_support.h"
#include "tests/support/temp_dir.h"

namespace kavrik::test {
namespace {

// The reading screen keeps its last row for the prompt and the row above it for the line
// feed the caller writes after the screen.
constexpr std::size_t kMaxLines = 23;
constexpr std::size_t kMaxWidth = 79;
constexpr int kGreyOnBlack = 0x07;

struct HelpFile {
  const char* name;
  bool coloured;
  const char* firstCommand;  // as it starts its row
  const char* firstDescription;
};

void PrintTo(const HelpFile& help, std::ostream* out) {
  *out << help.name;
}

const HelpFile kHelpFiles[] = {
    {"readmenu.asc", false, "?", "This help screen"},
    {"readmenu.ans", true, "?", "This help screen"},
    {"markmenu.asc", false, "?", "This help screen"},
    {"markmenu.ans", true, "?", "This help screen"},
    {"replymnu.asc", false, "+ or <Enter>", "Show the next reply"},
    {"replymnu.ans", true, "+ or <Enter>", "Show the next reply"},
    {"PICKMENU.ANS", true, "quit (or Esc)", "Back to the subject list"},
};

std::string helpFile(std::string_view name) {
  std::string content;
  EXPECT_TRUE(platform::readWholeFile(std::string(KAVRIK_SOURCE_DIR) + "/help/" + std::string(name),
                                      content))
      << name;
  return content;
}

// The file's lines without their CR LF; a line end of any other form fails the test.
std::vector<std::string> dosLines(std::string_view name, std::string_view content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    const std::size_t end = content.find("\r\n", start);
    if (end == std::string_view::npos) {
      ADD_FAILURE() << name << ": the last line has no CR LF";
      break;
    }
    lines.emplace_back(content.substr(start, end - start));
    const std::string& line = lines.back();
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos)
        << name << " line " << lines.size() << " has a bare CR or LF";
    start = end + 2;
  }
  return lines;
}

// What a line shows: its colour sequences taken out. Any other escape is a fault, since the
// files need nothing but colours.
std::string shownText(std::string_view name, std::string_view line) {
  std::string shown;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\x1b') {
      shown += line[i];
      continue;
    }
    const std::size_t end = line.find_first_not_of("0123456789;", i + 2);
    const bool colour =
        line.substr(i + 1, 1) == "[" && end != std::string_view::npos && line[end] == 'm';
    EXPECT_TRUE(colour) << name << ": not a colour sequence in \"" << line << '"';
    if (!colour) return shown;
    i = end;
  }
  return shown;
}

std::string withoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class HelpFiles : public testing::TestWithParam<HelpFile> {};

TEST_P(HelpFiles, FitTheReadingScreenAsDosText) {
  const HelpFile& help = GetParam();
  const std::string content = helpFile(help.name);
  const std::vector<std::string> lines = dosLines(help.name, content);
  ASSERT_FALSE(lines.empty());
  EXPECT_LE(lines.size(), kMaxLines) << help.name;
  for (const std::string& line : lines) {
    const std::string shown = shownText(help.name, line);
    EXPECT_LE(shown.size(), kMaxWidth) << help.name << ": \"" << shown << '"';
    for (const char c : shown) {
      const auto byte = static_cast<unsigned char>(c);
      // Plain text is ASCII; a coloured screen may use the line drawing of code page 437.
      EXPECT_TRUE(byte >= 0x20 && (byte < 0x7F || help.coloured))
          << help.name << ": byte " << static_cast<int>(byte) << " in \"" << shown << '"';
    }
  }
  if (help.coloured) {
    // The colours end with the screen, so they do not leak into what follows it.
    EXPECT_TRUE(content.ends_with("\x1b[0m\r\n")) << help.name;
  } else {
    EXPECT_EQ(content.find('\x1b'), std::string::npos) << help.name;
  }
}

// Every line lands on its own row, nothing wraps or scrolls off, no byte of a sequence
// shows, and the cursor waits below the last line where the prompt follows.
TEST_P(HelpFiles, ShowEveryLineOnItsOwnRow) {
  const HelpFile& help = GetParam();
  const std::string content = helpFile(help.name);
  const std::vector<std::string> lines = dosLines(help.name, content);

  ReaderHarness h;
  TempDir dir;
  dir.write(help.name, content);
  h.k.screen().writeText("previous output");
  showHelpScreen(h.k, help.name);

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    EXPECT_EQ(withoutTrailingBlanks(h.row(r)),
              withoutTrailingBlanks(shownText(help.name, lines[i])))
        << help.name << " row " << r;
  }
  for (int r = static_cast<int>(lines.size()) + 1; r <= platform::Screen::kRows; ++r) {
    EXPECT_EQ(withoutTrailingBlanks(h.row(r)), "") << help.name << " row " << r;
  }
  EXPECT_EQ(h.k.screen().cursorRow(), static_cast<int>(lines.size()) + 1);
  EXPECT_EQ(h.k.screen().cursorColumn(), 1);
}

TEST_P(HelpFiles, ShowTheFirstCommandAndTheirColours) {
  const HelpFile& help = GetParam();
  ReaderHarness h;
  TempDir dir;
  dir.write(help.name, helpFile(help.name));
  showHelpScreen(h.k, help.name);

  int commandRow = 0;
  int commandColumn = 0;
  for (int r = 1; r <= platform::Screen::kRows && commandRow == 0; ++r) {
    const std::string text = h.row(r);
    const std::size_t at = text.find_first_not_of(' ');
    if (at != std::string::npos &&
        text.compare(at, std::string_view(help.firstCommand).size(), help.firstCommand) == 0 &&
        text.find(help.firstDescription) != std::string::npos) {
      commandRow = r;
      commandColumn = static_cast<int>(at) + 1;
    }
  }
  ASSERT_NE(commandRow, 0) << help.name << " does not show " << help.firstCommand << "\n"
                           << h.console.screen().dump();

  int colouredCells = 0;
  for (int r = 1; r <= platform::Screen::kRows; ++r) {
    for (int c = 1; c <= platform::Screen::kColumns; ++c) {
      if (h.attributeAt(c, r) != kGreyOnBlack) ++colouredCells;
    }
  }
  if (help.coloured) {
    EXPECT_NE(h.attributeAt(commandColumn, commandRow), kGreyOnBlack) << help.name;
    EXPECT_GT(colouredCells, 0) << help.name;
    EXPECT_EQ(h.k.screen().attribute(), kGreyOnBlack) << help.name << " leaves its colours set";
  } else {
    EXPECT_EQ(colouredCells, 0) << help.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Kavrik, HelpFiles, testing::ValuesIn(kHelpFiles),
                         [](const testing::TestParamInfo<HelpFile>& param) {
                           std::string name = param.param.name;
                           for (char& c : name) {
                             if (c == '.') c = '_';
                           }
                           return name;
                         });

// The coloured and the plain screen of a menu tell the same: only the rules are drawn
// differently (line drawing or dashes) and the title bar's blue needs trailing blanks.
TEST(HelpFilePairs, ColouredAndPlainHoldTheSameText) {
  for (const char* base : {"readmenu", "markmenu", "replymnu"}) {
    const std::string ansName = std::string(base) + ".ans";
    const std::string ascName = std::string(base) + ".asc";
    const std::vector<std::string> ans = dosLines(ansName, helpFile(ansName));
    const std::vector<std::string> asc = dosLines(ascName, helpFile(ascName));
    ASSERT_EQ(ans.size(), asc.size()) << base;
    for (std::size_t i = 0; i < ans.size(); ++i) {
      std::string shown = shownText(ansName, ans[i]);
      for (char& c : shown) {
        if (c == '\xc4') c = '-';
      }
      EXPECT_EQ(withoutTrailingBlanks(shown), withoutTrailingBlanks(asc[i]))
          << base << " line " << i + 1;
    }
  }
}

// "?" at the Read prompt: the whole screen stays in view above the prompt that follows it,
// in colour or plain as the configuration says.
TEST(HelpFilesInReadMode, TheScreenStaysAboveThePrompt) {
  for (const bool colours : {true, false}) {
    ReadModeHarness h;
    h.k.config.set(cfg::useColors, colours ? 1 : 0);
    for (const char* name : {"readmenu.ans", "readmenu.asc"}) h.dir.write(name, helpFile(name));
    const std::size_t lines = dosLines("readmenu.asc", helpFile("readmenu.asc")).size();

    EXPECT_FALSE(h.run("?\r").has_value());
    EXPECT_EQ(h.line(1), " Kavrik: Read mode commands") << colours;
    EXPECT_EQ(h.promptLine(), "(General) Read Command:") << colours;
    EXPECT_GT(h.console.screen().absoluteCursorRow(), static_cast<int>(lines)) << colours;
    EXPECT_EQ(h.attributeAt(1, 1) != kGreyOnBlack, colours);
  }
}

}  // namespace
}  // namespace kavrik::test

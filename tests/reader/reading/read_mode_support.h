// Read mode driven by a key script over one of the reading fixture pads.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "reader/pad/pad_index.h"
#include "reader/pad/read_flags.h"
#include "reader/reading/read_mode.h"
#include "tests/reader/pad/pad_test_support.h"

namespace kavrik::test {

// An empty command line. Enter keys waiting in the keyboard buffer are dropped
// before each prompt, as typed-ahead Enters are; Ctrl-X (empty the field) keeps
// this one from being.
inline constexpr std::string_view kEnterCommand = "\x18\r";

inline std::string enters(int n) {
  std::string script;
  for (int i = 0; i < n; ++i) script += kEnterCommand;
  return script;
}

inline std::string readmodeFixture(std::string_view name) {
  std::string content;
  EXPECT_TRUE(platform::readWholeFile(
      std::string(KAVRIK_FIXTURES) + "/reading/" + std::string(name), content))
      << name;
  return content;
}

enum class PadSystem { Grab, Qwk, Omen };

// Read mode on the pad of a PadHarness, run over a key script, and what the screen shows.
struct ReadModeRunner : PadHarness {
  explicit ReadModeRunner(bool omen = false) : PadHarness(omen) {}

  // Writes the pad and opens its index, for a user "My Name" alias "My cool nickname" with
  // an upload directory, prompt type 1 and no paging.
  void open(std::string_view pad) {
    writePad(pad);
    k.config.set(cfg::yourName, "My Name");
    k.config.set(cfg::yourAlias, "My cool nickname");
    k.config.set(cfg::linesPerScreen, 0);
    k.config.set(cfg::promptType, 1);
    std::filesystem::create_directory(dir.path() / "upload");
    k.config.set(cfg::uploadDir, dir.file("upload"));
    EXPECT_TRUE(openPadIndex(k));
  }

  // Runs read mode over the script: its result when the user said goodbye,
  // nullopt when the script ran dry at the Read prompt. Running dry anywhere
  // else (a question, the pager, another prompt) fails the test and shows the
  // screen, so that a script cannot end somewhere the test did not expect.
  std::optional<bool> run(std::string_view script) {
    const std::optional<std::optional<bool>> result = runUntilWaiting(script);
    if (!result) {
      EXPECT_TRUE(atReadPrompt()) << "the key script ran dry away from the Read prompt:\n"
                                  << console.screen().dump();
      return std::nullopt;
    }
    return *result;
  }

  // Runs read mode over a script that may stop anywhere: nullopt when it ran
  // dry, wherever the program then waited.
  std::optional<std::optional<bool>> runUntilWaiting(std::string_view script) {
    console.type(script);
    try {
      return readMode(k, padName());
    } catch (const ScriptRanDry&) {
      return std::nullopt;
    }
  }

  // Whether the cursor stands on the Read prompt's line.
  bool atReadPrompt() const { return promptLine().find(" Read Command") != std::string::npos; }

  void markRead(std::initializer_list<int> messages) {
    for (const int m : messages) setReadFlag(k.session.readFlags, m, true);
  }

  // A row without its trailing blanks.
  std::string line(int r) const {
    std::string text = row(r);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // The row that shows text, the last such row when several do; 0 when none
  // does.
  int lastRowShowing(std::string_view text) const {
    for (int r = platform::Screen::kRows; r >= 1; --r) {
      if (row(r).find(text) != std::string::npos) return r;
    }
    return 0;
  }
  // The row of the prompt that waits for the next command.
  std::string promptLine() const { return line(console.screen().absoluteCursorRow()); }
};

struct ReadModeHarness : ReadModeRunner {
  explicit ReadModeHarness(PadSystem system = PadSystem::Grab)
      : ReadModeRunner(system == PadSystem::Omen) {
    k.session.isQwk = system == PadSystem::Qwk;
    switch (system) {
      case PadSystem::Grab:
        open(readmodeFixture("readmode_grab.pad"));
        break;
      case PadSystem::Qwk:
        open(readmodeFixture("readmode_qwk.pad"));
        break;
      case PadSystem::Omen:
        dir.write("BNAMES12.BBS", readmodeFixture("readmode_bnames.bbs"));
        open(readmodeFixture("readmode_omen.txt"));
        break;
    }
  }
};

}  // namespace kavrik::test

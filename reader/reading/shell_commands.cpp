// "os" and "command": the command interpreter, for a shell of the user's own or for one
// command line, with the reading screen and the current directory put back afterwards.
#include <cstdio>
#include <string>
#include <string_view>

#include "common/text_conversions.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "platform/host.h"
#include "reader/kavrik.h"
#include "reader/pad/summary_reader.h"
#include "reader/reading/save_commands.h"
#include "reader/ui/colors.h"
#include "reader/ui/keys.h"
#include "reader/ui/run_program.h"

namespace kavrik {
namespace {

// Everything the reading screen needs back after a child: the whole screen with cursor
// and colour, and the current directory, which the user may not expect a child to keep.
class ReadingScreenKept {
 public:
  explicit ReadingScreenKept(Kavrik& k)
      : k_(k), screen_(k), directory_(platform::currentDirectory()) {}
  // Clears the screen and puts the reading screen back, followed by the error text of the
  // run ("\n%s.\n") with the program that could not be started, or a new line.
  void restore(const std::string& errorText, const ProgramCall& call);

 private:
  Kavrik& k_;
  SavedScreen screen_;
  std::string directory_;
};

void clearScreen(Kavrik& k);

}  // namespace

void osCommand(Kavrik& k, std::string_view notice) {
  ReadingScreenKept kept(k);
  clearScreen(k);
  k.screen().writeText(notice);
  // A line feed keeps its column; a shell that prints no new line of its own before its
  // prompt (as bash does) would otherwise start it in column 31.
  k.screen().writeText("\r");
  const ProgramCall call = interpreterCall();
  const StartResult result = runProgram(k, call);
  kept.restore(execErrorText(result), call);
  readSummaryKeepingPosition(k);
}

void commandCommand(Kavrik& k, int wordCount) {
  platform::Screen& screen = k.screen();
  if (wordCount < 2) {
    screen.writeText("\nUsage: Command [/s<filename>] <command> [params]\n");
    screen.writeText("\n    Parameters closed in brackets are optional.\n");
    screen.writeText("\n    Use /s switch to save current message to <filename>.\n\n");
    return;
  }
  const auto word = [&k, wordCount](int place) {
    return wordCount >= place ? k.readMode.words.word[static_cast<std::size_t>(place - 1)]
                              : std::string();
  };

  // "/s<file>": the current message goes to that file for the command to work on.
  const std::string second = word(2);
  const bool saving =
      second.size() >= 2 && second[0] == '/' && (second[1] == 's' || second[1] == 'S');
  std::string command = word(2);
  std::string parameter = word(3);
  std::string savedFile;
  if (saving) {
    command = word(3);
    parameter = word(4);
    savedFile = second.substr(2);
    if (k.header.number.empty()) {
      screen.writeText("\nNo current message to save.\n");
      return;
    }
    platform::FilePtr file = platform::openFile(savedFile, "wb");
    if (!file) {
      screen.writeFormat("\nCould not open %s for writing.\n",
                         common::upperCase(savedFile).c_str());
      return;
    }
    platform::TextWriter out(file.get());
    writeMessageToFile(k, out);
    // The command must not work on half a message (a full disk) as if it were whole.
    if (!out.ok() || std::fclose(file.release()) != 0) {
      screen.writeFormat("\nCould not write %s.\n", common::upperCase(savedFile).c_str());
      platform::removeFile(savedFile);
      return;
    }
  }

  {
    ReadingScreenKept kept(k);
    clearScreen(k);
    // The key wait happens below the command's output, before the screen comes back.
    ProgramCall call = interpreterCall(command, parameter);
    call.pauseText = "\nPress any key to return to Kavrik...";
    const StartResult result = runProgram(k, call);
    kept.restore(execErrorText(result), call);
  }
  if (saving) platform::removeFile(savedFile);
}

namespace {

void ReadingScreenKept::restore(const std::string& errorText, const ProgramCall& call) {
  clearScreen(k_);
  screen_.restore();
  if (errorText.empty()) {
    k_.screen().writeText("\n");
  } else {
    k_.screen().writeFormat("\n%s.\n(%s)\n", errorText.c_str(), notStartedText(call).c_str());
  }
  platform::changeDirectory(directory_);
}

void clearScreen(Kavrik& k) {
  platform::Screen& screen = k.screen();
  screen.setWindow(1, 1, platform::Screen::kColumns, platform::Screen::kRows);
  setColors(k, colour::lightGrey, colour::black);
  screen.clearWindow();
}

}  // namespace
}  // namespace kavrik

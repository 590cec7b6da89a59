// Starting external programs: the archivers, the editor, the script compilers and the
// command interpreter. A configured command is split into words before anything is put into
// it, so that a packet path with blanks or shell characters stays one argument; no shell
// ever sees a file name unless the user asked for the shell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace kavrik {

struct UiContext;

// A program and its arguments, as the child receives them.
struct ProgramCall {
  std::string program;
  std::vector<std::string> arguments;
  // When not empty: shown after the program's own output, followed by a key wait, before
  // the screen comes back, so the user can read what the program wrote.
  std::string pauseText = {};
  // When not empty: the directory the child starts in, instead of ours.
  std::string workingDirectory = {};
};

// What became of a start: the child's exit status, or the DOS error number of a program
// that could not be started.
struct StartResult {
  int exitStatus = 0;
  int dosError = 0;  // 0 when the program ran
  bool started() const { return dosError == 0; }
};

// Splits a configured command into words: blanks separate them, double quotes group (and
// are dropped). The first word is the program; a command of one word has no arguments, and
// an empty command an empty program, which fails to start.
ProgramCall splitProgramArgs(std::string_view command);

// The command with one placeholder ("@p", "@f") replaced: the first occurrence in upper case
// when there is one, else the first in lower case, else none. Only one is ever replaced.
std::string substitutePlaceholder(std::string_view command, std::string_view placeholder,
                                  std::string_view value);

// The same rule over the words of a call (the program counts as the first word). With
// several values the word holding the placeholder becomes one argument per value. A value
// holding a DOS wildcard stands for the files it matches, in sorted order, each with the
// value's directory; a wildcard that matches nothing is passed on as it stands.
void substitutePlaceholder(ProgramCall& call, std::string_view placeholder,
                           const std::vector<std::string>& values);

// A file path as an argument: one that begins with "-" gets "./" before it, so that no
// program takes a file name from the BBS for one of its options.
std::string fileArgument(std::string_view path);

// Starts the program, handing it the terminal, and waits for it to end. The swapping toggle
// starts it the same way: a host that pages on its own has nothing to swap out.
StartResult runProgram(UiContext& k, const ProgramCall& call);

// Empty when the program ran; otherwise "Exec error: ..." for the DOS error number.
std::string execErrorText(const StartResult& result);
// Shown with an exec error text: the program that could not be started, so that the user
// knows what to install or configure.
std::string notStartedText(const ProgramCall& call);

// The usual way to run a child: the whole screen saved and cleared (grey on black), the
// program run, the screen put back. Returns execErrorText of the run; reporting it is the
// caller's business.
std::string runWithScreenSaved(UiContext& k, const ProgramCall& call);
// The same run for a caller that also needs the child's exit status.
StartResult runProgramScreenSaved(UiContext& k, const ProgramCall& call);

// The command interpreter, named by SHELL: alone for a shell of the user's own ("os"), or
// with "-c" and one command line made of the command and its parameter ("command").
ProgramCall interpreterCall();
ProgramCall interpreterCall(std::string_view command, std::string_view parameter);

// The whole 80 x 25 screen (characters and attributes), the window, colour and cursor, kept
// while a child runs.
class SavedScreen {
 public:
  explicit SavedScreen(UiContext& k);
  // Puts everything back as it was when saved.
  void restore();

 private:
  UiContext& k_;
  std::vector<std::uint8_t> cells_;
  platform::TextState state_;
};

}  // namespace kavrik

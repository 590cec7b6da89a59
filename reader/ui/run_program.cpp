/*
 * Turns configured command lines into program calls and runs them as child processes. A command is
 * split into words first, and placeholders are then filled into those words, with wildcard values
 * expanded to the matching files, so a substituted value is never split again. runProgram suspends
 * the console for the child's lifetime and reports its exit status or DOS error.
 * runProgramScreenSaved adds a full-screen save and restore around it, and execErrorText turns the
 * error number into a message.
 */
#include "reader/ui/run_program.h"

#include <cstdio>

#include "common/text_conversions.h"
#include "platform/dos_path.h"
#include "platform/process.h"
#include "reader/ui/colors.h"
#include "reader/ui/ui_context.h"

namespace kavrik {

namespace {

constexpr int kColumns = platform::Screen::kColumns;
constexpr int kRows = platform::Screen::kRows;

bool hasWildcard(std::string_view name);
std::vector<std::string> expandWildcards(const std::vector<std::string>& values);

// Gives the terminal back even when the wait ends in an exception.
class TerminalHandedOver {
 public:
  // Suspends the console on construction and resumes it on destruction; copying is deleted so that
  // resume runs exactly once.
  explicit TerminalHandedOver(platform::Console& console) : console_(console) {
    console_.suspend();
  }
  ~TerminalHandedOver() { console_.resume(); }
  TerminalHandedOver(const TerminalHandedOver&) = delete;
  TerminalHandedOver& operator=(const TerminalHandedOver&) = delete;

 private:
  platform::Console& console_;
};

}  // namespace

ProgramCall splitProgramArgs(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (const char c : command) {
    // A quote toggles grouping without ending the word: edit "my file.txt" gives edit and my
    // file.txt, ab"c d"e gives abc de, and a "" b gives a, an empty word and b.
    if (c == '"') {
      quoted = !quoted;
      inWord = true;  // "" is an empty word of its own
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));

  ProgramCall call;
  if (words.empty()) return call;
  call.program = std::move(words.front());
  call.arguments.assign(std::make_move_iterator(words.begin() + 1),
                        std::make_move_iterator(words.end()));
  return call;
}

std::string substitutePlaceholder(std::string_view command, std::string_view placeholder,
                                  std::string_view value) {
  // In "zip @F @f" with placeholder "@f", the upper-case @F is replaced.
  std::size_t at = command.find(common::upperCase(placeholder));
  if (at == std::string_view::npos) at = command.find(placeholder);
  std::string result(command);
  if (at != std::string_view::npos) result.replace(at, placeholder.size(), value);
  return result;
}

void substitutePlaceholder(ProgramCall& call, std::string_view placeholder,
                           const std::vector<std::string>& values) {
  std::vector<std::string> words;
  words.reserve(call.arguments.size() + 1);
  words.push_back(std::move(call.program));
  for (std::string& argument : call.arguments) words.push_back(std::move(argument));

  // The upper-case form wins wherever it stands, as in the command as one text.
  std::size_t index = words.size();
  std::size_t at = std::string::npos;
  // The upper-case form is tried across every word before the lower-case form is tried at all.
  for (const std::string& form : {common::upperCase(placeholder), std::string(placeholder)}) {
    for (std::size_t i = 0; i < words.size() && at == std::string::npos; ++i) {
      at = words[i].find(form);
      if (at != std::string::npos) index = i;
    }
    if (at != std::string::npos) break;
  }

  if (at != std::string::npos) {
    // The word is copied because erasing it below would otherwise destroy the pattern. With words
    // arj, a, @f and values A.TXT and B.TXT, the result is arj, a, A.TXT, B.TXT. An empty value
    // list removes the word.
    const std::string pattern = words[index];
    std::vector<std::string> replaced;
    for (const std::string& value : expandWildcards(values)) {
      replaced.push_back(pattern.substr(0, at) + value + pattern.substr(at + placeholder.size()));
    }
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(index));
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(index), replaced.begin(),
                 replaced.end());
  }

  // The words can be empty when the placeholder word was the only word and no values replaced it.
  call.program = words.empty() ? std::string() : std::move(words.front());
  call.arguments.clear();
  for (std::size_t i = 1; i < words.size(); ++i) call.arguments.push_back(std::move(words[i]));
}

std::string fileArgument(std::string_view path) {
  // "-x.txt" becomes "./-x.txt"; every other path is returned unchanged.
  if (!path.empty() && path.front() == '-') return "./" + std::string(path);
  return std::string(path);
}

StartResult runProgram(UiContext& k, const ProgramCall& call) {
  std::vector<std::string> argv;
  argv.reserve(call.arguments.size() + 1);
  argv.push_back(call.program);
  argv.insert(argv.end(), call.arguments.begin(), call.arguments.end());

  // The guard lives until the return, so the pause text and its key wait run while the child still
  // owns the terminal.
  const TerminalHandedOver handedOver(k.console);
  const platform::SpawnResult spawned = platform::spawnAndWait(argv, call.workingDirectory);
  if (!call.pauseText.empty()) k.console.waitAfterChild(call.pauseText);
  return StartResult{spawned.exitStatus, spawned.dosError};
}

std::string execErrorText(const StartResult& result) {
  switch (result.dosError) {
    case 0:
      return {};
    case 2:
      return "Exec error: Invalid path or filename";
    case 8:
      return "Exec error: Not enough memory";
    case 19:
      return "Exec error: Invalid argument";
    case 20:
      return "Exec error: Argument list too long";
    case 21:
      return "Exec error: Incorrect format";
    default: {
      // The longest possible text, 25 characters of prefix plus a negative int of 11, fits in 48
      // bytes.
      char text[48];
      std::snprintf(text, sizeof text, "Exec error: Error number %d", result.dosError);
      return text;
    }
  }
}

std::string notStartedText(const ProgramCall& call) {
  if (call.program.empty()) return "no program is configured";
  return "could not start " + call.program;
}

std::string runWithScreenSaved(UiContext& k, const ProgramCall& call) {
  return execErrorText(runProgramScreenSaved(k, call));
}

StartResult runProgramScreenSaved(UiContext& k, const ProgramCall& call) {
  // The screen is captured before it is cleared for the child and is put back after the run,
  // whatever the run's result.
  SavedScreen saved(k);
  platform::Screen& screen = k.screen();
  screen.setWindow(1, 1, kColumns, kRows);
  setColors(k, colour::lightGrey, colour::black);
  screen.clearWindow();
  const StartResult result = runProgram(k, call);
  saved.restore();
  return result;
}

ProgramCall interpreterCall() {
  // An empty SHELL value gives an empty program, which notStartedText reports as not configured.
  return ProgramCall{platform::environmentValue("SHELL"), {}};
}

ProgramCall interpreterCall(std::string_view command, std::string_view parameter) {
  std::string line(command);
  // Command "ls" with parameter "-l" becomes the line "ls -l"; an empty parameter adds no trailing
  // blank.
  if (!parameter.empty()) {
    line += ' ';
    line += parameter;
  }
  return ProgramCall{platform::environmentValue("SHELL"), {"-c", std::move(line)}};
}

SavedScreen::SavedScreen(UiContext& k) : k_(k), state_(k.screen().getTextState()) {
  k_.screen().saveRect(1, 1, kColumns, kRows, cells_);
}

void SavedScreen::restore() {
  platform::Screen& screen = k_.screen();
  screen.restoreRect(1, 1, kColumns, kRows, cells_);
  // Cells are restored first, and then the window, colour and cursor are reapplied on top of them.
  screen.setTextState(state_);
}

namespace {

bool hasWildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

// No shell stands between Kavrik and the child, so a file list such as "MSG12*.TXT" is
// turned into the files it names here, by the same rules as every other search.
std::vector<std::string> expandWildcards(const std::vector<std::string>& values) {
  std::vector<std::string> expanded;
  for (const std::string& value : values) {
    const std::size_t separator = value.find_last_of("/\\");
    // The mask is only the last path component, after either slash, so wildcards in a directory
    // part are not expanded.
    const std::string mask = separator == std::string::npos ? value : value.substr(separator + 1);
    // "*" and "?" may be part of a real file's name here, such as a packet picked from the
    // download directory; that file is meant, not the others the mask would match.
    if (!hasWildcard(mask) || platform::fileExists(value)) {
      expanded.push_back(value);
      continue;
    }
    std::string directory;
    if (separator != std::string::npos) {
      directory =
          platform::hostPath(separator == 0 ? value.substr(0, 1) : value.substr(0, separator));
    }
    const std::vector<platform::FileInfo> files =
        platform::findFiles(directory.empty() ? std::string(".") : directory, mask);
    // A mask that matches no file is passed through unchanged.
    if (files.empty()) {
      expanded.push_back(value);
      continue;
    }
    for (const platform::FileInfo& file : files) {
      expanded.push_back(fileArgument(platform::joinPath(directory, file.name)));
    }
  }
  return expanded;
}

}  // namespace

}  // namespace kavrik

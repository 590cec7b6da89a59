/*
 * Prepares the process and hands over to the main menu: runKavrik resets the session, then checks
 * memory, the command interpreter, the host and free disk space, loads or first creates the
 * configuration, and calls runMainMenu. Checks made before the full screen report through
 * printEarly so the text stays in the terminal; fatal ones go through endStartup, which releases
 * the session buffers and throws ProgramExit with a status. Later checks use message boxes and
 * menus.
 */
#include "reader/session/startup.h"

#include <ctime>
#include <new>
#include <string>

#include "platform/dos_path.h"
#include "platform/process.h"
#include "reader/config/config_file.h"
#include "reader/config/config_menu.h"
#include "reader/kavrik.h"
#include "reader/program_exit.h"
#include "reader/session/ctrl_break.h"
#include "reader/session/main_menu.h"
#include "reader/ui/colors.h"
#include "reader/ui/menu.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"
#include "reader/ui/title_bar.h"

namespace kavrik {

namespace {

// Free memory below this at start ends the run with status 9.
constexpr std::uint64_t minimumHeap = 50000;
// Below this after configuration only a warning box is shown.
constexpr std::uint64_t lowHeap = 40960;
// 102400 bytes is 100 KB, the limit named in the disk warning.
constexpr std::uint64_t minimumDiskSpace = 102400;

// Prints before the first full screen, so the user's terminal keeps it.
void printEarly(Kavrik& k, std::string_view text) {
  k.console.printLine(text);
}

[[noreturn]] void endStartup(Kavrik& k, int status) {
  releaseSessionBuffers(k);
  throw ProgramExit{status};
}

// Each deletion at row 5 pulls the rows below up, so 21 of them empty rows 5 to 25 and keep the
// first four.
void deleteRowsFiveToTwentyFive(platform::Screen& screen) {
  screen.setWindow(1, 1, platform::Screen::kColumns, platform::Screen::kRows);
  screen.moveCursor(1, 5);
  for (int i = 0; i < 21; ++i) screen.deleteLine();
}

}  // namespace

void runKavrik(Kavrik& k, std::string_view packet) {
  // 1. Start values, the break handler, the random seed.
  k.session = SessionState{};
  k.videoDirect = true;
  k.console.setBreakHandler([&k] { onCtrlBreak(k); });
  // Runs started in different seconds get different seeds.
  k.random.seed(static_cast<std::uint32_t>(k.clock.seconds()));

  // 2. The session's memory, once for the whole run.
  switch (allocateSessionBuffers(k)) {
    case AllocationResult::Success:
      break;
    case AllocationResult::NotEnoughMemory:
      printEarly(k, "\nKavrik: Not enough memory available.\n");
      // endStartup never returns, so no case falls through into the next.
      endStartup(k, 9);
    case AllocationResult::AllocationFailed:
      printEarly(k, "\nKavrik: Memory allocation failed.\n");
      endStartup(k, 8);
  }

  // 3. The command interpreter.
  findInterpreter(k);

  // 4. and 5.
  clearAllReadFlags(k.session.readFlags);
  switch (detectHost()) {
    case platform::HostKind::HostWindowsStandard:
      printEarly(k, "\nKavrik: Running under Windows in standard or real mode.");
      // The notice waits briefly for the user, cut short by a key.
      k.console.pauseUnlessKey(600);
      break;
    case platform::HostKind::HostWindowsEnhanced:
      printEarly(k, "\nKavrik: Running under Windows in 386 Enhanced mode.");
      k.console.pauseUnlessKey(600);
      break;
    case platform::HostKind::HostDesqview:
      printEarly(k, "\nKavrik: Running under DESQview.");
      k.console.pauseUnlessKey(600);
      break;
    case platform::HostKind::HostNone:
      break;
  }

  // 6. The full screen begins.
  auto& screen = k.screen();
  k.console.enterFullScreen();
  screen.setWindow(1, 1, platform::Screen::kColumns, platform::Screen::kRows);
  screen.clearWindow();
  showStatus(k, "Please wait...");
  screen.setCursorShape(platform::CursorShape::Hidden);

  // 7. A nearly full disk.
  if (checkDiskSpace(k)) {
    // Aborting on the disk warning clears the screen below the title, restores the cursor and
    // leaves full screen before exiting with status 0.
    deleteRowsFiveToTwentyFive(screen);
    screen.setCursorShape(platform::CursorShape::Normal);
    k.console.leaveFullScreen();
    throw ProgramExit{0};
  }

  // 8. and 9.
  screen.moveCursor(1, 5);
  setColors(k, colour::lightGrey, colour::black);
  if (loadStartupConfig(k)) {
    drawTitleBar(k);
    warnLowMemory(k);
  } else {
    // A first start: configure before anything else.
    drawTitleBar(k);
    applyDefaultConfig(k);
    screen.moveCursor(1, 1);
    drawTitleBar(k);
    // Work directories are made only when runConfigMenu returns true.
    if (runConfigMenu(k)) createWorkDirectories(k);
    screen.setWindow(1, 4, platform::Screen::kColumns, platform::Screen::kRows);
    setColors(k, colour::lightGrey, colour::black);
    screen.clearWindow();
  }
  runMainMenu(k, packet);
}

AllocationResult allocateSessionBuffers(Kavrik& k) {
  // Checked before touching the buffers, so a machine short of memory gets status 9 rather than an
  // allocation failure.
  if (platform::availableMemory() < minimumHeap) return AllocationResult::NotEnoughMemory;
  try {
    clearAllReadFlags(k.session.readFlags);
    k.session.messageOffsets.clear();
  } catch (const std::bad_alloc&) {
    return AllocationResult::AllocationFailed;
  }
  return AllocationResult::Success;
}

void releaseSessionBuffers(Kavrik& k) {
  k.session.messageOffsets = {};
}

void findInterpreter(Kavrik& k) {
  const std::string shell = platform::environmentValue("SHELL");
  // A SHELL naming an executable file is kept as it is; anything else is replaced after a warning.
  if (!shell.empty() && platform::isExecutableFile(shell)) return;

  printEarly(k, "\nKavrik: SHELL environment variable is not properly initialized.\n");
  k.console.pauseUnlessKey(800);

  // Search order: bash then sh on PATH, then /bin/bash and /bin/sh; the first hit is written to
  // SHELL so later external commands use it.
  for (const char* name : {"bash", "sh"}) {
    const std::string found = platform::findOnPath(name);
    if (!found.empty()) {
      platform::setEnvironmentValue("SHELL", found);
      return;
    }
  }
  for (const char* path : {"/bin/bash", "/bin/sh"}) {
    if (platform::isExecutableFile(path)) {
      platform::setEnvironmentValue("SHELL", path);
      return;
    }
  }
  printEarly(k, "Kavrik: Could not find command interpreter (bash or sh)\n");
  printEarly(k, "         from PATH or directory /bin. Please set SHELL variable.\n");
  endStartup(k, 0);
}

platform::HostKind detectHost() {
  return platform::detectHostKind();
}

bool checkDiskSpace(Kavrik& k) {
  return checkDiskSpace(k, platform::freeSpace("."));
}

bool checkDiskSpace(Kavrik& k, std::uint64_t freeBytes) {
  if (freeBytes >= minimumDiskSpace) return false;
  messageBox(k, "WARNING: UNDER 100KB FREE ON DISK", {.row = 7});
  // No is preselected, so just confirming the menu aborts.
  const int answer = showMenu(
      k, "Continue?", {{" 1. No    ", "Abort to OS"}, {" 2. Yes   ", "Continue anyway"}}, 1);
  if (answer == 1) return true;
  auto& screen = k.screen();
  // Continuing clears the box and menu from row 5 down and restores the full window.
  screen.setWindow(1, 5, platform::Screen::kColumns, platform::Screen::kRows);
  screen.clearWindow();
  screen.setWindow(1, 1, platform::Screen::kColumns, platform::Screen::kRows);
  return false;
}

void createWorkDirectories(const Kavrik& k) {
  for (const auto field : {cfg::downloadDir, cfg::uploadDir, cfg::scriptDir}) {
    const std::string directory = k.config.get(field);
    // An empty directory field is skipped.
    if (!directory.empty()) platform::createDirectories(directory);
  }
}

void warnLowMemory(Kavrik& k) {
  if (platform::availableMemory() >= lowHeap) return;
  // The warning stays for the given delay and needs no key.
  messageBox(k, "WARNING: MEMORY LOW", {.textColour = colour::lightRed, .delayMs = 1300});
}

void sayFarewell(Kavrik& k) {
  constexpr std::string_view farewell = "Thank you for using Kavrik.\n";
  k.screen().writeText(farewell);
  k.console.printLine(farewell);
}

}  // namespace kavrik

#include "reader/session/ctrl_break.h"

#include "reader/kavrik.h"
#include "reader/program_exit.h"
#include "reader/session/startup.h"
#include "reader/ui/colors.h"
#include "reader/ui/message_box.h"

namespace kavrik {

void onCtrlBreak(Kavrik& k) {
  auto& screen = k.screen();
  // A second Ctrl-C while the notice stands must not start a second farewell; the console
  // only calls this handler again after it has returned, and it never returns.
  k.console.setBreakHandler({});

  const platform::TextState noted = screen.getTextState();
  messageBox(k, "Signal handler: Caught CTRL-BREAK.", {.delayMs = 1000, .restore = true});
  screen.setTextState(noted);

  screen.setWindow(1, 1, platform::Screen::kColumns, platform::Screen::kRows);
  setColors(k, colour::lightGrey, colour::black);
  screen.clearWindow();
  constexpr std::string_view aborted = "Kavrik aborted.\n";
  screen.writeText(aborted);
  k.console.printLine(aborted);
  sayFarewell(k);
  screen.setCursorShape(platform::CursorShape::Normal);
  throw ProgramExit{ctrlBreakExitStatus};
}

}  // namespace kavrik

// kavrik: an offline mail reader for bulletin board systems.
#include "platform/clock.h"
#include "platform/standard_descriptors.h"
#include "platform/terminal_console.h"
#include "reader/kavrik.h"
#include "reader/program_exit.h"
#include "reader/session/startup.h"

int main() {
  if (const int status = platform::prepareStandardDescriptors("Kavrik")) return status;
  platform::SystemClock clock;
  int status = 0;
  {
    platform::TerminalConsole console("Kavrik");
    kavrik::Kavrik k(console, clock);
    try {
      kavrik::runKavrik(k);
    } catch (const kavrik::ProgramExit& exit) {
      status = exit.status;
    }
    // Back to the user's own screen; what the program said last is printed there.
    console.present();
    console.leaveFullScreen();
  }
  return status;
}

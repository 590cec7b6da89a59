// kavrik: an offline mail reader for bulletin board systems.
#include <iostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/standard_descriptors.h"
#include "platform/terminal_console.h"
#include "reader/config/data_files.h"
#include "reader/kavrik.h"
#include "reader/program_exit.h"
#include "reader/session/command_line.h"
#include "reader/session/startup.h"

int main(int argc, char** argv) {
  const kavrik::CommandLine command = kavrik::parseCommandLine(
      std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  if (command.exitStatus) return *command.exitStatus;
  if (const int status = platform::prepareStandardDescriptors("Kavrik")) return status;

  platform::SystemClock clock;
  int status = 0;
  {
    platform::TerminalConsole console("Kavrik");
    kavrik::Kavrik k(console, clock);
    k.dataDirectories = kavrik::kavrikDataDirectories();
    try {
      kavrik::runKavrik(k, command.packet);
    } catch (const kavrik::ProgramExit& exit) {
      status = exit.status;
    }
    // Back to the user's own screen; what the program said last is printed there.
    console.present();
    console.leaveFullScreen();
  }
  return status;
}

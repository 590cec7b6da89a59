// Ending the program from anywhere: thrown, and caught in main, so that every destructor
// runs and the terminal is restored.
#pragma once

namespace kavrik {

struct ProgramExit {
  int status = 0;
};

}  // namespace kavrik

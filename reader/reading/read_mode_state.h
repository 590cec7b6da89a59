// What read mode and the pager keep while the user reads.
#pragma once

#include <cstdint>
#include <string>

#include "common/text_conversions.h"

namespace kavrik {

// The reading position and what the commands remember between them; lives from the entry
// to the exit of read mode.
struct ReadModeState {
  int currentMessage = 0;         // the commands "+", "-", "." and the searches start here
  int shownMessage = 0;           // what the next display shows; scratch of the searches
  std::string currentConference;  // compared ignoring the case of A-Z
  bool awaitingNextConference = false;
  int searchFloor = 0;       // lowest message the Enter search walks back to
  bool jumped = false;       // the last display was reached by a jump
  std::string lastSaveName;  // name and extension of the file "save" wrote last
  std::string bbsName;       // for the prompt line and the system information
  std::string padBaseName;   // the pad's base name, upper case
  std::string padFileName;   // as read mode was given it, for the writing commands
  std::string lastSearch;    // what "find" looked for last, A-Z lower-cased
  // The command line last read, split; the mark menu and the commands take their words here.
  common::CommandWords words;
  int wordCount = 0;
  std::string line;  // the whole command line, lower-cased
};

// The "--more--" pager, shared by everything that writes long output to the reading screen.
struct PagerState {
  std::int16_t shownLines = 0;   // rows written since the last page break
  std::int16_t pageLength = 23;  // rows before the pager asks; 0: never
  bool pagingOn = true;          // "C" at the prompt clears it for the rest of a command
};

}  // namespace kavrik

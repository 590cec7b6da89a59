// The help screens of the command loops: files installed with Kavrik or of the user's own,
// in plain text (.asc) or with ANSI colour and cursor sequences (.ans).
#pragma once

#include <string_view>

namespace kavrik {

struct Kavrik;

// Clears the screen and shows the file through the ANSI interpreter; its bytes never reach
// the terminal raw. A file that cannot be opened is reported on the reading screen.
void showHelpScreen(Kavrik& k, std::string_view fileName);

}  // namespace kavrik

// Read mode: the command line under the messages of an opened pad, where the user spends a
// session. It keeps the reading position, decides which message comes next and hands the
// other commands to the operations that carry them out.
#pragma once

#include <string_view>

namespace kavrik {

struct Kavrik;

// Reads the pad padFileName, whose index and read flags are ready, until the user says
// goodbye. True when no unread message is left (the default answer of the end-of-session
// questions); false at once when the pad or its summary file cannot be opened. The read
// flags set while reading stay in memory for the session end to save.
bool readMode(Kavrik& k, std::string_view padFileName);

// Read mode as a step of the session chain; true when no unread message is left.
bool runReadMode(Kavrik& k, std::string_view padFileName);

}  // namespace kavrik

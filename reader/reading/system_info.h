// The page of the "sysinfo" command: version, host figures, user, time and the session.
#pragma once

#include <string_view>

namespace kavrik {

struct Kavrik;

// Clears the screen and writes the page; nothing waits for a key, the caller's prompt
// follows below it.
void showSystemInfo(Kavrik& k, std::string_view conference, std::string_view bbsName, bool isOmen,
                    bool isQwk, std::string_view padBaseName);

}  // namespace kavrik

// Where a program's read-only data (help screens, templates) lives on a Linux host, after
// the current directory: the user's own copies under $XDG_DATA_HOME, then the copies
// installed with the program, in PREFIX/share/NAME beside PREFIX/bin.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// $XDG_DATA_HOME/NAME (default ~/.local/share/NAME), then the installed share/NAME. A
// directory that cannot be known (no home, no executable path) is left out.
std::vector<std::string> dataDirectories(std::string_view programName);

// The path of the first directory that holds the file (found without regard to case);
// empty when none does.
std::string findInDirectories(std::string_view name, const std::vector<std::string>& directories);

// The running program's own file; empty when the host does not say.
std::string executablePath();

}  // namespace platform

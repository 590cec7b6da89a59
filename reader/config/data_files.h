// Kavrik's read-only data files: the help screens and the script templates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavrik {

struct Kavrik;

// Where the data is looked for after the current directory: the user's data directory, the
// installed share/kavrik, then the source tree of a build that was never installed.
std::vector<std::string> kavrikDataDirectories();

// The path to open for a data file: the current directory first, so that a user's own
// screens win, then each of k.dataDirectories. When none holds it, the name as given, so
// that opening it fails and reports the name the user knows.
std::string findDataFile(const Kavrik& k, std::string_view name);

// Whether Kavrik looks for a data file of this name (case aside): a help screen or a script
// template, which one in the current directory would replace.
bool isDataFileName(std::string_view name);

}  // namespace kavrik

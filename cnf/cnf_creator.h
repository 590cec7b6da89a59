// KAVRIK-CNF: turns the conference listing that a BBS prints for "SH A" into the
// conference file that the reader uses to know memberships and rights.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace cnf {

inline constexpr std::string_view kVersion = "0.51\xE1";

// Runs the tool. args are the command-line arguments after the program name: the
// listing, the conference file to create and the BBS name, the name already in code page
// 437. The console texts go to `console` as code page 437 bytes; the progress mark is kept
// on one row with carriage returns only, so they work on a terminal and in a file alike.
// "--help" alone shows the usage, "--version" alone the version line. Returns the exit
// status, which is always 0.
int runCnfCreator(const std::vector<std::string>& args, std::ostream& console);

}  // namespace cnf

// The reader's command line: information options that end the program before its screen
// appears, and a packet to begin a new session on at once.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kavrik {

struct CommandLine {
  // Set when the program ends here: 0 after --help or --version, 1 for a packet that cannot
  // be read, 2 for a usage error.
  std::optional<int> exitStatus;
  // An absolute path, empty when no packet was named.
  std::string packet;
};

// args are the arguments after the program name. Help and version go to out, errors and
// the usage line to err, as UTF-8.
CommandLine parseCommandLine(const std::vector<std::string>& args, std::ostream& out,
                             std::ostream& err);

}  // namespace kavrik

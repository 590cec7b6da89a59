/*
 * Turns the program's arguments into a CommandLine. Help and version print to out and end the run
 * with status 0. An unknown option, or more than one packet, prints a complaint and the usage line
 * to err with status 2. A single packet that is a regular file comes back as a normalised absolute
 * path with no exit status, while one that cannot be resolved or is no regular file gives status
 * 1.
 */
#include "reader/session/command_line.h"

#include <filesystem>
#include <system_error>

#include "platform/cp437.h"
#include "reader/ui/title_bar.h"

namespace kavrik {
namespace {

constexpr const char* kUsage = "Usage: kavrik [--help] [--version] [PACKET]\n";

constexpr const char* kHelp =
    "Kavrik reads the message packets of bulletin board systems offline (QWK, OMEN,\n"
    "GRAB) and builds the packets that carry your replies back.\n"
    "\n"
    "It works in the current directory: KAVRIK.CFG, the pads and their index files\n"
    "live there. Without a PACKET the main menu opens; with one, a new session begins\n"
    "on that file at once, and the main menu follows when it ends.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "See kavrik(1) for the files, the environment and the exit statuses.\n";

// Every usage error ends with status 2 and no packet, after the complaint and then the usage line.
CommandLine usageError(std::ostream& err, const std::string& complaint) {
  err << "kavrik: " << complaint << "\n" << kUsage;
  return CommandLine{2, {}};
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args, std::ostream& out,
                             std::ostream& err) {
  std::vector<std::string> packets;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    // After "--", and for any argument not starting with '-' or a lone "-", the argument counts as
    // a packet name, so "-- -x" names a file called -x.
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      packets.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      out << kUsage << "\n" << kHelp;
      return CommandLine{0, {}};
    } else if (arg == "--version" || arg == "-V") {
      out << "kavrik " << platform::cp437ToUtf8(versionText) << "\n";
      return CommandLine{0, {}};
    } else {
      return usageError(err, "unknown option '" + arg + "'");
    }
  }
  if (packets.empty()) return {};
  if (packets.size() > 1) return usageError(err, "only one packet can be read at a time");

  std::error_code error;
  const std::filesystem::path packet = std::filesystem::absolute(packets.front(), error);
  if (error || !std::filesystem::is_regular_file(packet, error)) {
    err << "kavrik: " << packets.front() << ": no such file\n";
    return CommandLine{1, {}};
  }
  return CommandLine{std::nullopt, packet.lexically_normal().string()};
}

}  // namespace kavrik

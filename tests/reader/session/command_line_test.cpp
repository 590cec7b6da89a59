/*
 * Checks parseCommandLine, which either returns a packet path or sets an exit status after writing
 * usage, version or error text to the streams it is given. One session scenario then runs the
 * program with a packet named at start. parse collects both streams as strings, so each case can
 * check what went to which stream.
 */
#include "reader/session/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/reader/session/session_scenario.h"
#include "tests/support/temp_dir.h"

namespace kavrik::test {
namespace {

struct Parsed {
  CommandLine line;
  std::string out;
  std::string err;
};

Parsed parse(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  CommandLine line = parseCommandLine(args, out, err);
  return {line, out.str(), err.str()};
}

TEST(CommandLine, InformationAndErrorsEndBeforeTheScreen) {
  TempDir dir;
  dir.write("A.ZIP", "x");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;  // expected start of standard output
    std::string err;  // expected part of standard error
  };
  // Status 0 goes with help and version on standard output, 2 with a usage error on standard
  // error, and 1 with a packet that cannot be found. Help wins even after a packet name, but an
  // unknown option before "--help" still gives status 2. A directory counts as no such file.
  const Case cases[] = {
      {{"--help"}, 0, "Usage: kavrik [--help] [--version] [PACKET]\n", ""},
      {{"A.ZIP", "-h"}, 0, "Usage: kavrik", ""},
      {{"--version"}, 0, "kavrik 0.62\xC3\x9F\n", ""},
      {{"--colour"}, 2, "", "unknown option '--colour'\nUsage: kavrik [--help]"},
      {{"-x", "--help"}, 2, "", "unknown option '-x'"},
      {{"A.ZIP", "B.ZIP"}, 2, "", "only one packet"},
      {{"MISSING.ZIP"}, 1, "", "MISSING.ZIP: no such file"},
      {{"."}, 1, "", ".: no such file"},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.args);
    SCOPED_TRACE(c.args.front());
    ASSERT_TRUE(p.line.exitStatus.has_value());
    EXPECT_EQ(*p.line.exitStatus, c.status);
    EXPECT_TRUE(p.out.starts_with(c.out)) << p.out;
    // Comparing emptiness too makes a case that expects nothing on a stream fail on any stray text
    // there, which the prefix and find checks alone would let pass.
    EXPECT_EQ(p.out.empty(), c.out.empty());
    EXPECT_NE(p.err.find(c.err), std::string::npos) << p.err;
    EXPECT_EQ(p.err.empty(), c.err.empty());
  }
}

TEST(CommandLine, APacketBecomesAnAbsolutePathAndNothingIsPrinted) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "in");
  dir.write("in/-odd name.zip", "x");
  // The second form shows "--" letting a path through as an argument and the ".." step resolved
  // away. Both forms give the same absolute path under the temporary directory.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"in/-odd name.zip"},
        std::vector<std::string>{"--", "in/../in/-odd name.zip"}}) {
    const Parsed p = parse(args);
    EXPECT_FALSE(p.line.exitStatus.has_value());
    EXPECT_EQ(p.line.packet, (dir.path() / "in" / "-odd name.zip").string());
    // No text on either stream and no exit status means the program goes on to the screen.
    EXPECT_EQ(p.out + p.err, "");
  }
  // With no arguments the packet is empty and again no status is set.
  EXPECT_EQ(parse({}).line.packet, "");
  EXPECT_FALSE(parse({}).line.exitStatus.has_value());
}

// A packet outside the download directory is read at once, and the main menu follows.
TEST_F(SessionScenario, APacketNamedAtStartIsReadWithoutTheMenu) {
  std::filesystem::create_directory(dir.path() / "elsewhere");
  std::filesystem::copy_file(std::string(KAVRIK_FIXTURES) + "/pads/GRABDEMO",
                             dir.path() / "elsewhere" / "GrabDemo");
  // A key for the script builder's notice (no template here), then keep pad and packet.
  h.console.type("goodbye\r 22");
  // ScriptRanDry is thrown when the typed keys run out. Catching it lets the checks below look at
  // the state the run reached.
  try {
    runKavrik(h.k, (dir.path() / "elsewhere" / "GrabDemo").string());
  } catch (const ScriptRanDry&) {
  }
  // A copy with the name in upper case appears in the temporary directory. The session's packet
  // path keeps the directory the packet came from with the name upper-cased, and the file given at
  // start stays where it was.
  EXPECT_TRUE(dir.exists("GRABDEMO")) << h.console.screen().dump();
  EXPECT_EQ(h.k.session.packetPath, (dir.path() / "elsewhere" / "GRABDEMO").string());
  EXPECT_TRUE(onScreen("Mainmenu")) << h.console.screen().dump();
  EXPECT_TRUE(dir.exists("elsewhere/GrabDemo"));
}

}  // namespace
}  // namespace kavrik::test

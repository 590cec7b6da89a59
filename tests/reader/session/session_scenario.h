// Whole runs of the reader from the main menu in a temporary directory, with the download
// directory DL and the upload directory UP inside it, and archives made on the spot by the
// real archivers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/process.h"
#include "reader/config/config_file.h"
#include "reader/program_exit.h"
#include "reader/session/startup.h"
#include "tests/reader/reader_fixture.h"
#include "tests/support/temp_dir.h"

namespace kavrik::test {

class SessionScenario : public ::testing::Test {
 protected:
  SessionScenario() {
    std::filesystem::create_directory(dir.path() / "DL");
    std::filesystem::create_directory(dir.path() / "UP");
    std::filesystem::create_directory(dir.path() / "stage");
    applyDefaultConfig(config);
    config.set(cfg::downloadDir, "DL");
    config.set(cfg::uploadDir, "UP");
    config.set(cfg::scriptDir, ".");
    applyConfig();
  }

  // KAVRIK.CFG for the next run, and the live record for steps called directly.
  void applyConfig() {
    saveConfigAs(config, "KAVRIK");
    h.k.config = config;
  }

  // Runs the whole program with the keys; true when it ended with status 0 having used
  // every key. False when the script ran dry: the screen shows where the program waits.
  bool run(std::string_view keys) { return runOn(h, keys); }

  // The same with another reader, such as one in a second workspace.
  static bool runOn(ReaderHarness& harness, std::string_view keys) {
    harness.console.type(keys);
    try {
      runKavrik(harness.k);
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.status, 0);
      EXPECT_EQ(harness.console.keysLeft(), 0u);
      return true;
    } catch (const ScriptRanDry&) {
      return false;
    }
    return false;
  }

  // Runs until the program waits for a key it does not have; fails the test when it ends.
  void runUntilWaiting(std::string_view keys) { EXPECT_FALSE(run(keys)) << "the program ended"; }

  bool onScreen(std::string_view text) const {
    return h.console.screen().dump().find(text) != std::string::npos;
  }

  // Runs an archiver's command in stage/, where stage() put the files to pack.
  static void makeArchive(std::string_view command) {
    const std::string line = "cd stage && " + std::string(command) + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(line.c_str()), 0) << line;
  }

  void stage(std::string_view name, std::string_view bytes) {
    dir.write("stage/" + std::string(name), bytes);
  }

  TempDir dir;
  ReaderHarness h;
  ConfigRecord config;
};

// Skips the test when the archiver cannot be had on this host.
#define KAVRIK_REQUIRE_ARCHIVER(program)                                      \
  if (platform::findOnPath(program).empty()) {                                \
    GTEST_SKIP() << "the archiver " << (program) << " is not installed here"; \
  }

}  // namespace kavrik::test

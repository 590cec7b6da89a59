#include "reader/config/data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/data_directories.h"
#include "reader/reading/help_screen.h"
#include "tests/reader/reader_fixture.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_dir.h"

namespace kavrik::test {
namespace {

// The current directory wins, then the directories in their order; a file found nowhere
// keeps its name, so that opening it reports the name.
TEST(DataFiles, CurrentDirectoryThenEachDataDirectoryInOrder) {
  TempDir dir;
  for (const char* folder : {"cwd-less/user", "cwd-less/installed"}) {
    std::filesystem::create_directories(dir.path() / folder);
  }
  dir.write("cwd-less/user/READMENU.ANS", "user");
  dir.write("cwd-less/installed/readmenu.ans", "installed");
  dir.write("cwd-less/installed/TELIX.CFS", "template");
  ReaderHarness h;
  h.k.dataDirectories = {dir.file("cwd-less/user"), dir.file("cwd-less/installed")};

  EXPECT_EQ(findDataFile(h.k, "readmenu.ans"), dir.file("cwd-less/user") + "/readmenu.ans");
  EXPECT_EQ(findDataFile(h.k, "TELIX.CFS"), dir.file("cwd-less/installed") + "/TELIX.CFS");
  EXPECT_EQ(findDataFile(h.k, "GLINK.CFS"), "GLINK.CFS");
  dir.write("ReadMenu.ans", "own");
  EXPECT_EQ(findDataFile(h.k, "readmenu.ans"), "readmenu.ans");
}

TEST(DataFiles, HelpScreenFromADataDirectory) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "share");
  dir.write("share/readmenu.asc", "Installed help");
  ReaderHarness h;
  h.k.dataDirectories = {dir.file("share")};
  showHelpScreen(h.k, "readmenu.asc");
  EXPECT_EQ(h.row(1).substr(0, 14), "Installed help");
}

TEST(DataFiles, UserDirectoryFollowsXdgDataHomeElseHome) {
  TempDir dir;
  {
    ScopedEnvironmentValue xdg("XDG_DATA_HOME", "/data/here");
    const auto directories = platform::dataDirectories("kavrik");
    ASSERT_FALSE(directories.empty());
    EXPECT_EQ(directories.front(), "/data/here/kavrik");
  }
  ScopedEnvironmentValue home("HOME", dir.path().c_str());
  for (const char* unusable : {"", "relative/data"}) {
    ScopedEnvironmentValue xdg("XDG_DATA_HOME", unusable);
    EXPECT_EQ(platform::dataDirectories("kavrik").front(), dir.file(".local/share/kavrik"));
  }
  // The installed copy lies beside the program: PREFIX/bin/x reads PREFIX/share/kavrik.
  const std::filesystem::path program = platform::executablePath();
  EXPECT_EQ(platform::dataDirectories("kavrik").back(),
            (program.parent_path().parent_path() / "share" / "kavrik").string());
}

// A build that was never installed still finds the help screens of its source tree.
TEST(DataFiles, SourceTreeComesLast) {
  TempDir dir;
  ScopedEnvironmentValue xdg("XDG_DATA_HOME", dir.path().c_str());
  EXPECT_EQ(platform::findInDirectories("READMENU.ANS", kavrikDataDirectories()),
            std::string(KAVRIK_SOURCE_DIR) + "/help/READMENU.ANS");
}

}  // namespace
}  // namespace kavrik::test

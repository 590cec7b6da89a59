// The demo workspace maker, run as tools/demo and the README run it: from wherever the user
// stands, it must find the help screens and script templates of its source tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

TEST(DemoWorkspace, FindsHelpScreensAndTemplatesFromAnyDirectory) {
  const kavrik::test::TempDir dir;
  const std::string workspace = dir.file("demo");
  // Neither the source tree nor the build directory: the root of the file system.
  const std::string command =
      "cd / && " + std::string(KAVRIK_DEMO_WORKSPACE) + " '" + workspace + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* name : {"KAVRIK.CFG", "readmenu.ans", "PICKMENU.ANS", "TELIX.CFS"}) {
    EXPECT_TRUE(dir.exists(std::string("demo/") + name)) << name;
  }
}

}  // namespace

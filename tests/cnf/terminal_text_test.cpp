/*
 * Tests the console and argument handling of the .CNF tool. Utf8ConsoleBuffer turns code page 437
 * bytes into UTF-8 on their way to the terminal and passes line feed and carriage return
 * unchanged; toolArguments drops the program name and converts only the BBS name argument from
 * UTF-8 to code page 437.
 */
#include "cnf/terminal_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

namespace {

TEST(Utf8ConsoleBuffer, ShowsCp437GlyphsAndKeepsLineControls) {
  std::ostringstream terminal;
  cnf::Utf8ConsoleBuffer buffer(terminal.rdbuf());
  std::ostream console(&buffer);
  // The separate '\x0F' and the split literal keep each hex escape from swallowing the following
  // digit.
  console << "v0.51\xE1\n\rA\x7F" << '\x0F'
          << "8\x11"
             "9";
  console.flush();
  EXPECT_EQ(terminal.str(), "v0.51\u00DF\n\rA\u2302\u263C8\u25C49");
}

TEST(ToolArguments, TurnsOnlyTheBbsNameIntoCp437) {
  const char* argv[] = {"kavrik-cnf", "list\u00E4.txt", "out.cnf", "\u00C4rlig BBS \u20AC",
                        "extra"};
  const auto args = cnf::toolArguments(5, argv);
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[0], "list\u00E4.txt");
  // A character with no code page 437 form becomes '?', while the file names and any extra
  // argument keep their UTF-8 bytes.
  EXPECT_EQ(args[2], "\x8Erlig BBS ?");
  EXPECT_EQ(args[3], "extra");
  // With only the program name there are no arguments at all.
  EXPECT_TRUE(cnf::toolArguments(1, argv).empty());
}

}  // namespace

/*
 * Tests the command-line tool that turns a BBS's "SH A" conference listing into a .CNF file. runOn
 * writes the listing into a temporary directory, calls cnf::runCnfCreator with an ostringstream as
 * the console, and gathers the console text together with the destination's bytes and whether it
 * exists. screenRows replays carriage returns and line feeds the way a terminal would, so tests
 * can check what the progress row finally shows rather than every byte written to it. The cases
 * cover usage and version output, the two header checks, name and colon limits, open and write
 * failures, same-file refusal and the progress mark.
 */
#include "cnf/cnf_creator.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/conference_file.h"
#include "tests/support/temp_dir.h"

namespace {

using kavrik::test::TempDir;

// Every run except --version prints this first, so each error text is checked as kBanner plus the
// message; its leading and trailing line feeds put the progress text on row 3.
const std::string kBanner = "\nKavrik .CNF creator v0.51\xE1\n\n";
// The two heading lines that must come before any conference line, with CR LF ends as the BBS
// sends them.
const std::string kHeader = "Conference Status\r\n-----------------\r\n";

// cnfExists is kept apart from cnf because a destination that was never created and one that was
// created empty both leave cnf as "".
struct ToolRun {
  std::string console;
  std::string cnf;
  bool cnfExists;
};

// The destination is always MYBBS.CNF in the given directory, so a second call on the same
// directory overwrites the first result.
ToolRun runOn(TempDir& dir, const std::string& listing, const std::string& bbsName = "My BBS") {
  dir.write("LIST.TXT", listing);
  std::ostringstream console;
  const int status =
      cnf::runCnfCreator({dir.file("LIST.TXT"), dir.file("MYBBS.CNF"), bbsName}, console);
  // The tool returns 0 on errors as well, so failures are judged only by the console text and the
  // file.
  EXPECT_EQ(status, 0);
  return {console.str(), dir.exists("MYBBS.CNF") ? dir.read("MYBBS.CNF") : "",
          dir.exists("MYBBS.CNF")};
}

// What the console row shows at the end: carriage returns go back to column 1 and later
// characters overwrite earlier ones, as on a terminal.
std::vector<std::string> screenRows(const std::string& console) {
  // Starts with one empty row so text before the first line feed lands in row 0; for example
  // "ab\rX" ends as the single row "Xb".
  std::vector<std::string> rows(1);
  std::size_t column = 0;
  for (char c : console) {
    if (c == '\n') {
      rows.emplace_back();
      column = 0;
    } else if (c == '\r') {
      column = 0;
    } else {
      std::string& row = rows.back();
      // column can reach at most row.size(), because it grows by one per character and only a
      // carriage return moves it back, so either the cell exists or the character is appended.
      if (column < row.size()) {
        row[column] = c;
      } else {
        row.push_back(c);
      }
      ++column;
    }
  }
  return rows;
}

// No arguments, only two, and "--help" in the source slot all show the usage and return 0.
TEST(CnfCreator, WithoutArgumentsShowsTheUsageAndCreatesNothing) {
  TempDir dir;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"LIST.TXT", "OUT.CNF"},
        std::vector<std::string>{"--help", "OUT.CNF", "My BBS"}}) {
    std::ostringstream console;
    EXPECT_EQ(cnf::runCnfCreator(args, console), 0);
    EXPECT_EQ(console.str(),
              kBanner +
                  "    Usage: KAVRIK-CNF <source_file> <destination_file> \"<bbs_name>\"\n\n"
                  "    Source file is output of (M/B)BBS command \"SH A\" (in read-mode;\n"
                  "    english language) and must not include any other lines.\n"
                  "    Destination file is is the .CNF file to be created.\n"
                  "    BBS name is the name of the BBS (!) (used by Kavrik).\n"
                  "    If BBS name has spaces in it, use \"'s.\n"
                  "    Be sure to include correct extension for destination file.\n");
  }
  // The directory stays empty, so none of the three runs created a destination.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CnfCreator, VersionOptionPrintsOneLine) {
  std::ostringstream console;
  EXPECT_EQ(cnf::runCnfCreator({"--version"}, console), 0);
  EXPECT_EQ(console.str(), "Kavrik .CNF creator v0.51\xE1\n");
}

// A name is the text before the colon with trailing spaces dropped, while inner spaces such as
// those in "Sysop   mail" stay; each entry gets a seven-character flag line whose first mark is
// '+' unless the listing says Non-member.
TEST(CnfCreator, WritesNamesAndFlagsAsADosTextFile) {
  TempDir dir;
  const ToolRun run = runOn(dir, kHeader +
                                     "General   : Obligatory, Private allowed\r\n"
                                     "Local chat  : Non-member, Obligatory\r\n"
                                     "Sysop   mail   : (mail) READ ONLY\r\n"
                                     "Shouting : Mail, Alias\r\n"
                                     "Traffic: MAIL\r\n");
  // The flag line of the last entry has no line end after it.
  EXPECT_EQ(run.cnf,
            "My BBS\r\n"
            "General\r\n++--+--\r\n"
            "Local chat\r\n-+-----\r\n"
            "Sysop   mail\r\n+-++---\r\n"
            "Shouting\r\n+----+-\r\n"
            "Traffic\r\n+--+---");
  const auto rows = screenRows(run.console);
  // The banner gives rows 0 to 2, so "Processing..." is row 3, and "Done." lands at column 13
  // after the carriage return back over the progress mark.
  EXPECT_EQ(rows[3].substr(0, 13), "Processing...");
  EXPECT_EQ(rows[3].substr(13, 5), "Done.");
}

TEST(CnfCreator, AcceptsTheHeaderInAnyCaseAndLfLineEnds) {
  TempDir dir;
  // Lower-case heading and LF-only line ends are accepted; "One: " with nothing after the colon
  // still gives the default flags.
  const ToolRun run = runOn(dir, "conference status\n-----------------\nOne: \n");
  EXPECT_EQ(run.cnf, "My BBS\r\nOne\r\n+------");
}

TEST(CnfCreator, HeadingLinesPaddedPast79CharactersAreStillOneLineEach) {
  TempDir dir;
  const ToolRun run = runOn(dir, "Conference Status" + std::string(70, ' ') + "\r\n" +
                                     std::string(90, '-') + "\r\nOne: Alias\r\n");
  EXPECT_EQ(run.cnf, "My BBS\r\nOne\r\n+----+-");
}

TEST(CnfCreator, ALineStartingWithAColonGivesAnEmptyName) {
  TempDir dir;
  const ToolRun run = runOn(dir, kHeader + ": Alias\r\n");
  // The empty name still gets its own empty line between the BBS name and the flags.
  EXPECT_EQ(run.cnf, "My BBS\r\n\r\n+----+-");
}

TEST(CnfCreator, OnlyTheHeaderGivesTheBbsNameAlone) {
  TempDir dir;
  const ToolRun run = runOn(dir, kHeader);
  // With no entries the file is the BBS name alone without a line end, and the run still counts as
  // done.
  EXPECT_EQ(run.cnf, "My BBS");
  EXPECT_NE(run.console.find("Done.\n"), std::string::npos);
}

// A heading with one character missing, an empty listing, a dash line one short, and a listing
// that stops after the first heading line; in each case the destination has been created but stays
// empty.
TEST(CnfCreator, TheHeaderChecksLeaveAnEmptyDestination) {
  struct Case {
    std::string listing;
    std::string message;
  };
  const Case cases[] = {
      {"Conference Stat\r\n-----------------\r\n",
       "Check mismatch: First line of source file should be \"Conference Status\".\n"},
      {"", "Check mismatch: First line of source file should be \"Conference Status\".\n"},
      {"Conference Status\r\n----------------\r\nA: x\r\n",
       "Check mismatch: Second line of source file should be \"-----------------\".\n"},
      {"Conference Status\r\n",
       "Check mismatch: Second line of source file should be "
       "\"-----------------\".\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const ToolRun run = runOn(dir, c.listing);
    EXPECT_EQ(run.console, kBanner + c.message);
    EXPECT_TRUE(run.cnfExists);
    EXPECT_EQ(run.cnf, "");
  }
}

// The BBS name limit is 79 characters: 80 is refused before anything is written, 79 is accepted.
TEST(CnfCreator, ABbsNameOf80CharactersIsRefused) {
  TempDir dir;
  const ToolRun refused = runOn(dir, kHeader + "A: x\r\n", std::string(80, 'n'));
  EXPECT_EQ(refused.console, kBanner + "BBS Name is too long (maximum 79 characters).\n");
  EXPECT_EQ(refused.cnf, "");

  // Same directory, so this run overwrites the empty MYBBS.CNF from the refused run;
  // findConference then reads it back, with "a" matching the entry "A".
  const ToolRun accepted = runOn(dir, kHeader + "A: x\r\n", std::string(79, 'n'));
  EXPECT_EQ(accepted.cnf, std::string(79, 'n') + "\r\nA\r\n+------");
  common::ConferenceEntry entry;
  ASSERT_EQ(common::findConference(dir.file("MYBBS.CNF"), "a", entry), common::FindResult::Found);
  EXPECT_EQ(entry.flags, "+------");
}

// The colon sits at index 79, past the 79 characters searched, so the tool stops with an error;
// "First" stays in the file, "Never" is never reached and "Done." is not printed.
TEST(CnfCreator, AColonAtThe80thCharacterEndsTheRunAndKeepsWhatWasWritten) {
  TempDir dir;
  const std::string late = std::string(79, 'x') + ": Alias\r\n";
  const ToolRun run = runOn(dir, kHeader + "First: Alias\r\n" + late + "Never: x\r\n");
  EXPECT_EQ(run.cnf, "My BBS\r\nFirst\r\n+----+-");
  const std::string error = "Error in source file: Conference name was not terminated by ':'.\n";
  ASSERT_GE(run.console.size(), error.size());
  EXPECT_EQ(run.console.substr(run.console.size() - error.size()), error);
  EXPECT_EQ(run.console.find("Done."), std::string::npos);

  // At the 79th character the colon still counts, and the line is one line.
  const std::string fits = std::string(78, 'y') + ":\r\n";
  // "Next" appearing as its own entry shows that the 79-character line was read as one line and
  // not split.
  const ToolRun ok = runOn(dir, kHeader + fits + "Next: x\r\n");
  EXPECT_EQ(ok.cnf, "My BBS\r\n" + std::string(78, 'y') + "\r\n+------\r\nNext\r\n+------");
}

// A missing source gives no destination at all; a destination in the nonexistent subdirectory NO
// cannot be opened.
TEST(CnfCreator, ReportsFilesItCannotOpen) {
  TempDir dir;
  std::ostringstream noSource;
  cnf::runCnfCreator({dir.file("NONE.TXT"), dir.file("OUT.CNF"), "BBS"}, noSource);
  EXPECT_EQ(noSource.str(), kBanner + "Could not open source file.\n");
  EXPECT_FALSE(dir.exists("OUT.CNF"));

  dir.write("LIST.TXT", kHeader);
  std::ostringstream noDestination;
  cnf::runCnfCreator({dir.file("LIST.TXT"), dir.file("NO/OUT.CNF"), "BBS"}, noDestination);
  EXPECT_EQ(noDestination.str(), kBanner + "Could not open destination file.\n");
}

// The same file is recognised by name, through a symlink and through a "./" path, and the listing
// is left byte for byte as it was each time.
TEST(CnfCreator, OneFileForSourceAndDestinationIsRefusedUntouched) {
  TempDir dir;
  const std::string listing = kHeader + "General: x\r\n";
  dir.write("LIST.TXT", listing);
  std::filesystem::create_symlink(dir.file("LIST.TXT"), dir.file("LINK.TXT"));
  for (const char* destination : {"LIST.TXT", "LINK.TXT", "./LIST.TXT"}) {
    std::ostringstream console;
    cnf::runCnfCreator({dir.file("LIST.TXT"), dir.file(destination), "BBS"}, console);
    EXPECT_EQ(console.str(), kBanner + "Source and destination are the same file.\n")
        << destination;
    EXPECT_EQ(dir.read("LIST.TXT"), listing) << destination;
  }
}

TEST(CnfCreator, AFullDiskIsNotReportedAsDone) {
  // /dev/full can be opened but every write to it fails; where it does not exist the test is
  // skipped.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TempDir dir;
  dir.write("LIST.TXT", kHeader + "General: x\r\n");
  std::ostringstream console;
  cnf::runCnfCreator({dir.file("LIST.TXT"), "/dev/full", "BBS"}, console);
  const std::string error = "Error writing destination file.\n";
  ASSERT_GE(console.str().size(), error.size());
  EXPECT_EQ(console.str().substr(console.str().size() - error.size()), error);
  EXPECT_EQ(console.str().find("Done."), std::string::npos);
}

// Nine conference lines after the header, each with the default flags.
TEST(CnfCreator, TheProgressMarkSwingsBetweenItsEnds) {
  TempDir dir;
  std::string listing = kHeader;
  for (int i = 0; i < 9; ++i) listing += "C" + std::to_string(i) + ": x\r\n";
  const ToolRun run = runOn(dir, listing);
  // Every mark is written at column 14, right after "Processing...".
  std::vector<std::string> marks;
  // Collects the text after each "Processing..." up to the next carriage return, which is the
  // progress mark written for that step.
  std::size_t at = 0;
  const std::string processing = "Processing...";
  while ((at = run.console.find(processing, at)) != std::string::npos) {
    at += processing.size();
    // After the last "Processing..." no carriage return follows, so end is npos and substr takes
    // the rest of the console, which makes the last mark "Done.\n".
    const std::size_t end = run.console.find('\r', at);
    marks.push_back(run.console.substr(at, end - at));
  }
  // Nine lines and the end of the file: ten marks, the last one followed by the move back
  // to column 14 and "Done.".
  ASSERT_EQ(marks.size(), 11u);
  // Some marks are split into two adjacent literals because "\x0F8" would be read as a single hex
  // escape; concatenation makes each one a two-character mark. The sequence runs out and back
  // again, and only the first ten entries are compared.
  const std::vector<std::string> expected = {" ",
                                             "~",
                                             "\x7F",
                                             "\x0F"
                                             "8",
                                             "\x11"
                                             "9",
                                             "\x0F"
                                             "8",
                                             "\x7F",
                                             "~",
                                             " ",
                                             "~"};
  EXPECT_EQ(std::vector<std::string>(marks.begin(), marks.begin() + 10),
            std::vector<std::string>(expected.begin(), expected.begin() + 10));
  EXPECT_EQ(marks.back(), "Done.\n");
  const auto rows = screenRows(run.console);
  // "Done." is five characters wide, enough to cover every one- or two-character mark, so the row
  // ends clean.
  EXPECT_EQ(rows[3], "Processing...Done.");
}

}  // namespace

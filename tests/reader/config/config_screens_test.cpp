// The configuration menu and its screens, driven by scripted keys from the menu in.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "reader/config/config_file.h"
#include "reader/config/config_menu.h"
#include "reader/config/config_screen.h"
#include "reader/kavrik.h"
#include "tests/support/headless_console.h"
#include "tests/support/temp_dir.h"

namespace kavrik {
namespace {

namespace key = platform::key;
using test::HeadlessConsole;
using test::ScriptRanDry;
using test::TempDir;

constexpr int kWhiteOnBlue = 0x1F;
constexpr int kGreyOnBlack = 0x07;
constexpr int kCtrlB = 2;  // handed on by a toggle, it moves like the editor's Down

// Each test starts from the default record with a fresh console and clock; members are built in
// declaration order, so clock exists before console and k are built from it, and the tests expect
// saved files to land in dir.
class ConfigMenuTest : public ::testing::Test {
 protected:
  ConfigMenuTest() : console(clock), k(console, clock) { applyDefaultConfig(k); }

  // What a screen shows in the value column of an absolute row (the frame's inside ends
  // at column 79).
  std::string valueAt(int row) const {
    // Takes zero-based columns 16 to 78 and drops trailing blanks; on an all-blank value
    // find_last_not_of gives npos, npos + 1 wraps to 0 and the result is empty, which the Paths
    // test relies on for the cleared upload directory.
    std::string text = console.screen().rowText(row).substr(16, 63);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  int attributeAt(int column, int row) const {
    return console.screen().cell(column, row).attribute;
  }
  std::string row(int r) const { return console.screen().rowText(r); }

  void down(int times) {
    for (int i = 0; i < times; ++i) console.pressExtended(key::kDown);
  }
  // Runs the menu until the script runs dry, so the test sees the screen of that moment.
  void runUntilDry() { EXPECT_THROW(runConfigMenu(k), ScriptRanDry); }

  TempDir dir;
  platform::FixedClock clock;
  HeadlessConsole console;
  Kavrik k;
};

// Rows of the General screen: the frame's top is row 5, field i is on row 6 + i, values
// start at column 17.
int generalRow(int field) {
  return 6 + field;
}

// The script opens General, leaves it with Escape and quits with 7, so runConfigMenu returns
// normally and the checks read the console as the run left it.
TEST_F(ConfigMenuTest, GeneralScreenShowsTheDefaults) {
  console.type("3");
  console.press(key::kEscape);
  console.type("7");
  runConfigMenu(k);

  EXPECT_EQ(row(5).substr(0, 12), "\xC9 General \xCD\xCD");
  EXPECT_EQ(row(5)[79], '\xBB');
  EXPECT_EQ(row(6).substr(0, 23), "\xBA    Your name: My Name");
  EXPECT_EQ(attributeAt(2, 6), 0x02);
  EXPECT_EQ(attributeAt(17, 6), kGreyOnBlack);
  EXPECT_EQ(valueAt(generalRow(5)), "0");
  EXPECT_EQ(valueAt(generalRow(6)), "23");
  EXPECT_EQ(valueAt(generalRow(7)), "Telix GaLink Telemate");
  // Columns 17 and 23 lie inside Telix (16 to 20) and GaLink (22 to 27), so only the first of the
  // three options is highlighted.
  EXPECT_EQ(attributeAt(17, generalRow(7)), kWhiteOnBlue);  // Telix
  EXPECT_EQ(attributeAt(23, generalRow(7)), kGreyOnBlack);
  EXPECT_EQ(valueAt(generalRow(8)), "Direct BIOS");
  EXPECT_EQ(attributeAt(17, generalRow(8)), kGreyOnBlack);
  // BIOS starts at column 23, after Direct and a blank, so column 24 is inside it and the default
  // video mode is BIOS.
  EXPECT_EQ(attributeAt(24, generalRow(8)), kWhiteOnBlue);  // BIOS
  EXPECT_EQ(valueAt(generalRow(9)), "(Conference) Some Command:");
  EXPECT_EQ(valueAt(generalRow(10)), "Name Extension Date/time Size");
  EXPECT_EQ(attributeAt(17, generalRow(10)), kWhiteOnBlue);
  EXPECT_EQ(valueAt(generalRow(11)), "Ascending Descending");
  EXPECT_EQ(attributeAt(17, generalRow(11)), kWhiteOnBlue);
  EXPECT_EQ(valueAt(generalRow(12)), "NONE");
  EXPECT_EQ(valueAt(generalRow(13)), "NONE");
  EXPECT_EQ(valueAt(generalRow(14)), "0");
  EXPECT_EQ(row(generalRow(15)).substr(0, 17), "\xBA     TAB size: 8");
  EXPECT_EQ(row(22)[0], '\xC8');
}

TEST_F(ConfigMenuTest, MenuAndFieldDescriptionsOnTheStatusLine) {
  // With an empty script the menu is drawn before the first key request throws, leaving the menu
  // box on rows 8 to 15 and the first item's description on row 25.
  runUntilDry();
  EXPECT_NE(row(8).find(" Choose "), std::string::npos);
  EXPECT_NE(row(9).find(" 1. Path config "), std::string::npos);
  EXPECT_NE(row(15).find(" 7. Quit config "), std::string::npos);
  EXPECT_EQ(row(25).substr(0, 24), "Enter path configuration");

  // A second run starts at the menu again; 4 opens the Toggles screen and eight Downs reach its
  // ninth field, whose description the status line then shows.
  console.type("4");
  down(8);
  runUntilDry();
  const std::string description =
      "(OMEN) Should BNAMESxy.BBS and SYSTEMxy.BBS be deleted among other OMEN files";
  EXPECT_EQ(row(25).substr(0, description.size()), description);
}

TEST_F(ConfigMenuTest, PathsAreTrimmedAndUpperCasedButNotTheEditorsOptions) {
  // Trace: c:\term with two trailing backslashes loses them and is upper-cased to C:\TERM; Enter
  // moves on to the upload field, where the lone backslash trims to nothing; the script path loses
  // its trailing slash; the editor text is left by Escape without Enter, and saving with Enter
  // writes KAVRIK.CFG.
  console.type("1");
  console.type("c:\\term\\\\");
  console.press(key::kEnter);
  console.type("\\");  // a lone backslash becomes empty
  console.press(key::kEnter);
  console.type("/home/me/Script/");
  console.press(key::kEnter);
  console.type("emacs -nw");  // the editor's options keep their case
  console.press(key::kEscape);
  console.type("6");
  console.press(key::kEnter);
  runConfigMenu(k);

  EXPECT_EQ(k.config.get(cfg::downloadDir), "C:\\TERM");
  EXPECT_EQ(k.config.get(cfg::uploadDir), "");
  EXPECT_EQ(k.config.get(cfg::scriptDir), "/HOME/ME/SCRIPT");
  EXPECT_EQ(valueAt(6), "C:\\TERM");
  EXPECT_EQ(valueAt(7), "");
  EXPECT_EQ(valueAt(8), "/HOME/ME/SCRIPT");
  // Only the editor's first word is upper-cased; its options keep their case.
  EXPECT_EQ(k.config.get(cfg::editorPath), "EMACS -nw");
  EXPECT_EQ(valueAt(9), "EMACS -nw");
  EXPECT_EQ(dir.read("KAVRIK.CFG").size(), ConfigRecord::kSize);
}

TEST_F(ConfigMenuTest, PackerCommandsAreKeptAsTypedAndEscKeepsWhatWasTyped) {
  // Unlike paths, packer commands are stored exactly as typed, and Escape keeps the text typed
  // into the open field while the ARC command beside it stays untouched.
  const std::string unpackArc = k.config.get(cfg::unpackArc);
  console.type("2");
  down(3);  // the fourth row is ZOO, which the record keeps after ARC
  console.type("zoo x @p");
  console.press(key::kEscape);
  console.type("6");
  console.press(key::kEnter);
  runConfigMenu(k);

  EXPECT_EQ(k.config.get(cfg::unpackZoo), "zoo x @p");
  EXPECT_EQ(k.config.get(cfg::unpackArc), unpackArc);
  EXPECT_EQ(row(9).substr(0, 24), "\xBA   Unpack ZOO: zoo x @p");
  const std::string saved = dir.read("KAVRIK.CFG");
  ASSERT_EQ(saved.size(), ConfigRecord::kSize);
  // The saved record holds the ZOO command NUL-terminated at offset 244.
  EXPECT_EQ(saved.substr(244, 9), std::string("zoo x @p\0", 9));
}

// Changes on the Packers and Toggles screens are dropped by quitting with 7: the record equals the
// copy taken before and no file is created.
TEST_F(ConfigMenuTest, QuitConfigDropsTheWorkingCopyAndWritesNothing) {
  const ConfigRecord before = k.config;
  console.type("2");
  console.type("changed");
  console.press(key::kEscape);
  console.type("4");
  console.type(" ");
  console.press(key::kEscape);
  console.type("7");
  runConfigMenu(k);

  EXPECT_EQ(k.config, before);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(ConfigMenuTest, NumberFieldsTakeTheLeadingNumber) {
  struct Case {
    std::string typed;
    int stored;
    std::string shown;
  };
  // Each pass runs the menu anew on the same Kavrik; Ctrl-X empties the saver timeout first, so
  // the stored value is just the leading number of the typed text, 0 when there is none, and each
  // pass saves before the next begins.
  for (const Case& c : {Case{"abc", 0, "0"}, Case{"-5", -5, "-5"}, Case{"12x", 12, "12"},
                        Case{" +7", 7, "7"}, Case{"", 0, "0"}}) {
    SCOPED_TRACE(c.typed);
    console.type("3");
    down(5);
    console.press(key::kCtrlX);
    console.type(c.typed);
    console.press(key::kEnter);
    console.press(key::kEscape);
    console.type("6");
    console.press(key::kEnter);
    runConfigMenu(k);
    EXPECT_EQ(k.config.get(cfg::saverTimeout), c.stored);
    EXPECT_EQ(valueAt(generalRow(5)), c.shown);
  }
}

TEST_F(ConfigMenuTest, NumberFieldAddsToTheOldValueAndKeepsItsWidth) {
  console.type("3");
  down(6);
  // Without Ctrl-X the typed digits follow the old 23; of 2345 only three characters fit, giving
  // 234.
  console.type("45");  // 23 becomes 234: the field takes three characters
  console.press(key::kEscape);
  console.type("6");
  console.press(key::kEnter);
  runConfigMenu(k);
  EXPECT_EQ(k.config.get(cfg::linesPerScreen), 234);
}

TEST_F(ConfigMenuTest, UpOnTheFirstFieldGoesToTheLastAndDownOnTheLastToTheFirst) {
  console.type("3");
  // Up from the first field wraps to TAB size, where x parses to 0; Enter on the last field wraps
  // to the name, and the first typed Z replaces the old name.
  console.pressExtended(key::kUp);  // to TAB size
  console.press(key::kCtrlX);
  console.type("x");
  console.press(key::kEnter);  // from the last field to the first
  console.type("Z");
  console.press(key::kEscape);
  console.type("6");
  console.press(key::kEnter);
  runConfigMenu(k);

  EXPECT_EQ(k.config.get(cfg::tabSize), 0);
  EXPECT_EQ(k.config.get(cfg::yourName), "Z");
  EXPECT_EQ(valueAt(generalRow(15)), "0");
}

TEST_F(ConfigMenuTest, ChoicesWrapAroundAndIgnoreEnter) {
  k.config.set(cfg::promptType, 4);
  console.type("3");
  down(7);
  // Enter does not move off a choice, so the two Downs below go from the terminal program through
  // Video writes to prompt type. Stored values: three blanks cycle Telix, GaLink, Telemate, Telix
  // and store 1; Right wraps prompt type 4 to 1; two Lefts from Name reach Date/time, stored 2, so
  // sort methods count from 0; Tab sets Descending, stored 0; one step back from NONE gives 6, two
  // give 5.
  console.type("   ");  // Telix, GaLink, Telemate, Telix
  console.press(key::kEnter);
  console.pressExtended(key::kDown);
  console.pressExtended(key::kDown);   // past Video writes
  console.pressExtended(key::kRight);  // prompt type 4 to 1
  console.pressExtended(key::kDown);
  console.pressExtended(key::kLeft);  // Name back to Size
  console.pressExtended(key::kLeft);  // and on to Date/time
  console.pressExtended(key::kDown);
  console.press(key::kTab);  // Ascending to Descending
  console.pressExtended(key::kDown);
  console.pressExtended(key::kLeft);  // NONE back to SF7 -> ISO
  console.pressExtended(key::kDown);
  console.press(key::kShiftTab);  // Ctrl-O steps back like Shift-Tab
  console.press(key::kShiftTab);
  console.press(key::kEscape);
  console.type("6");
  console.press(key::kEnter);
  runConfigMenu(k);

  EXPECT_EQ(k.config.get(cfg::terminalProgram), 1);
  EXPECT_EQ(k.config.get(cfg::promptType), 1);
  EXPECT_EQ(k.config.get(cfg::sortMethod), 2);
  EXPECT_EQ(k.config.get(cfg::sortAscending), 0);
  EXPECT_EQ(k.config.get(cfg::incomingConversion), 6);
  EXPECT_EQ(k.config.get(cfg::outgoingConversion), 5);
  EXPECT_EQ(k.config.get(cfg::videoWrites), 0);
  EXPECT_EQ(valueAt(generalRow(9)), "(Conference) Some Command:");
  EXPECT_EQ(attributeAt(17, generalRow(9)), kGreyOnBlack);   // shown plain once left
  // Date/time begins at column 31, after Name Extension and a blank, and Descending at 26, so
  // columns 32 and 27 fall inside them.
  EXPECT_EQ(attributeAt(32, generalRow(10)), kWhiteOnBlue);  // Date/time
  EXPECT_EQ(attributeAt(27, generalRow(11)), kWhiteOnBlue);  // Descending
  EXPECT_EQ(valueAt(generalRow(12)), "SF7 -> ISO");
  EXPECT_EQ(valueAt(generalRow(13)), "SF7 -> IBM");
}

// A choice that shows only its current option highlights just that text while edited: IBM -> ISO
// covers columns 16 to 25, so column 27 stays plain.
TEST_F(ConfigMenuTest, OneTextChoiceIsHighlightedWhileEdited) {
  console.type("3");
  down(12);
  console.pressExtended(key::kRight);
  runUntilDry();
  EXPECT_EQ(valueAt(generalRow(12)), "IBM -> ISO");
  EXPECT_EQ(attributeAt(17, generalRow(12)), kWhiteOnBlue);
  EXPECT_EQ(attributeAt(27, generalRow(12)), kGreyOnBlack);
  EXPECT_EQ(row(25).substr(0, 42), "Incoming scandinavian character conversion");
}

TEST_F(ConfigMenuTest, ValueNoOptionHasStepsToTheFirstOption) {
  // A stored value outside the options highlights none of them; one blank then lands on the first
  // option, stored as 1.
  k.config.set(cfg::terminalProgram, 9);  // from a file written by another hand
  console.type("3");
  down(7);
  runUntilDry();
  EXPECT_EQ(valueAt(generalRow(7)), "Telix GaLink Telemate");
  EXPECT_EQ(attributeAt(17, generalRow(7)), kGreyOnBlack);

  console.type("3");
  down(7);
  console.type(" ");
  console.press(key::kEscape);
  console.type("6");
  console.press(key::kEnter);
  runConfigMenu(k);
  EXPECT_EQ(k.config.get(cfg::terminalProgram), 1);
}

TEST_F(ConfigMenuTest, VideoWritesSwitchAtOnceAndStayWhenTheChangesAreDropped) {
  // The video mode in k.videoDirect follows the choice at once, before any save; the first run
  // ends when the script runs dry, so its working copy never reaches k.config.
  k.config.set(cfg::videoWrites, 1);
  k.videoDirect = true;
  console.type("3");
  down(8);
  console.type(" ");  // Direct to BIOS; the field stays
  console.press(key::kEnter);
  runUntilDry();
  EXPECT_FALSE(k.videoDirect);
  EXPECT_EQ(attributeAt(24, generalRow(8)), kWhiteOnBlue);
  EXPECT_EQ(row(25).substr(0, 30), "Video screen write mode (BIOS ");

  console.type("7");  // a fresh run of the menu: quitting drops the change
  runConfigMenu(k);
  EXPECT_FALSE(k.videoDirect);
  EXPECT_EQ(k.config.get(cfg::videoWrites), 1);
}

TEST_F(ConfigMenuTest, TogglesTakeOneKeyPerTurn) {
  // Toggles store 0 for OFF and 1 for ON when changed; the moves go from Draw left to Colors, then
  // to the third field, then five Downs to the eighth field, Intro compatibility.
  k.config.set(cfg::introCompat, 7);  // any value but 0 is ON
  console.type("4");
  console.type(" ");                   // Draw left OFF to ON
  console.press(key::kEnter);          // stays on the field
  console.type(" ");                   // and back to OFF
  console.type("P");                   // a typed "P" moves down like the Down key
  console.pressExtended(key::kRight);  // Colors ON to OFF
  console.press(kCtrlB);               // a control code 2 moves down too
  down(5);
  console.type(" ");  // Intro compatibility 7 to OFF
  console.type(" ");  // and to ON, stored as 1
  console.press(key::kEscape);
  console.type("6");
  console.press(key::kEnter);
  runConfigMenu(k);

  EXPECT_EQ(k.config.get(cfg::drawLeft), 0);
  EXPECT_EQ(k.config.get(cfg::useColors), 0);
  EXPECT_EQ(k.config.get(cfg::clearBeforePage), 0);
  EXPECT_EQ(k.config.get(cfg::introCompat), 1);
  EXPECT_NE(row(5).find(" Toggles "), std::string::npos);
  EXPECT_EQ(row(7).substr(0, 22), "\xBA       Colors: ON OFF");
  // On row 7 ON covers columns 16 to 17 and OFF 19 to 21, so only OFF is highlighted.
  EXPECT_EQ(attributeAt(20, 7), kWhiteOnBlue);  // OFF
  EXPECT_EQ(attributeAt(17, 7), kGreyOnBlack);
  // Rows 8 and 9 read alike through column 15, so two toggles share one label.
  EXPECT_EQ(row(8).substr(0, 16), row(9).substr(0, 16));  // the shared "Screen clrs" label
}

TEST_F(ConfigMenuTest, SaveUnderALowerCaseNameWritesTheUpperCaseFile) {
  // The typed name replaces the offered KAVRIK; the file name is upper-cased while the status line
  // keeps the name as typed.
  console.type("6");
  console.type("mybbs");
  console.press(key::kEnter);
  runConfigMenu(k);

  EXPECT_TRUE(dir.exists("MYBBS.CFG"));
  EXPECT_FALSE(dir.exists("mybbs.cfg"));
  const std::string saved = dir.read("MYBBS.CFG");
  ASSERT_EQ(saved.size(), ConfigRecord::kSize);
  EXPECT_EQ(saved, std::string(k.config.bytes().begin(), k.config.bytes().end()));
  EXPECT_EQ(saved.substr(1185, 2), std::string("\x17\x00", 2));
  EXPECT_EQ(row(25).substr(0, 36), "Saving configuration to mybbs.cfg...");
}

TEST_F(ConfigMenuTest, AnEmptyNameIsNotRefused) {
  // Ctrl-X empties the offered name and Enter still saves, to a file named by the extension alone.
  console.type("6");
  console.press(key::kCtrlX);
  console.press(key::kEnter);
  runConfigMenu(k);
  EXPECT_EQ(dir.read(".CFG").size(), ConfigRecord::kSize);
}

TEST_F(ConfigMenuTest, NameDialogueOffersKavrikAndThenTheNameLastLoaded) {
  // Until a load succeeds the dialogue offers KAVRIK; loading MYBBS makes it the offered name, so
  // Enter later saves to MYBBS.CFG and KAVRIK.CFG is never written.
  console.type("6");
  runUntilDry();
  EXPECT_NE(row(11).find(" Enter filename "), std::string::npos);
  EXPECT_EQ(row(12).substr(29, 21), "\xBA     KAVRIK        \xBA");
  EXPECT_EQ(attributeAt(36, 12), 0x79);  // light blue on light grey
  EXPECT_EQ(row(25).substr(0, 39), "Enter the filename without an extension");

  ConfigRecord other = k.config;
  other.set(cfg::yourName, "Other");
  // Written directly, without the menu, so the menu has a file to load.
  ASSERT_TRUE(saveConfigAs(other, "MYBBS"));
  console.type("5");
  console.type("mybbs");
  console.press(key::kEnter);
  console.type("6");
  runUntilDry();
  EXPECT_EQ(k.lastConfigName, "MYBBS");
  EXPECT_EQ(row(12).substr(35, 5), "MYBBS");

  console.type("5");
  console.type("mybbs");
  console.press(key::kEnter);
  console.type("6");
  console.press(key::kEnter);
  runConfigMenu(k);
  EXPECT_EQ(k.config.get(cfg::yourName), "Other");
  EXPECT_FALSE(dir.exists("KAVRIK.CFG"));
}

TEST_F(ConfigMenuTest, LoadOfAShortFileReplacesOnlyItsStart) {
  // A file shorter than the record overwrites only the first 100 bytes of the working copy; saving
  // under the offered SHORT name then writes a full-size record.
  dir.write("SHORT.CFG", std::string(100, 'x'));
  const ConfigRecord before = k.config;
  console.type("5");
  console.type("short");
  console.press(key::kEnter);
  console.type("6");
  console.press(key::kEnter);  // offered: SHORT
  runConfigMenu(k);

  const auto& bytes = k.config.bytes();
  for (std::size_t i = 0; i < 100; ++i) ASSERT_EQ(bytes[i], 'x') << i;
  for (std::size_t i = 100; i < ConfigRecord::kSize; ++i) ASSERT_EQ(bytes[i], before.bytes()[i]);
  EXPECT_EQ(dir.read("SHORT.CFG").size(), ConfigRecord::kSize);
}

TEST_F(ConfigMenuTest, InvalidNamesReadAndWriteNothing) {
  std::filesystem::create_directory(dir.path() / "A");
  // Without the name check this load would find a file.
  dir.write("MY.CFG.CFG", std::string(ConfigRecord::kSize, 'x'));
  const ConfigRecord before = k.config;
  // The load of my.cfg must not find MY.CFG.CFG, and none of the six save names, holding a dot, a
  // wildcard, either slash or a drive colon, may create a file, in A included; the directory then
  // still holds only A and MY.CFG.CFG.
  console.type("5");
  console.type("my.cfg");
  console.press(key::kEnter);
  for (const char* name : {"MY.CFG", "A?", "A*", "A\\B", "A/B", "C:B"}) {
    console.type("6");
    console.type(name);
    console.press(key::kEnter);
  }
  console.type("7");
  runConfigMenu(k);

  EXPECT_EQ(k.config, before);
  EXPECT_EQ(k.lastConfigName, "KAVRIK");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "A"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST_F(ConfigMenuTest, FailedOpensKeepTheMenuAndTheWorkingCopy) {
  // BUSY.CFG is a directory, so saving to it fails; the failed load of NOPE keeps the working copy
  // and the last name, the failed save returns to the menu, and only the save as KEEP ends the
  // run, which keysLeft of 0 confirms.
  std::filesystem::create_directory(dir.path() / "BUSY.CFG");  // cannot be opened for writing
  console.type("3");
  console.type("Changed");
  console.press(key::kEscape);
  console.type("5");
  console.type("nope");
  console.press(key::kEnter);
  console.type("6");
  console.type("busy");
  console.press(key::kEnter);
  console.type("6");
  console.type("keep");
  console.press(key::kEnter);
  runConfigMenu(k);

  EXPECT_EQ(console.keysLeft(), 0u);  // the failed save did not leave the menu
  EXPECT_EQ(k.lastConfigName, "KAVRIK");
  EXPECT_EQ(k.config.get(cfg::yourName), "Changed");
  EXPECT_EQ(dir.read("KEEP.CFG").size(), ConfigRecord::kSize);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "BUSY.CFG"));
}

TEST_F(ConfigMenuTest, EscapeInTheNameDialogueChangesNothing) {
  const ConfigRecord before = k.config;
  // Escape closes both name dialogues without loading or saving; 7 then drops the General change
  // as well.
  console.type("3");
  console.type("Changed");
  console.press(key::kEscape);
  console.type("5");
  console.press(key::kEscape);
  console.type("6");
  console.press(key::kEscape);
  console.type("7");
  runConfigMenu(k);
  EXPECT_EQ(k.config, before);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_EQ(console.keysLeft(), 0u);
}

TEST(ConfigScreenHelpers, LeadingNumberAndPathForm) {
  // parseLeadingNumber skips leading blanks and gives 0 for a sign alone; the path helpers trim
  // trailing separators of either kind, keep inner ones and upper-case, while the editor form
  // upper-cases only its first word.
  EXPECT_EQ(parseLeadingNumber("  42"), 42);
  EXPECT_EQ(parseLeadingNumber("-"), 0);
  EXPECT_EQ(normalisePath("c:\\"), "C:");
  EXPECT_EQ(normalisePath("\\\\"), "");
  EXPECT_EQ(normalisePath("a\\b/"), "A\\B");
  EXPECT_EQ(normaliseEditorPath("/usr/bin/nano -w\\"), "/USR/BIN/NANO -w");
  EXPECT_EQ(normaliseEditorPath("vi\\"), "VI");
}

}  // namespace
}  // namespace kavrik

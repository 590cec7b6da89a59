/*
 * Drives pickFile with scripted keys against a temporary directory of files that have set sizes
 * and modification times. Each test then checks what pickFile returned, the name it wrote back,
 * and the text and attributes left on the screen. PickerBench creates the files, sets the sort
 * settings and reads the list window back, so every test queues all its keys on h.console before
 * calling pick(). The first line of keys answers the name box with a name, a mask or nothing; list
 * keys follow. The SortKey and FilePickerOrder tests check the keys the list is sorted by, and
 * Paging checks how an 18-row window moves over 20 entries.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dos_path.h"
#include "reader/ui/file_picker.h"
#include "tests/reader/reader_fixture.h"
#include "tests/support/temp_dir.h"

namespace kavrik::test {
namespace {

namespace key = platform::key;

// One file to create: its name, its byte size, and the day, hour and minute of its March 1994
// modification time. The defaults show in the list as "2-03-1994   9:05".
struct FileSpec {
  std::string name;
  std::uint64_t size = 1;
  int day = 2, hour = 9, minute = 5;  // March 1994, local time
};

// A directory to pick from and a reader to pick with.
struct PickerBench {
  // Every bench sets the saverTimeout setting to 0 before any key is scripted, including the
  // benches built inside a loop.
  PickerBench() { h.k.config.set(cfg::saverTimeout, 0); }

  void makeOne(const FileSpec& spec) {
    // The file starts empty so that truncate can extend it to spec.size without writing any bytes.
    dir.write(spec.name, "");
    // Sparse: a file of gigabytes takes no room.
    ASSERT_EQ(truncate(dir.file(spec.name).c_str(), static_cast<off_t>(spec.size)), 0);
    // tm counts years from 1900 and months from 0, so 94 and 2 give March 1994. A tm_isdst of -1
    // lets mktime decide on daylight saving, which keeps the local hour as given. The 30 seconds
    // are never shown in the list.
    std::tm local{};
    local.tm_year = 94;
    local.tm_mon = 2;
    local.tm_mday = spec.day;
    local.tm_hour = spec.hour;
    local.tm_min = spec.minute;
    local.tm_sec = 30;
    local.tm_isdst = -1;
    const timespec when{std::mktime(&local), 0};
    // utimensat takes the access time first and then the modification time; both are set to the
    // same instant.
    const timespec times[2] = {when, when};
    ASSERT_EQ(utimensat(AT_FDCWD, dir.file(spec.name).c_str(), times, 0), 0);
  }
  void make(const std::vector<FileSpec>& specs) {
    for (const FileSpec& spec : specs) makeOne(spec);
  }
  // Method numbers as the SortKey test shows them: 0 sorts by name, 1 by extension, 2 by date and
  // 3 by size. The direction is stored next to the method in the reader's config.
  void sortBy(int method, bool ascending) {
    h.k.config.set(cfg::sortMethod, static_cast<std::uint8_t>(method));
    h.k.config.set(cfg::sortAscending, ascending ? 1 : 0);
  }

  // The name member is passed as the out-parameter. It stays "untouched" unless pickFile chooses a
  // file, which is how tests tell a give-up from a choice.
  PickResult pick(std::string_view mask1 = "*.*", std::string_view mask2 = "",
                  std::string_view mask3 = "") {
    return pickFile(h.k, name, dir.path().string(), mask1, mask2, mask3);
  }

  // The name column of list row r (1..18).
  std::string listed(int r) const {
    // List row r is screen row 5 + r, so list row 1 is screen row 6. substr counts from 0, so the
    // name column is screen columns 21 to 35. Trailing blanks are trimmed.
    std::string text = h.row(5 + r).substr(20, 15);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  std::vector<std::string> listedNames() const {
    std::vector<std::string> names;
    // Stops at the first blank row, so the vector holds only the entries shown, at most 18.
    for (int r = 1; r <= 18 && !listed(r).empty(); ++r) names.push_back(listed(r));
    return names;
  }

  TempDir dir;
  ReaderHarness h;
  std::string name = "untouched";
};

class FilePicker : public ::testing::Test, public PickerBench {};

// A typed name that exists returns at once without drawing the list, so row 5 never gets the
// window's "Files" title.
TEST_F(FilePicker, TypedNameOfAnExistingFileReturnsAtOnce) {
  make({{"B.ZIP"}});
  h.console.type("b.zip\r");
  EXPECT_EQ(pick(), PickResult::Chosen);
  EXPECT_EQ(name, "b.zip");  // as typed: lookups find it without regard to case
  EXPECT_EQ(h.row(5).find("Files"), std::string::npos);
}

TEST_F(FilePicker, TypedNameThatDoesNotExist) {
  h.console.type("nofile.zip\r");
  // This extra key answers the key wait of "Press any key to continue...".
  h.console.type("x");
  // The expected message holds the full joined path in ASCII upper case, cut to its first 40
  // characters. The box spans rows 7 and 8, so both rows are searched together.
  const std::string path = platform::joinPath(dir.path().string(), "nofile.zip");
  std::string upper;
  for (char c : path) upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
  EXPECT_EQ(pick(), PickResult::GaveUp);
  EXPECT_EQ(name, "untouched");
  const std::string box = h.row(7) + h.row(8);
  EXPECT_NE(box.find("File not found (" + upper.substr(0, 40)), std::string::npos) << box;
  EXPECT_EQ(h.row(25).substr(0, 28), "Press any key to continue...");
}

TEST_F(FilePicker, EscapeInTheNameBoxGivesUp) {
  h.console.press(key::kEscape);
  EXPECT_EQ(pick(), PickResult::GaveUp);
  EXPECT_EQ(name, "untouched");
}

TEST_F(FilePicker, NothingToListGivesUp) {
  // An empty name opens the list with the default mask. The directory is empty, so the notice
  // shows and the queued "x" dismisses it.
  h.console.type("\r");
  h.console.type("x");
  EXPECT_EQ(pick(), PickResult::GaveUp);
  EXPECT_NE(h.row(7).find(" No files found "), std::string::npos);
  EXPECT_EQ(h.k.screen().cursorShape(), platform::CursorShape::Normal);
  // The status row shows the directory after the prompt, cut at 79 characters, so a long temp path
  // is compared only that far.
  const std::string status = "Press any key to continue...  (looked in " + dir.path().string();
  EXPECT_EQ(h.row(25).substr(0, status.size()), status.substr(0, 79)) << h.row(25);
}

TEST_F(FilePicker, RowShowsNameSizeDateAndTime) {
  // The second name is longer than the name column. The row shows its first 14 characters and puts
  // a marker byte in the fifteenth cell.
  make({{"A.ZIP", 1234, 2, 9, 5}, {"averyveryverylongname.txt", 7, 28, 17, 45}});
  h.console.type("\r");
  h.console.press(key::kEscape);
  EXPECT_EQ(pick(), PickResult::GaveUp);
  EXPECT_EQ(h.row(5).substr(18, 46), "\xC9 Files " + std::string(37, '\xCD') + "\xBB");
  EXPECT_EQ(h.row(6).substr(19, 44), " A.ZIP              1234   2-03-1994   9:05 ");
  EXPECT_EQ(h.row(7).substr(19, 44), " averyveryveryl\xAF       7  28-03-1994  17:45 ");
  // Columns 21 to 62 are the inside of the frame. Row 6 holds the selected first entry and row 7
  // the entry after it, each with its own attribute.
  for (int column = 21; column <= 62; ++column) {
    EXPECT_EQ(h.attributeAt(column, 6), 0x71) << column;  // the selection
    EXPECT_EQ(h.attributeAt(column, 7), 0x17) << column;
  }
  const std::string status = "Move with arrows and Pg up/dn. Press 'm' to select a new filemask";
  EXPECT_EQ(h.row(25).substr(0, status.size()), status);
}

// Sizes past eight digits would run into the window's last column, wrap onto the next
// entry and, on the last row, scroll the list.
TEST_F(FilePicker, LargeFilesKeepTheirRowsInPlace) {
  // Traced against the expected rows: 99,999,999 bytes fits in eight digits and stays in bytes.
  // 100,000,000 / 1024 gives 97656K, and 5 GiB / 1024 gives 5242880K. 20 GiB shows as 20480M, that
  // is 20 × 1024. E.ZIP sits on the next row, which proves no row was pushed down.
  make({{"A.ISO", 99'999'999},
        {"B.ISO", 100'000'000},
        {"C.ISO", 5ull << 30},
        {"D.ISO", 20ull << 30},
        {"E.ZIP", 1}});
  h.console.type("\r");
  h.console.press(key::kEscape);
  pick();
  EXPECT_EQ(h.row(6).substr(19, 44), " A.ISO          99999999   2-03-1994   9:05 ");
  EXPECT_EQ(h.row(7).substr(19, 44), " B.ISO            97656K   2-03-1994   9:05 ");
  EXPECT_EQ(h.row(8).substr(19, 44), " C.ISO          5242880K   2-03-1994   9:05 ");
  EXPECT_EQ(h.row(9).substr(19, 44), " D.ISO            20480M   2-03-1994   9:05 ");
  EXPECT_EQ(h.row(10).substr(19, 44), " E.ZIP                 1   2-03-1994   9:05 ");
}

// Control bytes in a host file name are glyphs: they neither move the cursor nor break
// the row.
TEST_F(FilePicker, ControlBytesInANameShowAsGlyphs) {
  // The first name holds a line feed, a carriage return and a backspace. The row must show each as
  // one cell, and choosing the entry must return the name byte for byte.
  make({{"A\nB\rC\bD.ZIP"}, {"E.ZIP"}});
  h.console.type("\r");
  h.console.press(key::kEnter);
  EXPECT_EQ(pick(), PickResult::Chosen);
  EXPECT_EQ(name, "A\nB\rC\bD.ZIP");
  EXPECT_EQ(h.row(6).substr(19, 44), " A\nB\rC\bD.ZIP           1   2-03-1994   9:05 ");
  EXPECT_EQ(h.row(7).substr(19, 44), " E.ZIP                 1   2-03-1994   9:05 ");
}

TEST_F(FilePicker, SelectionStaysVisibleWithoutColours) {
  // With colours off, the selected row and a normal row still get different attributes: 0x7F
  // against 0x07.
  h.k.config.set(cfg::useColors, 0);
  make({{"A.ZIP"}, {"B.ZIP"}});
  h.console.type("\r");
  h.console.press(key::kEscape);
  pick();
  EXPECT_EQ(h.attributeAt(21, 6), 0x7F);
  EXPECT_EQ(h.attributeAt(21, 7), 0x07);
}

// Key texts by method: 0 gives the name and 1 gives the extension with its dot, then the dot and
// base name. 2 gives a yyyymmddhhmm stamp followed by the name right-aligned in 13 cells, and 3
// sets bySize instead of a text. FOO.TXT has 7 characters, so 6 blanks pad it to 13; a name longer
// than 13 follows the stamp unpadded.
TEST(SortKey, Texts) {
  platform::FileInfo file;
  file.name = "FOO.TXT";
  file.year = 1994, file.month = 3, file.day = 2, file.hour = 9, file.minute = 5;
  EXPECT_EQ(sortKey(file, 0).text, "FOO.TXT");
  EXPECT_EQ(sortKey(file, 1).text, ".TXT.FOO");
  EXPECT_EQ(sortKey(file, 2).text, "199403020905      FOO.TXT");
  EXPECT_TRUE(sortKey(file, 3).bySize);
  file.name = "FOO";
  EXPECT_EQ(sortKey(file, 1).text, ".FOO");
  file.name = "a-name-longer-than-13";
  EXPECT_EQ(sortKey(file, 2).text, "199403020905a-name-longer-than-13");
}

// One ordering scenario: the sort method and direction, the files to create, and the names
// expected down the list.
struct OrderCase {
  int method;
  bool ascending;
  std::vector<FileSpec> files;
  std::vector<std::string> expected;
};

TEST(FilePickerOrder, BySortMethodAndOrder) {
  const std::vector<FileSpec> zipsAndArj = {{"A.ZIP"}, {"B.ARJ"}, {"C.ZIP"}};
  // Worked keys: by extension, ".ARJ.B" sorts before ".ZIP.A" and ".ZIP.C", and "B" keys as ".B",
  // which is ahead of ".ZIP.A". By name the order ignores case, so b.zip falls between A.ZIP and
  // C.ZIP. By date, AA.ZIP gets one padding blank fewer than B.ZIP, so B.ZIP comes first within
  // the same minute.
  const OrderCase cases[] = {
      {0, true, {{"b.zip"}, {"A.ZIP"}, {"C.ZIP"}}, {"A.ZIP", "b.zip", "C.ZIP"}},
      {0, false, {{"b.zip"}, {"A.ZIP"}, {"C.ZIP"}}, {"C.ZIP", "b.zip", "A.ZIP"}},
      {1, true, zipsAndArj, {"B.ARJ", "A.ZIP", "C.ZIP"}},
      {1, false, zipsAndArj, {"C.ZIP", "A.ZIP", "B.ARJ"}},
      {1, true, {{"B"}, {"A.ZIP"}}, {"B", "A.ZIP"}},
      // Within one minute the name decides, right-aligned: the shorter name first.
      {2, true, {{"AA.ZIP"}, {"B.ZIP"}, {"OLD.ZIP", 1, 1}}, {"OLD.ZIP", "B.ZIP", "AA.ZIP"}},
      {2, false, {{"AA.ZIP"}, {"B.ZIP"}, {"OLD.ZIP", 1, 1}}, {"AA.ZIP", "B.ZIP", "OLD.ZIP"}},
      {2,
       true,
       {{"A.ZIP", 1, 2, 9, 6}, {"B.ZIP", 1, 2, 10, 0}, {"C.ZIP", 1, 2, 9, 5}},
       {"C.ZIP", "A.ZIP", "B.ZIP"}},
      {3, true, {{"A.ZIP", 300}, {"B.ZIP", 20}, {"C.ZIP", 1000}}, {"B.ZIP", "A.ZIP", "C.ZIP"}},
      {3, false, {{"A.ZIP", 300}, {"B.ZIP", 20}, {"C.ZIP", 1000}}, {"C.ZIP", "A.ZIP", "B.ZIP"}},
      // Sizes past 4 GiB compare whole, not by their low 32 bits.
      {3, true, {{"A.ISO", 5ull << 30}, {"B.ISO", 2ull << 30}}, {"B.ISO", "A.ISO"}},
      // Equal keys: each file found goes in front of its equals, found in name order.
      {3, true, {{"A.ZIP", 5}, {"B.ZIP", 5}, {"C.ZIP", 1}}, {"C.ZIP", "B.ZIP", "A.ZIP"}},
      {3, false, {{"A.ZIP", 5}, {"B.ZIP", 5}, {"C.ZIP", 1}}, {"B.ZIP", "A.ZIP", "C.ZIP"}},
  };
  // Each case gets its own bench, so its files land in a fresh directory and its config starts
  // anew. "\r" opens the list with the default mask, and Esc leaves it so the rows can be read.
  for (const OrderCase& c : cases) {
    PickerBench p;
    p.make(c.files);
    p.sortBy(c.method, c.ascending);
    p.h.console.type("\r");
    p.h.console.press(key::kEscape);
    p.pick();
    EXPECT_EQ(p.listedNames(), c.expected) << "method " << c.method << " ascending " << c.ascending;
  }
}

TEST_F(FilePicker, TypedMaskReplacesTheFirstMask) {
  make({{"A.ZIP"}, {"B.ARJ"}, {"C.ZIP"}, {"D.TXT"}});
  // The typed mask replaces "*.*", so only the two ZIP files show. In the second pick "*.ARJ" is
  // still the second mask and adds B.ARJ.
  h.console.type("*.zip\r");
  h.console.press(key::kEscape);
  pick("*.*");
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"A.ZIP", "C.ZIP"}));

  h.console.type("*.zip\r");
  h.console.press(key::kEscape);
  pick("*.*", "*.ARJ");
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"A.ZIP", "B.ARJ", "C.ZIP"}));
}

TEST_F(FilePicker, AFileMatchingTwoMasksIsListedOnce) {
  // A.QWP matches both "*.*" and "*.QWP", and B, which has no extension, matches both "*.*" and
  // "*.". Each still shows once.
  make({{"A.QWP"}, {"B"}});
  h.console.type("\r");
  h.console.press(key::kEscape);
  pick("*.*", "*.QWP", "*.");
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"A.QWP", "B"}));
}

class Paging : public FilePicker {
 protected:
  // Twenty files F01 to F20 have two-digit numbers, so name order is number order. The window
  // holds 18, so two entries lie below the first page. The "\r" opens the list for every test.
  Paging() {
    for (int i = 1; i <= 20; ++i)
      make({{"F" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".ZIP"}});
    h.console.type("\r");
  }
  void press(int scanCode, int times = 1) {
    for (int i = 0; i < times; ++i) h.console.pressExtended(scanCode);
  }
  // Enter takes the current selection, so the returned name shows where the keys left it.
  std::string chosen() {
    h.console.press(key::kEnter);
    EXPECT_EQ(pick(), PickResult::Chosen);
    return name;
  }
  // The list rows that show the selection's colours.
  std::vector<int> selectedRows() const {
    // Finds the selection by its attribute in column 21, the first cell inside the frame.
    std::vector<int> rows;
    for (int r = 1; r <= 18; ++r) {
      if (h.attributeAt(21, 5 + r) == 0x71) rows.push_back(r);
    }
    return rows;
  }
};

TEST_F(Paging, FirstPageShowsEighteen) {
  // Up on the first entry stays there instead of jumping to F20.
  press(key::kUp);  // no wrap-around
  EXPECT_EQ(chosen(), "F01.ZIP");
  EXPECT_EQ(listed(1), "F01.ZIP");
  EXPECT_EQ(listed(18), "F18.ZIP");
}

TEST_F(Paging, DownOnTheLastRowScrollsOneEntry) {
  // Seventeen Downs reach list row 18 (F18). The eighteenth scrolls the list by one entry, so F02
  // is on top and F19 is selected on the bottom row.
  press(key::kDown, 18);
  EXPECT_EQ(chosen(), "F19.ZIP");
  EXPECT_EQ(listed(1), "F02.ZIP");
  EXPECT_EQ(listed(18), "F19.ZIP");
  EXPECT_EQ(selectedRows(), std::vector<int>{18});
}

TEST_F(Paging, UpOnTheFirstRowScrollsBack) {
  press(key::kDown, 18);
  press(key::kUp, 18);
  EXPECT_EQ(chosen(), "F01.ZIP");
  EXPECT_EQ(listed(1), "F01.ZIP");
  EXPECT_EQ(listed(2), "F02.ZIP");
  EXPECT_EQ(listed(18), "F18.ZIP");
  EXPECT_EQ(selectedRows(), std::vector<int>{1});
}

TEST_F(Paging, DownStopsAtTheLastEntry) {
  press(key::kDown, 25);
  EXPECT_EQ(chosen(), "F20.ZIP");
  EXPECT_EQ(listed(1), "F03.ZIP");
}

TEST_F(Paging, PageDownKeepsTheRow) {
  // PageDown moves 18 entries and keeps the selection on row 1: F01 becomes F19, and only F19 and
  // F20 remain to show.
  press(key::kPageDown);
  EXPECT_EQ(chosen(), "F19.ZIP");
  EXPECT_EQ(listed(1), "F19.ZIP");
  EXPECT_EQ(listed(2), "F20.ZIP");
  EXPECT_EQ(listed(3), "");
  EXPECT_EQ(selectedRows(), std::vector<int>{1});
}

TEST_F(Paging, PageDownPastTheLastEntrySelectsIt) {
  // Four Downs select F05. Eighteen more would reach F23, past the end, so F20 is taken instead,
  // on row 2 below F19.
  press(key::kDown, 4);
  press(key::kPageDown);
  EXPECT_EQ(chosen(), "F20.ZIP");
  EXPECT_EQ(selectedRows(), std::vector<int>{2});
}

TEST_F(Paging, PageDownOnTheLastPageSelectsTheLastEntry) {
  press(key::kPageDown);
  press(key::kPageDown);
  EXPECT_EQ(chosen(), "F20.ZIP");
}

TEST_F(Paging, PageUpKeepsTheRowOrGoesToTheFirst) {
  // PageDown puts F19 on row 1, Down selects F20 on row 2, and PageUp moves 18 back to F02 on that
  // same row.
  press(key::kPageDown);
  press(key::kDown);
  press(key::kPageUp);
  EXPECT_EQ(chosen(), "F02.ZIP");

  // This answers the name box of the next pick, whose list starts again at the top.
  h.console.type("\r");
  press(key::kDown, 18);  // the top is entry 2 now
  press(key::kPageUp);    // 18 back would pass the first entry
  EXPECT_EQ(chosen(), "F01.ZIP");
  EXPECT_EQ(listed(1), "F01.ZIP");

  h.console.type("\r");
  press(key::kDown, 5);
  press(key::kPageUp);  // on the first page
  EXPECT_EQ(chosen(), "F01.ZIP");
}

TEST_F(FilePicker, NewMask) {
  // "m" opens a new mask field. "*.arj" replaces the masks given to pick, so only B.ARJ is listed
  // and Enter chooses it.
  make({{"A.ZIP"}, {"B.ARJ"}, {"C.ZIP"}});
  h.console.type("\r");
  h.console.type("m*.arj\r");
  h.console.press(key::kEnter);
  EXPECT_EQ(pick("*.ZIP", "*.TXT"), PickResult::Chosen);
  EXPECT_EQ(name, "B.ARJ");
  EXPECT_EQ(listedNames(), std::vector<std::string>{"B.ARJ"});

  // Esc or an empty mask lists the same files again; masks 2 and 3 are gone by then.
  make({{"D.TXT"}});
  h.console.type("\r");
  // Upper-case M opens the mask field too. Esc there, and then an empty mask, both bring back the
  // list for "*.ZIP". D.TXT stays out even though "*.TXT" was the second mask.
  h.console.type("M");
  h.console.press(key::kEscape);
  h.console.type("m\r");
  h.console.press(key::kEscape);
  EXPECT_EQ(pick("*.ZIP", "*.TXT"), PickResult::GaveUp);
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"A.ZIP", "C.ZIP"}));
}

TEST_F(FilePicker, NewMaskMatchingNothingKeepsTheOldOne) {
  make({{"A.ZIP"}, {"B.ARJ"}});
  h.console.type("\r");
  h.console.type("m*.xyz\r");
  // The script ends at the key wait of the notice, so the screen shows it.
  EXPECT_THROW(pick("*.ZIP"), ScriptRanDry);
  // The notice takes the status row, padded with blanks to 80 columns, with attribute 0x0F in
  // column 1.
  EXPECT_EQ(h.row(25),
            "No files found (*.xyz). Press any key to continue.." + std::string(29, ' '));
  EXPECT_EQ(h.attributeAt(1, 25), 0x0F);

  h.console.type("\r");
  h.console.type("m*.xyz\r");
  // This time "x" dismisses the notice and Esc leaves the list. The list still shows A.ZIP under
  // the old mask, and the status row is back to the movement help.
  h.console.type("x");
  h.console.press(key::kEscape);
  EXPECT_EQ(pick("*.ZIP"), PickResult::GaveUp);
  EXPECT_EQ(listedNames(), std::vector<std::string>{"A.ZIP"});
  EXPECT_EQ(h.row(25).substr(0, 4), "Move");
}

TEST_F(FilePicker, AtMost999Files) {
  // F0000 to F0999 make 1000 files, one more than the list holds. In name order F0999 is the one
  // left out, so the last entry is F0998.
  for (int i = 0; i < 1000; ++i) {
    char fileName[16];
    std::snprintf(fileName, sizeof fileName, "F%04d", i);
    dir.write(fileName, "");
  }
  h.console.type("\r");
  h.console.pressExtended(key::kEnd);  // not a list key
  // 60 pages of 18 entries come to 1080, more than 999, so the selection ends on the last entry.
  for (int i = 0; i < 60; ++i) h.console.pressExtended(key::kPageDown);
  h.console.press(key::kEnter);
  EXPECT_EQ(pick(), PickResult::Chosen);
  EXPECT_EQ(name, "F0998");
  EXPECT_GE(h.clock.milliseconds(), 1500);  // the notice stood for its time
}

}  // namespace
}  // namespace kavrik::test

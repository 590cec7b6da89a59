/*
 * Runs lineEdit and askYesNo on a headless console fed by a small key-script language. Each test
 * then checks the returned result, the text written back, the state kept in h.k.lineEditor, and
 * the cells and attributes drawn. script() turns a string such as "ab{Home}{Enter}" into queued
 * keys, so all input is queued before the editor runs and consumes it. Insert mode and history
 * live in h.k.lineEditor and carry over from one call to the next on the same harness.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "reader/ui/line_editor.h"
#include "tests/reader/reader_fixture.h"

namespace kavrik::test {
namespace {

namespace key = platform::key;

// Queues a script such as "ab{Home}{Del}{Enter}": plain characters as typed, braced names
// for the keys that have no character.
void script(HeadlessConsole& console, std::string_view keys) {
  // Braced names come in two tables. Names in this one go through press and names in the second
  // through pressExtended. std::less<> lets find take a string_view without building a string.
  static const std::map<std::string, int, std::less<>> named = {{"Enter", key::kEnter},
                                                                {"Esc", key::kEscape},
                                                                {"BS", key::kBackspace},
                                                                {"^X", key::kCtrlX},
                                                                {"Tab", key::kTab}};
  static const std::map<std::string, int, std::less<>> extended = {
      {"Home", key::kHome},   {"End", key::kEnd},    {"Left", key::kLeft},
      {"Right", key::kRight}, {"Up", key::kUp},      {"Down", key::kDown},
      {"Ins", key::kInsert},  {"Del", key::kDelete}, {"PgUp", key::kPageUp}};
  while (!keys.empty()) {
    // Any byte other than '{' is typed as one character, including bytes above 127 and control
    // codes such as \x01.
    if (keys.front() != '{') {
      console.type(keys.substr(0, 1));
      keys.remove_prefix(1);
      continue;
    }
    // The name runs from after '{' to the next '}'. A name found in neither table makes named.at
    // throw std::out_of_range, which fails the test.
    const std::size_t close = keys.find('}');
    const std::string_view name = keys.substr(1, close - 1);
    keys.remove_prefix(close + 1);
    if (auto it = extended.find(name); it != extended.end()) {
      console.pressExtended(it->second);
    } else {
      console.press(named.at(std::string(name)));
    }
  }
}

// One table row: the field's starting text, its maximum length, the two options passed to
// lineEdit, the keys, and the expected result and destination.
struct EditCase {
  const char* what;
  std::string_view initial;
  int maximum;
  bool navigation;
  bool replace;
  std::string_view keys;
  EditResult result;
  std::string_view destination;
};

TEST(LineEdit, KeysAndResults) {
  // Worked overwrite case: on "abc", {Ins}{Left} puts the cursor on c. x overwrites c, and y and z
  // extend the text to "abxyz", within the maximum of 8.
  const EditCase cases[] = {
      {"typing first replaces the initial text", "hello", 20, false, true, "x{Enter}",
       EditResult::Enter, "x"},
      {"replacing happens once", "hello", 20, false, true, "xy{Enter}", EditResult::Enter, "xy"},
      {"End before typing appends", "hello", 20, false, true, "{End}x{Enter}", EditResult::Enter,
       "hellox"},
      {"Left before typing inserts", "hello", 20, false, true, "{Left}x{Enter}", EditResult::Enter,
       "hellxo"},
      {"Up without navigation or history still counts as editing", "ab", 20, false, true,
       "{Up}c{Enter}", EditResult::Enter, "abc"},
      {"Backspace counts as editing", "abc", 20, false, true, "{BS}x{Enter}", EditResult::Enter,
       "abx"},
      {"Ins does not count as editing", "abc", 20, false, true, "{Ins}x{Enter}", EditResult::Enter,
       "x"},
      {"without replacing, typing adds at the end", "12", 20, true, false, "3{Enter}",
       EditResult::Enter, "123"},
      {"Esc without navigation keeps the destination", "hello", 20, false, true, "abc{Esc}",
       EditResult::Escape, "before"},
      {"Esc with navigation keeps what was typed", "hello", 20, true, true, "abc{Esc}",
       EditResult::Escape, "abc"},
      {"Up with navigation", "hello", 20, true, true, "x{Up}", EditResult::Up, "x"},
      {"Down with navigation", "hello", 20, true, false, "{Down}", EditResult::Down, "hello"},
      {"insert mode: a full field takes no more", "12345678", 8, false, false, "9{Home}9{Enter}",
       EditResult::Enter, "12345678"},
      {"overwrite mode: nothing past the end of a full field", "12345678", 8, false, false,
       "{Ins}9{Enter}", EditResult::Enter, "12345678"},
      {"overwrite mode replaces and extends", "abc", 8, false, false, "{Ins}{Left}xyz{Enter}",
       EditResult::Enter, "abxyz"},
      {"Home, Left at start, End, Right at end", "ab", 20, false, false,
       "{Home}{Left}x{End}{Right}y{Enter}", EditResult::Enter, "xaby"},
      {"Backspace at the start does nothing", "abc", 20, false, false, "{Home}{BS}{Enter}",
       EditResult::Enter, "abc"},
      {"Backspace and Del", "abcd", 20, false, false, "{BS}{Home}{Del}{End}{Del}{Enter}",
       EditResult::Enter, "bc"},
      {"Ctrl-X empties the field", "abc", 20, false, false, "{^X}xy{Enter}", EditResult::Enter,
       "xy"},
      {"control codes and other extended keys are ignored", "ab", 20, false, false,
       "{Tab}{PgUp}\x01{Enter}", EditResult::Enter, "ab"},
      {"the initial text is cut to the maximum", "abcdef", 3, false, false, "{Enter}",
       EditResult::Enter, "abc"},
      {"characters above 127 are taken", "", 5, false, false, "\x84\xE1{Enter}", EditResult::Enter,
       "\x84\xE1"},
  };
  // Each case gets a fresh harness, so insert mode and history start from their defaults. The
  // destination starts as "before" to show when Esc leaves it alone.
  for (const EditCase& c : cases) {
    ReaderHarness h;
    script(h.console, c.keys);
    h.k.screen().moveCursor(10, 5);
    std::string destination = "before";
    const EditResult result = lineEdit(h.k, destination, c.maximum,
                                       {.initialText = c.initial,
                                        .foreground = 15,
                                        .background = 1,
                                        .fieldNavigation = c.navigation,
                                        .replaceOnTyping = c.replace});
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(destination, c.destination) << c.what;
    // keysLeft of 0 proves the editor read the whole script and stopped at its last key, not
    // before.
    EXPECT_EQ(h.console.keysLeft(), 0u) << c.what;
  }
}

TEST(LineEdit, InsertModeLastsAndShowsAsTheCursorShape) {
  ReaderHarness h;
  std::string text;
  script(h.console, "{Ins}{Enter}");
  // One Ins turns insert mode off. The state stays in h.k.lineEditor after the call, and the
  // cursor keeps the block shape.
  lineEdit(h.k, text, 10, {.foreground = 15, .background = 1});
  EXPECT_FALSE(h.k.lineEditor.insertMode);
  EXPECT_EQ(h.k.screen().cursorShape(), platform::CursorShape::Block);

  // The next field starts in overwrite mode too.
  script(h.console, "{Home}x{Enter}");
  // Still overwriting: x at Home replaces a, giving "xbc".
  lineEdit(h.k, text, 10, {.initialText = "abc", .foreground = 15, .background = 1});
  EXPECT_EQ(text, "xbc");

  script(h.console, "{Ins}{Enter}");
  lineEdit(h.k, text, 10, {.foreground = 15, .background = 1});
  EXPECT_TRUE(h.k.lineEditor.insertMode);
  EXPECT_EQ(h.k.screen().cursorShape(), platform::CursorShape::Normal);
}

// Runs one history field at the top left with the keys and returns what it gave.
std::string historyField(ReaderHarness& h, std::string_view keys, int maximum = 79) {
  // Each history field starts at the top left, so row 1 shows what the field holds.
  h.k.screen().moveCursor(1, 1);
  script(h.console, keys);
  std::string text;
  lineEdit(h.k, text, maximum, {.foreground = 7, .background = 0, .useHistory = true});
  return text;
}

// What the field shows after the keys, left with Esc so that nothing is stored.
std::string recalled(ReaderHarness& h, std::string_view keys) {
  // Esc without field navigation leaves the empty destination as it was, so nothing is stored.
  // What the field showed is read back from row 1 with trailing blanks trimmed.
  const std::string text = historyField(h, std::string(keys) + "{Esc}");
  EXPECT_EQ(text, "");
  std::string shown = h.row(1);
  shown.erase(shown.find_last_not_of(' ') + 1);
  return shown;
}

TEST(LineEdit, History) {
  ReaderHarness h;
  historyField(h, "first{Enter}");
  historyField(h, "second{Enter}");
  historyField(h, "second{Enter}");  // the same again is not stored twice
  historyField(h, "{Enter}");        // nor is an empty line
  // Newest first: the duplicate "second" and the empty line were not added.
  EXPECT_EQ(h.k.lineEditor.history, (std::vector<std::string>{"second", "first"}));

  EXPECT_EQ(recalled(h, "{Up}"), "second");
  EXPECT_EQ(recalled(h, "{Up}{Up}"), "first");
  EXPECT_EQ(recalled(h, "{Up}{Up}{Up}{Up}"), "first");  // stops at the oldest
  EXPECT_EQ(recalled(h, "{Up}{Up}{Down}"), "second");
  EXPECT_EQ(recalled(h, "{Up}{Down}{Down}"), "second");  // not past the newest
  EXPECT_EQ(recalled(h, "own{Down}"), "own");            // nothing newer than one's own
  // Up replaces the typed text with the newest entry. The trimmed row proves that nothing of the
  // longer text is left beside the shorter "second".
  EXPECT_EQ(recalled(h, "a longer text{Up}"), "second");

  // A recalled entry can be edited. The result is stored in front as a new entry, and the older
  // entries are kept.
  EXPECT_EQ(historyField(h, "{Up}x{Enter}"), "secondx");
  EXPECT_EQ(h.k.lineEditor.history, (std::vector<std::string>{"secondx", "second", "first"}));

  // A field without history neither stores nor recalls.
  h.k.screen().moveCursor(1, 1);
  script(h.console, "{Up}z{Enter}");
  std::string text;
  lineEdit(h.k, text, 79, {.foreground = 7, .background = 0});
  EXPECT_EQ(text, "z");
  EXPECT_EQ(h.k.lineEditor.history.size(), 3u);

  // A recalled entry is cut to the field.
  EXPECT_EQ(historyField(h, "{Up}{Enter}", 2), "se");
}

TEST(LineEdit, HistoryKeepsTwentyEntriesOf79Characters) {
  ReaderHarness h;
  // Twenty-one entries go into a store of 20, so the oldest one, cmd1, drops off the back.
  for (int i = 1; i <= 21; ++i) historyField(h, "cmd" + std::to_string(i) + "{Enter}");
  ASSERT_EQ(h.k.lineEditor.history.size(), 20u);
  EXPECT_EQ(h.k.lineEditor.history.front(), "cmd21");
  EXPECT_EQ(h.k.lineEditor.history.back(), "cmd2");

  // The field takes all 100 characters and returns them, but the history keeps only the first 79.
  EXPECT_EQ(historyField(h, std::string(100, 'a') + "{Enter}", 120).size(), 100u);
  EXPECT_EQ(h.k.lineEditor.history.front(), std::string(79, 'a'));
}

TEST(LineEdit, DrawsTheFieldAsAColouredBar) {
  ReaderHarness h;
  auto& screen = h.k.screen();
  screen.moveCursor(5, 3);
  script(h.console, "{Home}{Del}{Enter}");
  std::string text;
  lineEdit(h.k, text, 10, {.initialText = "abc", .foreground = 15, .background = 1});
  // substr counts from 0, so substr(4, 11) covers columns 5 to 15. The 10-cell field shows "bc"
  // and blanks, and column 15 lies outside it.
  EXPECT_EQ(h.row(3).substr(4, 11), "bc         ");
  // 0x1F is background 1 in the high nibble and foreground 15 in the low nibble, as passed in the
  // options.
  for (int column = 5; column <= 14; ++column) EXPECT_EQ(h.attributeAt(column, 3), 0x1F);
  EXPECT_EQ(h.attributeAt(15, 3), 0x07);  // the bar ends with the field
  // Home then Del left the cursor on column 5, the field's start, and it is still there after
  // Enter.
  EXPECT_EQ(screen.cursorColumn(), 5);
  EXPECT_EQ(screen.cursorRow(), 3);
}

TEST(LineEdit, PaddingStopsBeforeTheRowEnds) {
  ReaderHarness h;
  auto& screen = h.k.screen();
  screen.setAttribute(0x07);
  screen.moveCursor(1, 4);
  // Row 4 is written first so that any padding wrapped past column 80 would show over "row four".
  screen.writeText("row four");
  screen.moveCursor(70, 3);
  script(h.console, "{Enter}");
  std::string text;
  lineEdit(h.k, text, 20, {.initialText = "ab", .foreground = 15, .background = 1});
  // From column 70, a 20-character field has only 11 cells left on the row. The bar fills columns
  // 70 to 80 and stops there.
  EXPECT_EQ(h.row(3).substr(69), "ab         ");
  for (int column = 70; column <= 80; ++column) EXPECT_EQ(h.attributeAt(column, 3), 0x1F);
  EXPECT_EQ(h.row(4).substr(0, 9), "row four ");  // no padding wrapped onto the next row
  EXPECT_EQ(h.attributeAt(1, 4), 0x07);
}

TEST(LineEdit, TextContinuesOnTheNextRow) {
  ReaderHarness h;
  auto& screen = h.k.screen();
  // From column 75, six characters fit in columns 75 to 80. The rest continue at column 1 of row
  // 11, and the cursor after "j" ends on column 5.
  screen.moveCursor(75, 10);
  script(h.console, "abcdefghij{Enter}");
  std::string text;
  lineEdit(h.k, text, 20, {.foreground = 15, .background = 1});
  EXPECT_EQ(text, "abcdefghij");
  EXPECT_EQ(h.row(10).substr(74), "abcdef");
  EXPECT_EQ(h.row(11).substr(0, 5), "ghij ");
  EXPECT_EQ(screen.cursorColumn(), 5);
  EXPECT_EQ(screen.cursorRow(), 11);

  // Ctrl-X blanks the continuation too.
  screen.moveCursor(75, 10);
  script(h.console, "{^X}{Enter}");
  lineEdit(h.k, text, 20, {.initialText = "abcdefghij", .foreground = 15, .background = 1});
  // Ctrl-X blanks the six cells on row 10 as well as the cells the text used on row 11.
  EXPECT_EQ(h.row(10).substr(74), "      ");
  EXPECT_EQ(h.row(11).substr(0, 4), "    ");
}

TEST(LineEdit, TextPastTheBottomRowScrollsTheScreen) {
  ReaderHarness h;
  auto& screen = h.k.screen();
  screen.moveCursor(1, 1);
  screen.writeText("top row");
  screen.moveCursor(1, 25);
  screen.writeText("prompt:");
  screen.moveCursor(75, 25);
  // The sixth character fills column 80, and the cursor after it needs a row 26.
  script(h.console, "abcdefg{Left}{Left}{Enter}");
  std::string text;
  lineEdit(h.k, text, 20, {.foreground = 15, .background = 1});
  EXPECT_EQ(text, "abcdefg");
  // The screen scrolled up one row: "top row" is gone and the prompt moved to row 24. Two Lefts
  // from after "g" (column 2 of row 25) reach "f" at column 80 of row 24.
  EXPECT_EQ(h.row(1).substr(0, 7), std::string(7, ' '));
  EXPECT_EQ(h.row(24).substr(0, 7), "prompt:");
  EXPECT_EQ(h.row(24).substr(74), "abcdef");
  EXPECT_EQ(h.row(25).substr(0, 2), "g ");
  EXPECT_EQ(screen.cursorColumn(), 80);  // the field's first row is 24 now
  EXPECT_EQ(screen.cursorRow(), 24);
}

struct YesNoCase {
  // The answer Enter takes, the keys, and the answer expected.
  bool defaultYes;
  std::string_view keys;
  bool answer;
};

TEST(AskYesNo, AnswersAndEchoes) {
  // Enter takes the default and Esc answers no. y and n count in either case, and other keys are
  // ignored: in "x N" the x and the blank are skipped, so N answers no.
  const YesNoCase cases[] = {
      {true, "{Enter}", true},  {false, "{Enter}", false}, {true, "{Esc}", false},
      {true, "n", false},       {false, "Y", true},        {true, "x N", false},
      {false, "{Left}y", true},
  };
  for (const YesNoCase& c : cases) {
    ReaderHarness h;
    auto& screen = h.k.screen();
    screen.moveCursor(20, 7);
    script(h.console, c.keys);
    EXPECT_EQ(askYesNo(h.k, c.defaultYes), c.answer) << c.keys;
    // The answer is echoed in lower case where the cursor stood (column 20, index 19), then the
    // cursor moves to the start of the next row.
    EXPECT_EQ(h.row(7)[19], c.answer ? 'y' : 'n') << c.keys;
    EXPECT_EQ(screen.cursorColumn(), 1) << c.keys;
    EXPECT_EQ(screen.cursorRow(), 8) << c.keys;
  }
}

TEST(AskYesNo, EchoOnTheBottomRowScrolls) {
  ReaderHarness h;
  auto& screen = h.k.screen();
  screen.moveCursor(1, 25);
  // The y is echoed on row 25, so moving to the next row scrolls the screen. The question and
  // answer end on row 24, and the cursor sits at column 1 of row 25.
  screen.writeText("Delete? (y/N) ");
  h.console.type("y");
  EXPECT_TRUE(askYesNo(h.k, false));
  EXPECT_EQ(h.row(24).substr(0, 15), "Delete? (y/N) y");
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 25);
}

}  // namespace
}  // namespace kavrik::test

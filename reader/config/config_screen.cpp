/*
 * Runs one configuration screen. It paints every field's label and value, then edits one field at
 * a time and turns each edit's result into a move to the next row, the previous row (both wrap) or
 * out. Text fields go through the line editor and are normalised before they are stored. Number
 * fields are parsed and cut to the byte or word that holds them. Choice fields step through their
 * options by key and store the chosen value at each step. Every change goes straight into the
 * record given, so leaving with Esc keeps all the edits made so far.
 */
#include "reader/config/config_screen.h"

#include <cctype>
#include <cstdint>

#include "common/text_conversions.h"
#include "platform/console.h"
#include "reader/kavrik.h"
#include "reader/ui/colors.h"
#include "reader/ui/frame_window.h"
#include "reader/ui/keys.h"
#include "reader/ui/line_editor.h"
#include "reader/ui/status_line.h"

namespace kavrik {

namespace {

namespace key = platform::key;

constexpr int kLabelColumn = 1;
// Labels are 15 characters wide and start at column 1, so every value starts at column 16.
constexpr int kValueColumn = 16;

enum class Move { Next, Previous, Leave, Stay };

Move moveFor(int outcome);
int editField(Kavrik& k, ConfigRecord& record, const ConfigField& field, int row);
void paintField(Kavrik& k, const ConfigRecord& record, const ConfigField& field, int row);

}  // namespace

void editConfigScreen(Kavrik& k, ConfigRecord& record, const ConfigScreen& screen) {
  frameWindow(k, {1, 5, 80, screen.frameBottom},
              {.frame = colour::blue, .background = colour::black, .title = colour::white},
              screen.title);
  const int count = static_cast<int>(screen.fields.size());
  // Field i is painted on row i + 1, which is the same row that editField later receives for it.
  for (int i = 0; i < count; ++i) paintField(k, record, screen.fields[i], i + 1);

  int current = 0;
  for (;;) {
    const ConfigField& field = screen.fields[current];
    showStatus(k, field.description);
    switch (moveFor(editField(k, record, field, current + 1))) {
      case Move::Next:
        // Moving down from the last field wraps to the first: with 5 fields, index 4 becomes 0.
        current = (current + 1) % count;
        break;
      case Move::Previous:
        // Adding count before the modulo keeps the result non-negative: with 5 fields, index 0
        // becomes (0 + 5 - 1) % 5 = 4.
        current = (current + count - 1) % count;
        break;
      case Move::Leave:
        // Restores the full 80x25 window before returning to the menu.
        k.screen().setWindow(1, 1, 80, 25);
        return;
      // Any outcome that moveFor does not map keeps the same field, and the loop edits it again.
      case Move::Stay:
        break;
    }
  }
}

long parseLeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  // Only a leading '-' makes the number negative; a '+' is skipped.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  // Past a billion the low 16 bits that a field keeps mean nothing any more; saturating
  // keeps the arithmetic defined for any length of input.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    if (value < 1'000'000'000L) value = value * 10 + (text[i] - '0');
  }
  // For example, "  -12x" gives -12, "abc" gives 0, and "-" alone gives 0.
  return negative ? -value : value;
}

std::string normalisePath(std::string_view text) {
  while (!text.empty() && (text.back() == '\\' || text.back() == '/')) text.remove_suffix(1);
  return common::upperCase(text);
}

std::string normaliseEditorPath(std::string_view text) {
  // The trimmed path is the text's start, byte for byte but for the case.
  std::string path = normalisePath(text);
  const std::size_t blank = path.find(' ');
  if (blank != std::string::npos) {
    // Everything from the first blank onward is copied back from the original text, so its case is
    // kept. "q.exe -W\" first becomes "Q.EXE -W"; the blank sits at index 5, and text.substr(5, 3)
    // restores " -W".
    path.replace(blank, std::string::npos, text.substr(blank, path.size() - blank));
  }
  return path;
}

namespace {

// The line editor's results (0 Enter, 1 Up, 2 Down, 4 Esc) and the keys that the
// selection fields end with share one set of codes, so a control key 1, 2 or 4 handed on
// by a toggle moves like the editor's result of the same number.
Move moveFor(int outcome) {
  switch (outcome) {
    // Enter and Down both move forward, so confirming a field goes on to the next one.
    case static_cast<int>(EditResult::Enter):
    case static_cast<int>(EditResult::Down):
    case key::kDown:
      return Move::Next;
    case static_cast<int>(EditResult::Up):
    case key::kUp:
      return Move::Previous;
    case static_cast<int>(EditResult::Escape):
    case key::kEscape:
      return Move::Leave;
    default:
      return Move::Stay;
  }
}

// A byte reads as 0 to 255 and a word as -32768 to 32767. A text setting gives 0.
int numberValue(const ConfigRecord& record, const ConfigField& field) {
  if (const auto* byte = std::get_if<ByteField>(&field.setting)) return record.get(*byte);
  if (const auto* word = std::get_if<WordField>(&field.setting)) return record.get(*word);
  return 0;
}

void storeNumber(ConfigRecord& record, const ConfigField& field, long value) {
  // Only the low 8 or 16 bits of the value are kept. Storing 300 in a byte gives 44, and -1 gives
  // 255. Storing 40000 in a word reads back as -25536.
  const auto bits = static_cast<unsigned long>(value);
  if (const auto* byte = std::get_if<ByteField>(&field.setting)) {
    record.set(*byte, static_cast<std::uint8_t>(bits & 0xFFu));
  } else if (const auto* word = std::get_if<WordField>(&field.setting)) {
    record.set(*word, static_cast<std::int16_t>(static_cast<std::uint16_t>(bits & 0xFFFFu)));
  }
}

// These four kinds are stepped through by editChoice rather than typed.
bool isChoice(FieldKind kind) {
  return kind == FieldKind::OptionsLine || kind == FieldKind::OneText ||
         kind == FieldKind::TwoValued || kind == FieldKind::Toggle;
}

// The option that the stored value selects; -1 for a value that no option has (a file
// written by another hand), which shows no option until the user steps to one.
int optionIndex(const ConfigField& field, int value) {
  // A toggle's ON is option 0, so any non-zero value shows ON and 0 shows OFF.
  if (field.kind == FieldKind::Toggle) return value != 0 ? 0 : 1;
  for (std::size_t i = 0; i < field.options.size(); ++i) {
    if (field.options[i].value == value) return static_cast<int>(i);
  }
  return -1;
}

int steppedIndex(const ConfigField& field, int index, int direction) {
  if (field.kind == FieldKind::TwoValued || field.kind == FieldKind::Toggle) {
    // A two-option field flips whatever the direction; an index of -1 also becomes 0.
    return index == 0 ? 1 : 0;
  }
  const int count = static_cast<int>(field.options.size());
  // When no option is selected, stepping forward picks the first option and stepping back picks
  // the last.
  if (index < 0) return direction > 0 ? 0 : count - 1;
  // Stepping wraps both ways: with 4 options, 3 + 1 gives 0, and 0 - 1 gives 3.
  return (index + direction + count) % count;
}

void showText(Kavrik& k, std::string_view text, int row) {
  auto& screen = k.screen();
  screen.moveCursor(kValueColumn, row);
  setColors(k, colour::lightGrey, colour::black);
  screen.writeText(text);
  // Clearing to the line's end removes any leftover from a longer earlier value.
  screen.clearToLineEnd();
}

void showChoice(Kavrik& k, const ConfigField& field, int index, int row, bool editing) {
  auto& screen = k.screen();
  // An index of -1 shows an empty text.
  const std::string_view current = index >= 0 ? field.options[index].text : std::string_view{};
  screen.moveCursor(kValueColumn, row);
  if (field.kind == FieldKind::OneText) {
    if (editing)
      setColors(k, colour::white, colour::blue);
    else
      setColors(k, colour::lightGrey, colour::black);
    screen.writeText(current);
    setColors(k, colour::lightGrey, colour::black);
    screen.clearToLineEnd();
    return;
  }
  // Other kinds write the whole options line first, then overwrite the current option in white on
  // blue at its offset. For example, "Descending" at offset 10 lands at column 26.
  setColors(k, colour::lightGrey, colour::black);
  screen.writeText(field.optionsLine);
  if (index >= 0) {
    screen.moveCursor(kValueColumn + field.options[index].offset, row);
    setColors(k, colour::white, colour::blue);
    screen.writeText(current);
  }
}

void paintField(Kavrik& k, const ConfigRecord& record, const ConfigField& field, int row) {
  auto& screen = k.screen();
  screen.moveCursor(kLabelColumn, row);
  setColors(k, colour::green, colour::black);
  screen.writeText(field.label);
  if (isChoice(field.kind)) {
    showChoice(k, field, optionIndex(field, numberValue(record, field)), row, false);
  } else if (field.kind == FieldKind::Number) {
    showText(k, std::to_string(numberValue(record, field)), row);
  } else {
    // Any other kind is a text field, so its setting must hold a TextField.
    showText(k, record.get(std::get<TextField>(field.setting)), row);
  }
}

int editText(Kavrik& k, ConfigRecord& record, const ConfigField& field, int row) {
  const auto& setting = std::get<TextField>(field.setting);
  const std::string before = record.get(setting);
  // The old value is passed in as the initial text; with replaceOnTyping set, the first typed
  // character replaces it.
  std::string typed = before;
  k.screen().moveCursor(kValueColumn, row);
  const EditResult result = lineEdit(k, typed, field.maximumLength,
                                     {.initialText = before,
                                      .foreground = colour::white,
                                      .background = colour::blue,
                                      .fieldNavigation = true,
                                      .replaceOnTyping = true});
  // The typed text is normalised and stored for every result the editor returns, including Up and
  // Esc.
  if (field.kind == FieldKind::Path) typed = normalisePath(typed);
  if (field.kind == FieldKind::EditorPath) typed = normaliseEditorPath(typed);
  record.set(setting, typed);
  // The row is redrawn from the record, so it shows the stored text after cutting and normalising
  // rather than what was typed.
  showText(k, record.get(setting), row);
  return static_cast<int>(result);
}

int editNumber(Kavrik& k, ConfigRecord& record, const ConfigField& field, int row) {
  const std::string before = std::to_string(numberValue(record, field));
  std::string typed = before;
  k.screen().moveCursor(kValueColumn, row);
  const EditResult result = lineEdit(k, typed, field.maximumLength,
                                     {.initialText = before,
                                      .foreground = colour::white,
                                      .background = colour::blue,
                                      .fieldNavigation = true});
  // The row is then redrawn from the stored value, which can differ from what was typed: "abc"
  // shows 0, and "-0" shows 0.
  storeNumber(record, field, parseLeadingNumber(typed));
  showText(k, std::to_string(numberValue(record, field)), row);
  return static_cast<int>(result);
}

int readScanOrKey(Kavrik& k) {
  const int code = waitKey(k);
  // An extended key arrives as a prefix followed by a second code, and only the second code is
  // returned.
  return code == key::kExtended ? waitKey(k) : code;
}

int editChoice(Kavrik& k, ConfigRecord& record, const ConfigField& field, int row) {
  // A toggle always returns after a single key, whatever oneKeyPerTurn says.
  const bool oneKey = field.kind == FieldKind::Toggle || field.oneKeyPerTurn;
  int index = optionIndex(field, numberValue(record, field));
  k.screen().setCursorShape(platform::CursorShape::Hidden);
  for (;;) {
    showChoice(k, field, index, row, true);
    // Compared by code alone: a typed "H" is Up, Ctrl-O is Shift-Tab.
    const int code = readScanOrKey(k);
    int direction = 0;
    if (code == ' ' || code == key::kRight || code == key::kTab) direction = 1;
    if (code == key::kShiftTab || code == key::kLeft) direction = -1;
    if (direction != 0) {
      index = steppedIndex(field, index, direction);
      // A toggle stores 1 for ON (index 0) and 0 for OFF. Other kinds store the option's value, so
      // choosing "Descending" stores 0.
      const int value =
          field.kind == FieldKind::Toggle ? (index == 0 ? 1 : 0) : field.options[index].value;
      // The value is written at each step, not when the field is left.
      record.set(std::get<ByteField>(field.setting), static_cast<std::uint8_t>(value));
      // k.videoDirect follows each step immediately: value 1 means Direct.
      if (field.setsVideoMode) k.videoDirect = value == 1;
    }
    const bool ends = code == key::kUp || code == key::kDown || code == key::kEscape;
    // Up, Down and Esc end the edit. A one-key field returns after any key, which goes to moveFor;
    // if that key has no move, the screen loop calls this function again for the same field.
    if (ends || oneKey) {
      showChoice(k, field, index, row, false);
      return code;
    }
  }
}

int editField(Kavrik& k, ConfigRecord& record, const ConfigField& field, int row) {
  // The field's kind alone decides which editor runs and which result code comes back.
  if (isChoice(field.kind)) return editChoice(k, record, field, row);
  if (field.kind == FieldKind::Number) return editNumber(k, record, field, row);
  return editText(k, record, field, row);
}

}  // namespace

}  // namespace kavrik

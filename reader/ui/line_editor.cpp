#include "reader/ui/line_editor.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "common/text_conversions.h"
#include "platform/console.h"
#include "platform/screen.h"
#include "reader/ui/colors.h"
#include "reader/ui/keys.h"
#include "reader/ui/ui_context.h"

namespace kavrik {

namespace {

namespace key = platform::key;

// The editor works on a buffer of this size, its terminating NUL included.
constexpr int kWorkBufferSize = 200;
constexpr std::size_t kHistoryEntries = 20;
constexpr std::size_t kHistoryEntryLength = 79;

// Where a field stands on the screen. Positions are window columns that run on past the
// right edge: position width + 1 is column 1 of the row below the field's first row.
class FieldView {
 public:
  FieldView(platform::Screen& screen, int firstRow)
      : screen_(screen),
        width_(screen.window().right - screen.window().left + 1),
        height_(screen.window().bottom - screen.window().top + 1),
        firstRow_(firstRow) {}

  int width() const { return width_; }
  // Rows a field can span: its own and the continuation row.
  int rows() const { return std::min(height_, 2); }

  // Draws a character of the text in the current colour. Text that runs past the right
  // edge of a field on the window's bottom row scrolls the window up first.
  void put(int position, char character) {
    if (rowOf(position) > height_) scrollUp();
    setCell(position, character);
  }

  // Draws the text's characters from position first on.
  void putText(int first, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) put(first + static_cast<int>(i), text[i]);
  }

  // Blanks [from, to). Blanking never writes the last two columns of a row cell by cell:
  // on reaching the last but one it clears the rest of the row instead. With stopAtRowEnd
  // that ends the blanking; otherwise it goes on at the start of the next row.
  void blank(int from, int to, bool stopAtRowEnd) {
    for (int position = from; position < to; ++position) {
      if (rowOf(position) > height_) return;
      if (columnOf(position) >= width_ - 1) {
        clearRowFrom(position);
        if (stopAtRowEnd) return;
        position = nextRowStart(position) - 1;
        continue;
      }
      setCell(position, ' ');
    }
  }

  // One blank cell, where the text ended before a deletion.
  void blankCell(int position) {
    if (rowOf(position) <= height_) setCell(position, ' ');
  }

  void placeCursor(int position) {
    if (rowOf(position) > height_) scrollUp();
    screen_.moveCursor(columnOf(position), rowOf(position));
  }

 private:
  int columnOf(int position) const { return position > width_ ? position - width_ : position; }
  int rowOf(int position) const { return position > width_ ? firstRow_ + 1 : firstRow_; }
  int nextRowStart(int position) const { return position > width_ ? 2 * width_ + 1 : width_ + 1; }

  void setCell(int position, char character) {
    const platform::Rect window = screen_.window();
    screen_.setCell(window.left + columnOf(position) - 1, window.top + rowOf(position) - 1,
                    {static_cast<std::uint8_t>(character), screen_.attribute()});
  }

  void clearRowFrom(int position) {
    const platform::Rect window = screen_.window();
    const int row = window.top + rowOf(position) - 1;
    screen_.clearRect(window.left + columnOf(position) - 1, row, window.right, row);
  }

  // The field sits on the bottom row and its text needs the row below: the window moves
  // up one row and the field with it.
  void scrollUp() {
    const platform::TextState state = screen_.getTextState();
    screen_.moveCursor(1, 1);
    screen_.deleteLine();
    screen_.setTextState(state);
    --firstRow_;
  }

  platform::Screen& screen_;
  int width_;
  int height_;
  int firstRow_;
};

// The text of one call and its cursor, with the positions of the field.
struct Field {
  std::string text;  // never longer than limit - start
  int start = 1;
  int limit = 1;
  int cursor = 1;
  int end() const { return start + static_cast<int>(text.size()); }
  std::size_t index(int position) const { return static_cast<std::size_t>(position - start); }
};

void emptyField(Field& field, FieldView& view);
void loadText(Field& field, FieldView& view, std::string_view entry);
void remember(LineEditorState& state, const std::string& text);
void typeCharacter(Field& field, FieldView& view, bool insertMode, char character);
void closeGap(Field& field, FieldView& view);
bool isEditingKey(int scanCode);

}  // namespace

EditResult lineEdit(UiContext& k, std::string& destination, int maximumLength,
                    const LineEditOptions& options) {
  const bool fieldNavigation = options.fieldNavigation;
  const bool useHistory = options.useHistory;
  platform::Screen& screen = k.screen();
  LineEditorState& state = k.lineEditor;
  screen.setCursorShape(platform::CursorShape::Hidden);
  setColors(k, options.foreground, options.background);

  FieldView view(screen, screen.cursorRow());
  Field field;
  field.start = screen.cursorColumn();
  // The field may take the rest of its row and the whole row below (when the window has
  // one), and no more than the work buffer holds.
  const int room =
      std::max(0, std::min(view.rows() * view.width() - field.start, kWorkBufferSize - 1));
  const int maximum = std::clamp(maximumLength, 0, room);
  field.limit = field.start + maximum;
  field.text.assign(options.initialText.substr(0, static_cast<std::size_t>(maximum)));
  field.cursor = field.end();

  view.putText(field.start, field.text);
  view.blank(field.end(), field.limit, true);

  // -1 stands for the field's own text; 0 is the most recent entry.
  int historyPosition = -1;
  bool edited = false;
  for (;;) {
    view.placeCursor(field.cursor);
    screen.setCursorShape(state.insertMode ? platform::CursorShape::Normal
                                           : platform::CursorShape::Block);
    const int code = waitKey(k);

    if (code == key::kExtended) {
      const int scanCode = waitKey(k);
      if (isEditingKey(scanCode)) edited = true;
      switch (scanCode) {
        case key::kHome:
          field.cursor = field.start;
          break;
        case key::kEnd:
          field.cursor = field.end();
          break;
        case key::kLeft:
          if (field.cursor > field.start) --field.cursor;
          break;
        case key::kRight:
          if (field.cursor < field.end()) ++field.cursor;
          break;
        case key::kUp:
          if (fieldNavigation) {
            destination = field.text;
            return EditResult::Up;
          }
          if (useHistory && !state.history.empty()) {
            historyPosition =
                std::min(historyPosition + 1, static_cast<int>(state.history.size()) - 1);
            loadText(field, view, state.history[static_cast<std::size_t>(historyPosition)]);
          }
          break;
        case key::kDown:
          if (fieldNavigation) {
            destination = field.text;
            return EditResult::Down;
          }
          // Down never leaves the history for the field's own text again.
          if (useHistory && historyPosition >= 0) {
            historyPosition = std::max(historyPosition - 1, 0);
            loadText(field, view, state.history[static_cast<std::size_t>(historyPosition)]);
          }
          break;
        case key::kInsert:
          state.insertMode = !state.insertMode;
          break;
        case key::kDelete:
          if (field.cursor < field.end()) {
            field.text.erase(field.index(field.cursor), 1);
            closeGap(field, view);
          }
          break;
        default:
          break;
      }
      continue;
    }

    switch (code) {
      case key::kBackspace:
        edited = true;
        if (field.cursor > field.start) {
          --field.cursor;
          field.text.erase(field.index(field.cursor), 1);
          closeGap(field, view);
        }
        break;
      case key::kEnter:
        if (useHistory) remember(state, field.text);
        destination = field.text;
        return EditResult::Enter;
      case key::kCtrlX:
        emptyField(field, view);
        break;
      case key::kEscape:
        if (fieldNavigation) destination = field.text;
        return EditResult::Escape;
      default:
        if (code < ' ' || code > 0xFF) break;
        if (options.replaceOnTyping && !edited) {
          emptyField(field, view);
          edited = true;
        }
        typeCharacter(field, view, state.insertMode, static_cast<char>(code));
        break;
    }
  }
}

bool askYesNo(UiContext& k, bool defaultYes) {
  bool yes = defaultYes;
  for (;;) {
    const int code = common::lowerCase(waitKey(k));
    if (code == key::kEnter) break;
    if (code == key::kEscape || code == 'n') {
      yes = false;
      break;
    }
    if (code == 'y') {
      yes = true;
      break;
    }
  }
  // The answer echoes as a line of standard output would: the letter at the cursor, then
  // the cursor at the start of the next row (scrolling on the bottom row).
  k.screen().writeText(yes ? "y\r\n" : "n\r\n");
  return yes;
}

namespace {

void emptyField(Field& field, FieldView& view) {
  view.blank(field.start, field.end(), false);
  view.blank(field.start, field.limit, true);
  field.text.clear();
  field.cursor = field.start;
}

void loadText(Field& field, FieldView& view, std::string_view entry) {
  view.blank(field.start, field.end(), false);
  const auto room = static_cast<std::size_t>(field.limit - field.start);
  field.text.assign(entry.substr(0, room));
  field.cursor = field.end();
  view.putText(field.start, field.text);
}

// Takes the text as the most recent entry unless it is empty or repeats that entry.
void remember(LineEditorState& state, const std::string& text) {
  if (text.empty()) return;
  const std::string entry = text.substr(0, kHistoryEntryLength);
  if (!state.history.empty() && state.history.front() == entry) return;
  state.history.insert(state.history.begin(), entry);
  if (state.history.size() > kHistoryEntries) state.history.resize(kHistoryEntries);
}

void typeCharacter(Field& field, FieldView& view, bool insertMode, char character) {
  if (field.cursor >= field.limit) return;
  if (insertMode) {
    if (field.end() >= field.limit) return;
    field.text.insert(field.index(field.cursor), 1, character);
    view.putText(field.cursor, std::string_view(field.text).substr(field.index(field.cursor)));
  } else {
    if (field.cursor == field.end()) {
      field.text.push_back(character);
    } else {
      field.text[field.index(field.cursor)] = character;
    }
    view.put(field.cursor, character);
  }
  ++field.cursor;
}

// Redraws after a deletion at the cursor: the rest of the text, then a blank where its
// last character stood.
void closeGap(Field& field, FieldView& view) {
  view.putText(field.cursor, std::string_view(field.text).substr(field.index(field.cursor)));
  view.blankCell(field.end());
}

bool isEditingKey(int scanCode) {
  switch (scanCode) {
    case key::kHome:
    case key::kEnd:
    case key::kLeft:
    case key::kRight:
    case key::kUp:
    case key::kDown:
    case key::kDelete:
      return true;
    default:
      return false;
  }
}

}  // namespace

}  // namespace kavrik

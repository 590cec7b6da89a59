/*
 * Runs a state machine over the bytes: feed passes runs of plain text straight to the Screen and
 * hands each byte of an escape sequence to feedSequenceByte, which gathers numeric parameters and,
 * on the final byte, lets runSequence call the cursor, erase and colour helpers. moveTo takes
 * 1-based positions inside the window, while the erase helpers work in absolute screen
 * coordinates. Colour state lives in the interpreter's own fields and reaches the screen only
 * through applyAttribute.
 */
#include "platform/ansi_interpreter.h"

#include <algorithm>

namespace platform {

namespace {

constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kTab = '\t';
constexpr int kTabWidth = 8;

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white) in DOS numbers.
constexpr int kDosColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool isFinalByte(std::uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}
bool isIntermediateByte(std::uint8_t byte) {
  return byte >= 0x20 && byte <= 0x2F;
}
bool isDigit(std::uint8_t byte) {
  return byte >= '0' && byte <= '9';
}

}  // namespace

// Splits the attribute byte: the low three bits are the foreground, bit 3 bold, bits 4 to 6 the
// background, bit 7 blink; e.g. 0x1E gives foreground 6, bold, background 1.
AnsiInterpreter::AnsiInterpreter(Screen& screen) : screen_(screen) {
  const std::uint8_t attribute = screen.attribute();
  foreground_ = attribute & 0x07;
  bold_ = (attribute & 0x08) != 0;
  background_ = (attribute >> 4) & 0x07;
  blink_ = (attribute & 0x80) != 0;
}

void AnsiInterpreter::feed(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (state_ != State::Text) {
      feedSequenceByte(static_cast<std::uint8_t>(bytes[i++]));
      continue;
    }
    // Plain text goes to the screen in runs, not byte by byte.
    std::size_t end = i;
    while (end < bytes.size() && bytes[end] != '\x1B' && bytes[end] != '\t') ++end;
    if (end > i) screen_.writeText(bytes.substr(i, end - i));
    // A sequence cut at the end of this piece leaves state_ set, so the next feed call continues
    // it byte by byte.
    if (end == bytes.size()) break;
    if (static_cast<std::uint8_t>(bytes[end]) == kTab) {
      writeTab();
    } else {
      state_ = State::Escape;
    }
    i = end + 1;
  }
}

void AnsiInterpreter::feedSequenceByte(std::uint8_t byte) {
  if (byte == kEscape) {
    // An ESC inside a sequence abandons it and starts the next one.
    state_ = State::Escape;
    return;
  }
  switch (state_) {
    case State::Escape:
      if (byte == '[') {
        // Each new sequence starts from zero parameters, so a value from the last one never stands
        // in for a default here.
        parameters_.fill(0);
        parameterIndex_ = 0;
        privateSequence_ = false;
        state_ = State::Sequence;
        return;
      }
      if (isIntermediateByte(byte)) {
        state_ = State::EscapeIntermediate;
        return;
      }
      break;
    case State::EscapeIntermediate:
      if (isIntermediateByte(byte)) return;
      break;
    case State::Sequence:
      if (isDigit(byte)) {
        // Digits past the sixteenth parameter are dropped, and each value stops at kParameterCap,
        // e.g. 123456 stays 9999.
        if (parameterIndex_ < kMaxParameters) {
          int& value = parameters_[static_cast<std::size_t>(parameterIndex_)];
          value = std::min(value * 10 + (byte - '0'), kParameterCap);
        }
        return;
      }
      if (byte == ';') {
        if (parameterIndex_ < kMaxParameters) ++parameterIndex_;
        return;
      }
      if ((byte >= 0x3A && byte <= 0x3F) || isIntermediateByte(byte)) {
        privateSequence_ = true;
        return;
      }
      if (isFinalByte(byte)) {
        state_ = State::Text;
        if (!privateSequence_) runSequence(byte);
        return;
      }
      break;
    case State::Text:
      break;
  }
  // A two-byte escape (ESC 7, ESC c, ESC ( B ...) ends here and is swallowed. Any other byte
  // cannot belong to a sequence: the broken sequence is dropped and the byte shown, so a
  // damaged file loses as little text as possible.
  state_ = State::Text;
  // state_ is already Text, so the single byte fed again is written as text, or taken as a tab,
  // instead of returning here.
  if (byte >= 0x30 && byte <= 0x7E) return;
  feed(std::string_view(reinterpret_cast<const char*>(&byte), 1));
}

void AnsiInterpreter::runSequence(std::uint8_t final) {
  switch (final) {
    case 'A':
      moveBy(0, -parameter(0, 1));
      break;
    case 'B':
      moveBy(0, parameter(0, 1));
      break;
    case 'C':
      moveBy(parameter(0, 1), 0);
      break;
    case 'D':
      moveBy(-parameter(0, 1), 0);
      break;
    case 'H':
    case 'f':
      // H gives the row first and the column second, moveTo the other way round; a missing or zero
      // parameter means 1, so ESC [ H goes to the window's top left.
      moveTo(parameter(1, 1), parameter(0, 1));
      break;
    case 'J':
      eraseDisplay(parameter(0, 0));
      break;
    case 'K':
      eraseLine(parameter(0, 0));
      break;
    case 'm':
      selectGraphicRendition();
      break;
    case 's':
      savedColumn_ = screen_.cursorColumn();
      savedRow_ = screen_.cursorRow();
      break;
    case 'u':
      moveTo(savedColumn_, savedRow_);
      break;
    default:
      break;
  }
}

void AnsiInterpreter::writeTab() {
  const int column = screen_.cursorColumn();
  // Moves to the next multiple of 8 plus 1: column 5 gives (4 / 8 + 1) * 8 + 1 = 9, column 9 gives
  // 17; moveTo clamps a stop past the window's width.
  moveTo(((column - 1) / kTabWidth + 1) * kTabWidth + 1, screen_.cursorRow());
}

void AnsiInterpreter::moveBy(int columns, int rows) {
  moveTo(screen_.cursorColumn() + columns, screen_.cursorRow() + rows);
}

void AnsiInterpreter::moveTo(int column, int row) {
  const Rect window = screen_.window();
  const int width = window.right - window.left + 1;
  const int height = window.bottom - window.top + 1;
  screen_.moveCursor(std::clamp(column, 1, width), std::clamp(row, 1, height));
}

void AnsiInterpreter::eraseDisplay(int mode) {
  const Rect window = screen_.window();
  const int row = screen_.absoluteCursorRow();
  switch (mode) {
    case 0:
      screen_.clearToLineEnd();
      screen_.clearRect(window.left, row + 1, window.right, window.bottom);
      break;
    case 1:
      screen_.clearRect(window.left, window.top, window.right, row - 1);
      screen_.clearRect(window.left, row, screen_.absoluteCursorColumn(), row);
      break;
    case 2:
      screen_.clearWindow();
      break;
    default:
      break;
  }
}

void AnsiInterpreter::eraseLine(int mode) {
  const Rect window = screen_.window();
  const int row = screen_.absoluteCursorRow();
  switch (mode) {
    case 0:
      screen_.clearToLineEnd();
      break;
    case 1:
      screen_.clearRect(window.left, row, screen_.absoluteCursorColumn(), row);
      break;
    case 2:
      screen_.clearRect(window.left, row, window.right, row);
      break;
    default:
      break;
  }
}

void AnsiInterpreter::selectGraphicRendition() {
  // parameterIndex_ counts the semicolons, so one code more is read, at most the sixteen stored;
  // ESC [ 1 ; 31 m reads 1 then 31, and ESC [ m reads a single 0.
  const int count = std::min(parameterIndex_ + 1, kMaxParameters);
  for (int i = 0; i < count; ++i) {
    const int code = parameters_[static_cast<std::size_t>(i)];
    if (code >= 30 && code <= 37) {
      foreground_ = kDosColour[code - 30];
    } else if (code >= 40 && code <= 47) {
      background_ = kDosColour[code - 40];
    } else if (code == 38 || code == 48) {
      // Colours beyond the PC's sixteen: skip their arguments so that the "5" of
      // "38;5;n" is not taken for blink.
      const int form = parameter(i + 1, 0);
      // With the loop's own step, 38;5;n skips 5 and n, 38;2;r;g;b skips 2 and the three values,
      // and any other form skips only the next parameter.
      i += form == 5 ? 2 : form == 2 ? 4 : 1;
    } else {
      switch (code) {
        case 0:
          // DOS colour 7 on 0, with every mode off.
          foreground_ = 7;
          background_ = 0;
          bold_ = blink_ = reverse_ = concealed_ = false;
          break;
        case 1:
          bold_ = true;
          break;
        case 5:
          blink_ = true;
          break;
        case 7:
          reverse_ = true;
          break;
        case 8:
          concealed_ = true;
          break;
        case 22:
          bold_ = false;
          break;
        case 25:
          blink_ = false;
          break;
        case 27:
          reverse_ = false;
          break;
        case 28:
          concealed_ = false;
          break;
        case 39:
          foreground_ = 7;
          break;
        case 49:
          background_ = 0;
          break;
        default:
          break;
      }
    }
  }
  applyAttribute();
}

void AnsiInterpreter::applyAttribute() {
  int foreground = foreground_;
  int background = background_;
  // Reverse swaps before bold is added, so bold brightens whichever colour ends up in front;
  // concealed then uses the background for the text. E.g. foreground 2, background 1 and bold give
  // 0x1A.
  if (reverse_) std::swap(foreground, background);
  if (bold_) foreground |= 0x08;
  if (concealed_) foreground = background;
  const int blink = blink_ ? 0x80 : 0x00;
  screen_.setAttribute(static_cast<std::uint8_t>(blink | (background << 4) | foreground));
}

int AnsiInterpreter::parameter(int index, int fallback) const {
  // A parameter past the last semicolon, or stored as 0, yields the fallback; this is how ESC [ A
  // moves one row.
  if (index < 0 || index > parameterIndex_ || index >= kMaxParameters) return fallback;
  const int value = parameters_[static_cast<std::size_t>(index)];
  return value == 0 ? fallback : value;
}

}  // namespace platform

// Shows text written for the DOS ANSI.SYS console driver on a Screen: colour, cursor and
// erase sequences take effect, everything else is written as text. The bytes may arrive in
// pieces of any size; a sequence cut between two pieces is completed by the next one.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/screen.h"

namespace platform {

class AnsiInterpreter {
 public:
  // Starts from the screen's current attribute, so that a file that sets only "bold" keeps
  // the colours its caller chose. From then on the interpreter keeps its own colour state:
  // an attribute set on the screen directly lasts until the next colour sequence.
  explicit AnsiInterpreter(Screen& screen);

  // Understood: ESC [ n A/B/C/D (cursor moves, clamped to the window), ESC [ row ; col H
  // and f (1-based in the window, clamped), ESC [ n J (0 to the end of the window, 1 from
  // its start, 2 all and home), ESC [ n K (0 to the line end, 1 from the line start, 2 the
  // whole line), ESC [ ... m (colours), ESC [ s and ESC [ u (save and restore the cursor).
  // TAB moves to the next tab stop (every 8 columns). Other sequences are swallowed; an
  // ESC that starts no sequence is dropped.
  void feed(std::string_view bytes);

 private:
  enum class State : std::uint8_t { Text, Escape, EscapeIntermediate, Sequence };
  static constexpr int kMaxParameters = 16;
  // Parameters larger than any screen distance say nothing more; capping them keeps the
  // arithmetic in range whatever a file holds.
  static constexpr int kParameterCap = 9999;

  void feedSequenceByte(std::uint8_t byte);
  void runSequence(std::uint8_t final);
  void writeTab();
  void moveBy(int columns, int rows);
  void moveTo(int column, int row);
  void eraseDisplay(int mode);
  void eraseLine(int mode);
  void selectGraphicRendition();
  void applyAttribute();
  int parameter(int index, int fallback) const;

  Screen& screen_;
  State state_ = State::Text;

  // The sequence being read. An empty parameter reads as 0, which every sequence here
  // takes as its default, so no separate "given" flag is needed.
  std::array<int, kMaxParameters> parameters_{};
  int parameterIndex_ = 0;        // may pass kMaxParameters; the excess is dropped
  bool privateSequence_ = false;  // "?", "<", "=", ">" or ":" inside, or intermediate bytes

  // Graphic rendition, in DOS colour numbers.
  int foreground_ = 7;
  int background_ = 0;
  bool bold_ = false;
  bool blink_ = false;
  bool reverse_ = false;
  bool concealed_ = false;

  int savedColumn_ = 1;
  int savedRow_ = 1;
};

}  // namespace platform

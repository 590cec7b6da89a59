// A framed one- or two-row message.
#pragma once

#include <string_view>

#include "reader/ui/colors.h"

namespace kavrik {

struct UiContext;

// Where the box stands, its colours, and what happens once it is drawn. The defaults are the
// box as Kavrik shows nearly every notice: white frame on blue, yellow text, centred on
// column 40, row 12, left on the screen.
struct MessageBoxOptions {
  int centreColumn = 40;
  int row = 12;
  int frameColour = colour::white;
  int background = colour::blue;
  int textColour = colour::yellow;
  int delayMs = 0;  // how long the box stands; a key pressed meanwhile ends the wait and is dropped
  bool restore = false;  // puts back what the box covered once the delay is over
};

// Draws the box. Leaves the whole screen as the window.
void messageBox(UiContext& k, std::string_view text, const MessageBoxOptions& options = {});

// The box, then "Press any key to continue..." on the status line and a key wait.
void messageBoxThenKey(UiContext& k, std::string_view text, const MessageBoxOptions& options = {});

}  // namespace kavrik

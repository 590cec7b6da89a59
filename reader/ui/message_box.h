// A framed one- or two-row message.
#pragma once

#include <string_view>

namespace kavrik {

struct UiContext;

// Draws the box centred on centreColumn at row, waits delayMs (0: no wait; a key pressed
// meanwhile ends the wait and is dropped), and with restore set puts back what it covered.
// Leaves the whole screen as the window.
void messageBox(UiContext& k, int centreColumn, int row, int frameColour, int background,
                int textColour, int delayMs, bool restore, std::string_view text);

}  // namespace kavrik

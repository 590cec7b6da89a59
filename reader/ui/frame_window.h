// A framed rectangle whose inside becomes the active window.
#pragma once

#include <string_view>

#include "reader/ui/colors.h"

namespace kavrik {

struct UiContext;

// A rectangle of the screen in absolute coordinates, its frame included.
struct FrameRect {
  int left = 1;
  int top = 1;
  int right = 80;
  int bottom = 25;
};

struct FrameColours {
  int frame = colour::white;
  int background = colour::blue;
  int title = colour::white;
};

// Draws the frame and, unless title is empty, " title " on its top row from titleColumn on;
// the whole screen is the window afterwards.
void drawTitledFrame(UiContext& k, const FrameRect& rect, const FrameColours& colours,
                     std::string_view title, int titleColumn);

// The frame with its title at the top left; its inside, cleared in the frame's colours,
// becomes the window.
void frameWindow(UiContext& k, const FrameRect& rect, const FrameColours& colours,
                 std::string_view title);

}  // namespace kavrik

// Drawing of the double frame shared by the message box, the framed window and the menu.
#pragma once

#include "platform/screen.h"

namespace kavrik::frame {

inline constexpr unsigned char topLeft = 0xC9, topRight = 0xBB, bottomLeft = 0xC8,
                               bottomRight = 0xBC, horizontal = 0xCD, vertical = 0xBA;

// Draws the double frame of the rectangle (absolute coordinates) in the screen's current
// attribute, through the full-screen window so that nothing wraps or scrolls.
void drawDouble(platform::Screen& screen, int left, int top, int right, int bottom);

}  // namespace kavrik::frame

// Colour numbers of the PC text attribute, and the one way Kavrik sets colours.
#pragma once

namespace kavrik {

struct UiContext;

namespace colour {
inline constexpr int black = 0, blue = 1, green = 2, cyan = 3, red = 4, magenta = 5, brown = 6,
                     lightGrey = 7, darkGrey = 8, lightBlue = 9, lightGreen = 10, lightCyan = 11,
                     lightRed = 12, lightMagenta = 13, yellow = 14, white = 15;
}

// Sets the colour for following output. With colours off every foreground becomes light
// grey (below 8) or white, and every background black.
void setColors(UiContext& k, int foreground, int background);

}  // namespace kavrik

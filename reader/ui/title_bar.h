// The raised three-row title at the top of the screen.
#pragma once

namespace kavrik {

struct UiContext;

// "0.62ß" with the ß of code page 437.
inline constexpr char versionText[] = "0.62\xE1";

void drawTitleBar(UiContext& k);

}  // namespace kavrik

// A framed rectangle whose inside becomes the active window.
#pragma once

#include <string_view>

namespace kavrik {

struct UiContext;

void frameWindow(UiContext& k, int left, int top, int right, int bottom, int frameColour,
                 int background, int titleColour, std::string_view title);

}  // namespace kavrik

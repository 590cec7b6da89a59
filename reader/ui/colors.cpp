/*
 * Sets screen colours, reduced to monochrome when the configuration turns colours off.
 */
#include "reader/ui/colors.h"

#include "reader/ui/ui_context.h"

namespace kavrik {

void setColors(UiContext& k, int foreground, int background) {
  if (!k.config.on(cfg::useColors)) {
    // E.g. lightRed (12) becomes white, cyan (3) light grey.
    foreground = foreground >= colour::darkGrey ? colour::white : colour::lightGrey;
    background = colour::black;
  }
  k.screen().setForeground(foreground);
  k.screen().setBackground(background);
}

}  // namespace kavrik

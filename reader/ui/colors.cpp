#include "reader/ui/colors.h"

#include "reader/kavrik.h"

namespace kavrik {

void setColors(Kavrik& k, int foreground, int background) {
  if (!k.config.on(cfg::useColors)) {
    foreground = foreground >= colour::darkGrey ? colour::white : colour::lightGrey;
    background = colour::black;
  }
  k.screen().setForeground(foreground);
  k.screen().setBackground(background);
}

}  // namespace kavrik

// The numbered menu in a double frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reader/ui/colors.h"

namespace kavrik {

struct UiContext;

struct MenuItem {
  std::string label;        // with its own number: "1. Begin a new session"
  std::string description;  // shown on the status line while the item is selected
};

// The colours and place of a menu. The defaults are the menu as every question of Kavrik
// shows it: white frame, light magenta title, white items on blue, the selection blue on
// light grey, centred at column 40, row 12.
struct MenuOptions {
  int frameColour = colour::white;
  int titleColour = colour::lightMagenta;
  int background = colour::blue;
  int itemColour = colour::white;
  int selectedForeground = colour::blue;
  int selectedBackground = colour::lightGrey;
  int centreColumn = 40;
  int centreRow = 12;
};

// Returns the chosen item (1-based) or 0 for Esc. A digit chooses at once; Up and Down move
// the highlight without wrapping; Enter takes the highlighted item.
int C_MENU(UiContext& k, std::string_view title, const std::vector<MenuItem>& items,
           int firstSelected, const MenuOptions& options);

// The menu with the default options.
int showMenu(UiContext& k, std::string_view title, const std::vector<MenuItem>& items,
             int firstSelected);

}  // namespace kavrik

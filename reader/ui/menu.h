// The numbered menu in a double frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavrik {

struct UiContext;

struct MenuItem {
  std::string label;        // with its own number: "1. Begin a new session"
  std::string description;  // shown on the status line while the item is selected
};

// Returns the chosen item (1-based) or 0 for Esc. A digit chooses at once; Up and Down move
// the highlight without wrapping; Enter takes the highlighted item.
int C_MENU(UiContext& k, int frameColour, int titleColour, int background, int itemColour,
           int selectedForeground, int selectedBackground, const std::vector<MenuItem>& items,
           int centreColumn, int centreRow, int firstSelected, std::string_view title);

// The menu as every question of Kavrik shows it: white frame, light magenta title, white
// items on blue, the selection blue on light grey, centred at column 40, row 12.
int showMenu(UiContext& k, std::string_view title, const std::vector<MenuItem>& items,
             int firstSelected);

}  // namespace kavrik

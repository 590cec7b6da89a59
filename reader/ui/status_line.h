// Row 25: the status line.
#pragma once

#include <string_view>

namespace kavrik {

struct UiContext;

inline constexpr std::string_view pressAnyKeyText = "Press any key to continue...";

// Writes at most 79 characters at column 1 of row 25, white on black, and clears the rest
// of the row; the window, colour and cursor are left as they were.
void showStatus(UiContext& k, std::string_view text);

// "Press any key to continue..." on the status line, then a key wait.
void pressAnyKey(UiContext& k);
// The same with a detail in brackets after it, such as the directory or program concerned.
void pressAnyKey(UiContext& k, std::string_view detail);

}  // namespace kavrik

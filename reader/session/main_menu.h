// The main menu and the session chain it starts.
#pragma once

#include <string_view>

namespace kavrik {

struct Kavrik;

// A packet named here begins a new session at once, before the menu is first shown.
[[noreturn]] void runMainMenu(Kavrik& k, std::string_view firstPacket = {});

enum class SessionKind { New, Continued };

// Runs the steps of one session in order until one sends the user back to the main menu.
// A new session on a given packet path skips the file picker.
void runSessionChain(Kavrik& k, SessionKind kind, std::string_view packet = {});

}  // namespace kavrik

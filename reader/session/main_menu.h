// The main menu and the session chain it starts.
#pragma once

namespace kavrik {

struct Kavrik;

[[noreturn]] void runMainMenu(Kavrik& k);

enum class SessionKind { New, Continued };

// Runs the steps of one session in order until one sends the user back to the main menu.
void runSessionChain(Kavrik& k, SessionKind kind);

}  // namespace kavrik

// What happens when the user presses Ctrl-C (Ctrl-Break).
#pragma once

namespace kavrik {

struct Kavrik;

// Shows the notice, says goodbye and ends the program at once: nothing of the session is
// saved. Runs in normal program context when the console notices the key.
[[noreturn]] void onCtrlBreak(Kavrik& k);

// The exit status of a program ended by Ctrl-C.
inline constexpr int ctrlBreakExitStatus = 130;

}  // namespace kavrik

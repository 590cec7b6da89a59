// The prompt line that the reader's command loops draw before they read a command.
#pragma once

#include <string_view>

namespace kavrik {

struct Kavrik;

// Prompt types of the configuration: conference only, with the BBS name, with the time, or
// both.
inline constexpr int promptConference = 1;
inline constexpr int promptBbsConference = 2;
inline constexpr int promptConferenceTime = 3;
inline constexpr int promptBbsConferenceTime = 4;

// Replaces the cursor's row (or row 25 with promptOn25th) by the prompt, e.g.
// "(Local) Read Command (9:05): " with the command name in its caller's colour, and leaves
// the cursor after it for the line editor. A long BBS name is shortened for the prompt; an
// unknown prompt type writes an internal-error notice instead.
void drawPrompt(Kavrik& k, int colour, std::string_view commandName, std::string_view conference,
                std::string_view bbsName, int promptType, bool promptOn25th);

}  // namespace kavrik

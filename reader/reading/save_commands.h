// The read-mode commands that leave the reader's own screen: "save" writes the current
// message to a text file, "split" copies the rest of the pad into a file, "os" runs the
// command interpreter and "command" runs one command through it, optionally after saving
// the current message for the command to work on.
#pragma once

#include <string_view>

#include "platform/dos_file.h"

namespace kavrik {

struct Kavrik;

// Writes the current message (k.readMode.currentMessage) of the open pad as the display
// shows it: an OMEN header in its displayed form, a pad header as it stands, then the text
// converted with incomingConversion. out is a text-mode writer, so the file gets CR LF.
void writeMessageToFile(Kavrik& k, platform::TextWriter& out);

// The commands take their words from k.readMode.words; wordCount is how many there are.
// They report only on the reading screen.
void saveCommand(Kavrik& k, int wordCount);
void splitCommand(Kavrik& k, int wordCount);
// The line a shell starts under; replies mode's has no full stop.
inline constexpr std::string_view readModeShellNotice = "Type EXIT to return to Kavrik.\n\n";
inline constexpr std::string_view repliesShellNotice = "Type EXIT to return to Kavrik\n\n";
void osCommand(Kavrik& k, std::string_view notice = readModeShellNotice);
void commandCommand(Kavrik& k, int wordCount);

// After a command that moved the pad: the header goes back to the current message for the
// prompt. Without a current message there still is none afterwards.
void readSummaryKeepingPosition(Kavrik& k);

}  // namespace kavrik

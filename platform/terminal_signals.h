// The signals that concern a full-screen terminal program. Handlers only set a flag and
// write a byte to a self-pipe, so that a poll on the pipe wakes up; the program acts on the
// flags in its normal course. The exceptions are the signals after which there is no normal
// course: SIGTERM and SIGHUP end the program wherever it is, and the crash signals take
// their default action; both handlers first put the terminal back (with async-signal-safe
// calls only).
#pragma once

#include <termios.h>

#include <string_view>

namespace platform::terminal_signals {

// Installs the handlers once per process; returns the self-pipe's read end.
int install();

// Reads away the pipe's bytes; the flags below keep what they meant.
void drainPipe();

bool takeInterrupt();  // SIGINT
bool takeResize();     // SIGWINCH
bool takeContinue();   // SIGCONT

// SIGTSTP: caught (taken with takeStop) while the program owns the terminal, so that it can
// put the terminal back before it stops; its default action otherwise, so that a child
// program and the program stop together as the shell expects.
void catchStop(bool caught);
bool takeStop();
// Whether the program was started with SIGTSTP ignored: then it never stops.
bool stopIgnored();
// Stops the process group as SIGTSTP's default action does; returns once it is continued.
void stopProcess();

// What a crash must undo: bytes for the output terminal and, when it is set, the input
// terminal's attributes. Kept in static storage for the handler.
void armEmergencyRestore(int outputFd, std::string_view sequence, int inputFd,
                         const termios* saved);
void disarmEmergencyRestore();

}  // namespace platform::terminal_signals

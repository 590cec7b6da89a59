#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/process.h"
#include "platform/replace_file.h"

namespace platform::terminal_signals {
namespace {

volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t continued = 0;
int pipeFds[2] = {-1, -1};

// The emergency restore's data; written only while no crash can read it half-done.
struct EmergencyRestore {
  char sequence[64] = {};
  std::size_t length = 0;
  int outputFd = -1;
  int inputFd = -1;
  termios saved{};
  bool haveSaved = false;
};
EmergencyRestore emergency;
volatile std::sig_atomic_t emergencyArmed = 0;
struct sigaction previousAction[NSIG];
// SIGTSTP as the program found it: a parent that ignores it has stopping turned off.
struct sigaction inheritedStop {};

void wake();
void onInterrupt(int);
void onResize(int);
void onStop(int);
void onContinue(int);
void onTermination(int signal);
void onCrash(int signal);
void restoreTerminal();
void handle(int signal, void (*handler)(int), int flags);

}  // namespace

int install() {
  static const int readEnd = [] {
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) pipeFds[0] = pipeFds[1] = -1;
    handle(SIGINT, onInterrupt, SA_RESTART);
    handle(SIGWINCH, onResize, SA_RESTART);
    handle(SIGTERM, onTermination, SA_RESTART);
    handle(SIGHUP, onTermination, SA_RESTART);
    handle(SIGCONT, onContinue, SA_RESTART);
    sigaction(SIGTSTP, nullptr, &inheritedStop);
    // Not blocked inside the handler, so that raising the signal again under the action
    // it had before (the default, or a sanitizer's report) ends the program at once.
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
      sigaction(signal, nullptr, &previousAction[signal]);
      handle(signal, onCrash, SA_NODEFER);
    }
    return pipeFds[0];
  }();
  return readEnd;
}

void drainPipe() {
  if (pipeFds[0] < 0) return;
  char buffer[64];
  while (read(pipeFds[0], buffer, sizeof buffer) > 0) {
  }
}

bool takeInterrupt() {
  const bool was = interrupted != 0;
  interrupted = 0;
  return was;
}

bool takeResize() {
  const bool was = resized != 0;
  resized = 0;
  return was;
}

bool takeContinue() {
  const bool was = continued != 0;
  continued = 0;
  return was;
}

void catchStop(bool caught) {
  if (stopIgnored()) return;
  if (caught) {
    handle(SIGTSTP, onStop, SA_RESTART);
  } else {
    sigaction(SIGTSTP, &inheritedStop, nullptr);
  }
}

bool stopIgnored() {
  return inheritedStop.sa_handler == SIG_IGN;
}

bool takeStop() {
  const bool was = stopRequested != 0;
  stopRequested = 0;
  return was;
}

void stopProcess() {
  if (stopIgnored()) return;
  struct sigaction previous {};
  sigaction(SIGTSTP, nullptr, &previous);
  signal(SIGTSTP, SIG_DFL);
  // The whole process group, as Ctrl-Z on a terminal in its ordinary mode would stop it,
  // so that a shell script that started us stops too. In an orphaned process group (no
  // shell with job control above us) the system discards the stop and this returns at once.
  kill(0, SIGTSTP);
  sigaction(SIGTSTP, &previous, nullptr);
}

void armEmergencyRestore(int outputFd, std::string_view sequence, int inputFd,
                         const termios* saved) {
  emergencyArmed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  emergency.length = std::min(sequence.size(), sizeof emergency.sequence);
  std::memcpy(emergency.sequence, sequence.data(), emergency.length);
  emergency.outputFd = outputFd;
  emergency.inputFd = inputFd;
  emergency.haveSaved = saved != nullptr;
  if (saved != nullptr) emergency.saved = *saved;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  emergencyArmed = 1;
}

void disarmEmergencyRestore() {
  emergencyArmed = 0;
}

namespace {

void wake() {
  if (pipeFds[1] < 0) return;
  const int savedErrno = errno;
  const char byte = 0;
  [[maybe_unused]] const auto written = write(pipeFds[1], &byte, 1);
  errno = savedErrno;
}

void onInterrupt(int) {
  interrupted = 1;
  wake();
}

void onResize(int) {
  resized = 1;
  wake();
}

void onStop(int) {
  stopRequested = 1;
  wake();
}

void onContinue(int) {
  continued = 1;
  wake();
}

// Ends the program here and now, whatever it is busy with (a long conversion need not look
// at a flag): the child it waits for goes too, a file being replaced is dropped so that the
// old one stays whole, and the terminal is put back as after a crash.
void onTermination(int signal) {
  forwardToRunningChild(signal);
  discardUnfinishedReplacement();
  restoreTerminal();
  _exit(128 + signal);
}

void onCrash(int signal) {
  restoreTerminal();
  // An ignored fault would only come back; it ends the program instead.
  if (previousAction[signal].sa_handler == SIG_IGN) previousAction[signal].sa_handler = SIG_DFL;
  sigaction(signal, &previousAction[signal], nullptr);
  raise(signal);
}

void restoreTerminal() {
  if (emergencyArmed == 0) return;
  emergencyArmed = 0;
  const int savedErrno = errno;
  [[maybe_unused]] const auto written =
      write(emergency.outputFd, emergency.sequence, emergency.length);
  if (emergency.haveSaved) tcsetattr(emergency.inputFd, TCSANOW, &emergency.saved);
  errno = savedErrno;
}

void handle(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

}  // namespace

}  // namespace platform::terminal_signals

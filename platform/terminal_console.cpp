#include "platform/terminal_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/cp437.h"
#include "platform/terminal_signals.h"

namespace platform {
namespace {

constexpr std::string_view kEnterAlternateScreen = "\x1b[?1049h";
constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";
constexpr int kCtrlZ = 26;

std::string restoreSequence() {
  return std::string(kRendererReset) + std::string(kLeaveAlternateScreen);
}

int millisecondsBetween(std::chrono::steady_clock::time_point from,
                        std::chrono::steady_clock::time_point to);

}  // namespace

TerminalConsole::TerminalConsole(std::string programName, int inputFd, int outputFd)
    : programName_(std::move(programName)),
      inputFd_(inputFd),
      outputFd_(outputFd),
      signalFd_(terminal_signals::install()),
      lastTick_(std::chrono::steady_clock::now()) {
  inputIsTerminal_ = isatty(inputFd_) == 1 && tcgetattr(inputFd_, &saved_) == 0;
  options_.trueColour = terminalHasTrueColour(std::getenv("COLORTERM"));
}

TerminalConsole::~TerminalConsole() {
  leaveFullScreen();
  leaveRawMode();
}

void TerminalConsole::pauseMs(int milliseconds) {
  pause(milliseconds, false);
}

bool TerminalConsole::pauseUnlessKey(int milliseconds) {
  return pause(milliseconds, true);
}

bool TerminalConsole::pause(int milliseconds, bool keyEnds) {
  present();
  // What was typed before the pause began is typed ahead, for what follows it.
  if (keyEnds) readInput(0);
  const std::size_t typedBefore = pending().size();
  const Instant deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, milliseconds));
  for (;;) {
    // Keys typed meanwhile are kept for later; a Ctrl-C among them is acted on now.
    handleSignals();
    if (breakPending_) checkBreak();
    if (keyEnds && pending().size() > typedBefore) {
      const auto key = pending().begin() + static_cast<std::ptrdiff_t>(typedBefore);
      // An extended key is one key: its scan code goes with it.
      const bool extended = *key == key::kExtended && key + 1 != pending().end();
      pending().erase(key, key + (extended ? 2 : 1));
      return true;
    }
    const int left = millisecondsBetween(std::chrono::steady_clock::now(), deadline);
    if (left <= 0) return false;
    readInput(left);
  }
}

void TerminalConsole::present() {
  handleSignals();
  const int bells = screen().takeBells();
  if (bells > 0) write(std::string(static_cast<std::size_t>(std::min(bells, 3)), '\a'));
  if (!fullScreen_ || suspended_ || tooSmall_) return;
  showScreen();
}

void TerminalConsole::enterFullScreen() {
  if (fullScreen_) return;
  fullScreen_ = true;
  terminal_signals::catchStop(true);
  enterRawMode();
  write(kEnterAlternateScreen);
  terminal_signals::armEmergencyRestore(outputFd_, restoreSequence(), inputFd_,
                                        raw_ ? &saved_ : nullptr);
  shown_.reset();
  checkSize();
}

void TerminalConsole::leaveFullScreen() {
  if (!fullScreen_) return;
  fullScreen_ = false;
  terminal_signals::catchStop(false);
  terminal_signals::disarmEmergencyRestore();
  write(restoreSequence());
  suspended_ = false;
  leaveRawMode();
  shown_.reset();
  std::string held;
  held.swap(heldBack_);
  printLine(held);
}

void TerminalConsole::printLine(std::string_view text) {
  if (fullScreen_) {
    heldBack_.append(text);
    return;
  }
  std::string out = cp437ToUtf8(text);
  // A terminal that does not turn LF into CR LF itself would leave the next line indented.
  termios current{};
  if (isatty(outputFd_) == 1 && tcgetattr(outputFd_, &current) == 0 &&
      ((current.c_oflag & OPOST) == 0 || (current.c_oflag & ONLCR) == 0)) {
    std::string converted;
    for (const char c : out) {
      if (c == '\n') converted.push_back('\r');
      converted.push_back(c);
    }
    out.swap(converted);
  }
  write(out);
}

void TerminalConsole::suspend() {
  if (suspended_ || !fullScreen_) return;
  present();
  suspended_ = true;
  terminal_signals::catchStop(false);
  terminal_signals::disarmEmergencyRestore();
  // The alternate screen stays: the child writes below what the program showed.
  write(kRendererReset);
  leaveRawMode();
}

int TerminalConsole::waitAfterChild(std::string_view text) {
  if (!suspended_) return readKey();
  write(cp437ToUtf8(text));
  enterRawMode();
  int code = -1;
  while (code < 0) {
    fillKeys(-1);
    if (!pending().empty()) {
      code = pending().front();
      pending().pop_front();
      // An extended key is one key: its scan code goes with it.
      if (code == key::kExtended && !pending().empty()) pending().pop_front();
    } else if (breakPending_) {
      breakPending_ = false;  // Ctrl-C here only ends the wait
      code = 3;
    }
  }
  leaveRawMode();
  return code;
}

void TerminalConsole::resume() {
  if (!suspended_) return;
  // A Ctrl-C typed while the child had the terminal was meant for the child; a resize
  // needs no more than the repaint that follows anyway.
  handleSignals();
  suspended_ = false;
  terminal_signals::catchStop(true);
  retakeTerminal();
}

bool TerminalConsole::fillKeys(int timeoutMs) {
  const Instant start = std::chrono::steady_clock::now();
  tickDecoder();
  handleSignals();
  if (!pending().empty()) return true;
  if (breakPending_) return false;
  for (;;) {
    int left = -1;
    if (timeoutMs >= 0) {
      left = std::max(0, timeoutMs - millisecondsBetween(start, std::chrono::steady_clock::now()));
    }
    // Nothing will ever come: a program waiting for a key would wait forever. A look
    // (timeout 0) is no wait, so the program may still finish what it is doing.
    if (inputEnded_ && decoder_.msUntilResolved() < 0 && timeoutMs != 0) endOnSignal(SIGHUP);
    readInput(left);
    if (!pending().empty()) return true;
    if (breakPending_ || left == 0) return false;
  }
}

bool TerminalConsole::takeBreak() {
  handleSignals();
  const bool was = breakPending_;
  breakPending_ = false;
  return was;
}

// Waits at most timeoutMs (-1: no limit) for input or a signal, and takes in what came.
void TerminalConsole::readInput(int timeoutMs) {
  int wait = timeoutMs;
  const int escape = decoder_.msUntilResolved();
  if (escape >= 0 && (wait < 0 || escape < wait)) wait = escape;
  pollfd fds[2] = {{signalFd_, POLLIN, 0}, {inputFd_, POLLIN, 0}};
  const nfds_t count = inputEnded_ ? 1 : 2;
  const int ready = poll(fds, count, wait);
  if (ready > 0 && count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) {
    char buffer[256];
    const ssize_t got = read(inputFd_, buffer, sizeof buffer);
    if (got > 0) {
      tickDecoder();  // the time that passed before these bytes came
      deliver(decoder_.push(std::string_view(buffer, static_cast<std::size_t>(got))));
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      inputEnded_ = true;
    }
  }
  tickDecoder();
  handleSignals();
}

void TerminalConsole::deliver(const std::vector<int>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == key::kExtended && i + 1 < keys.size()) {
      pending().push_back(keys[i]);
      pending().push_back(keys[++i]);
    } else if (keys[i] == 3) {
      breakPending_ = true;  // Ctrl-C, as a byte in raw mode
    } else if (keys[i] == kCtrlZ && inputIsTerminal_ && fullScreen_ && !suspended_) {
      stopPending_ = true;  // as a byte in raw mode, as SIGTSTP would be without it
    } else {
      pending().push_back(keys[i]);
    }
  }
}

void TerminalConsole::tickDecoder() {
  const Instant now = std::chrono::steady_clock::now();
  const int elapsed = millisecondsBetween(lastTick_, now);
  if (elapsed <= 0) return;
  lastTick_ = now;
  deliver(decoder_.tick(elapsed));
}

void TerminalConsole::handleSignals() {
  terminal_signals::drainPipe();
  if (terminal_signals::takeInterrupt() && !suspended_) breakPending_ = true;
  const bool stop = terminal_signals::takeStop() || std::exchange(stopPending_, false);
  if (stop && fullScreen_ && !suspended_) stopForShell();
  // Continued after a stop that was not ours to see (SIGSTOP): the shell may have changed
  // the terminal meanwhile.
  if (terminal_signals::takeContinue() && fullScreen_ && !suspended_) retakeTerminal();
  if (terminal_signals::takeResize() && fullScreen_ && !suspended_) {
    shown_.reset();
    if (checkSize()) showScreen();
  }
}

void TerminalConsole::stopForShell() {
  terminal_signals::disarmEmergencyRestore();
  write(restoreSequence());
  leaveRawMode();
  terminal_signals::stopProcess();
  terminal_signals::takeContinue();  // the continue that brought us back
  retakeTerminal();
}

void TerminalConsole::retakeTerminal() {
  raw_ = false;  // whatever the terminal's settings are now, raw mode is set afresh
  enterRawMode();
  write(kEnterAlternateScreen);
  terminal_signals::armEmergencyRestore(outputFd_, restoreSequence(), inputFd_,
                                        raw_ ? &saved_ : nullptr);
  shown_.reset();
  if (checkSize()) showScreen();
}

void TerminalConsole::endOnSignal(int signal) {
  leaveFullScreen();
  leaveRawMode();
  // Ended from outside, or the terminal is gone: nothing more of the program runs, as after
  // Ctrl-Break, and no exit handler may wait on a terminal that is no longer there.
  _exit(128 + signal);
}

void TerminalConsole::showScreen() {
  Frame next = captureFrame(screen());
  const std::string bytes = render(shown_ ? &*shown_ : nullptr, next, options_);
  write(bytes);
  shown_ = next;
}

// Shows the notice while the terminal is too small; true when the screen fits.
bool TerminalConsole::checkSize() {
  winsize size{};
  const bool known = ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
  // Most terminals open with 24 rows: they show all of the screen but its top row.
  tooSmall_ = known && (size.ws_col < Screen::kColumns || size.ws_row < Screen::kRows - 1);
  const int hiddenRows = known && size.ws_row == Screen::kRows - 1 ? 1 : 0;
  if (hiddenRows != options_.hiddenRows) {
    options_.hiddenRows = hiddenRows;
    shown_.reset();
  }
  if (tooSmall_) {
    shown_.reset();
    // Autowrap on for the notice, so that a narrow terminal shows all of it.
    write("\x1b[0m\x1b[H\x1b[2J\x1b[?7h" + programName_ +
          " needs a terminal of at least 80x24 characters; this one is " +
          std::to_string(size.ws_col) + "x" + std::to_string(size.ws_row) + ".\x1b[?7l");
  }
  return !tooSmall_;
}

void TerminalConsole::enterRawMode() {
  if (raw_ || !inputIsTerminal_) return;
  termios raw = saved_;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // ISIG off: Ctrl-C and Ctrl-Z arrive as bytes in the key stream, so that the program
  // acts on them with the terminal put back first, and Ctrl-\ cannot kill the program
  // behind the user's back with the terminal in raw mode.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // Keys typed before the switch stay in the queue.
  if (tcsetattr(inputFd_, TCSADRAIN, &raw) == 0) raw_ = true;
}

void TerminalConsole::leaveRawMode() {
  if (!raw_) return;
  tcsetattr(inputFd_, TCSADRAIN, &saved_);
  raw_ = false;
}

void TerminalConsole::write(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t written = ::write(outputFd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && errno == EAGAIN) {
      pollfd fd = {outputFd_, POLLOUT, 0};
      poll(&fd, 1, 100);
    } else {
      return;  // the terminal is gone; nothing to show it on
    }
  }
}

namespace {

int millisecondsBetween(std::chrono::steady_clock::time_point from,
                        std::chrono::steady_clock::time_point to) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
  return static_cast<int>(std::clamp<long long>(ms, -1'000'000'000LL, 1'000'000'000LL));
}

}  // namespace

}  // namespace platform

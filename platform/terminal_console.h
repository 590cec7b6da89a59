// The console on a real terminal: the screen model drawn with ANSI sequences in the
// terminal's alternate screen, keys decoded from what the terminal sends, waits that sleep
// in poll. Ctrl-C sets the break flag, whether it arrives as a byte (raw mode) or as SIGINT.
// The terminal is put back on every way out: leaving full-screen mode, destruction, SIGTERM
// and SIGHUP (which then end the program with status 128 + signal), and crash signals.
// Ctrl-Z stops the program with the terminal put back, and a repaint follows its return.
// Signals are process-wide, so there is one TerminalConsole at a time.
#pragma once

#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/renderer.h"

namespace platform {

class TerminalConsole final : public Console {
 public:
  // programName opens the notice shown while the terminal is smaller than the screen.
  explicit TerminalConsole(std::string programName, int inputFd = 0, int outputFd = 1);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void pauseMs(int milliseconds) override;
  bool pauseUnlessKey(int milliseconds) override;
  void present() override;
  void enterFullScreen() override;
  void leaveFullScreen() override;
  void printLine(std::string_view text) override;
  void suspend() override;
  void resume() override;
  int waitAfterChild(std::string_view text) override;

 protected:
  bool fillKeys(int timeoutMs) override;
  bool takeBreak() override;

 private:
  using Instant = std::chrono::steady_clock::time_point;

  bool pause(int milliseconds, bool keyEnds);
  void readInput(int timeoutMs);
  void deliver(const std::vector<int>& keys);
  void tickDecoder();
  void handleSignals();
  void endOnSignal(int signal);
  // Ctrl-Z: the terminal goes back to the shell, the process stops, and on its return the
  // terminal is taken again and the screen repainted.
  void stopForShell();
  void retakeTerminal();
  void showScreen();
  bool checkSize();
  void enterRawMode();
  void leaveRawMode();
  void write(std::string_view bytes) const;

  std::string programName_;
  int inputFd_;
  int outputFd_;
  int signalFd_;
  // Filled by the constructor's first initializer, so it must be declared before it.
  termios saved_{};
  bool inputIsTerminal_ = false;
  bool raw_ = false;
  bool fullScreen_ = false;
  bool suspended_ = false;
  bool tooSmall_ = false;
  bool breakPending_ = false;
  bool stopPending_ = false;
  bool inputEnded_ = false;
  KeyDecoder decoder_;
  Instant lastTick_;
  RenderOptions options_;
  std::optional<Frame> shown_;  // what the terminal shows; none when it must be redrawn
  std::string heldBack_;
};

}  // namespace platform

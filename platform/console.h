// The console as the program sees it: the screen model, the keyboard and the passing of
// time. The terminal backend and the headless test console both implement it.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace platform {

// PC key codes: a plain key is its character code; an extended key arrives as 0 followed by
// its scan code.
namespace key {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kCtrlEnter = 10;  // Ctrl-J on a terminal
inline constexpr int kEnter = 13;
inline constexpr int kCtrlX = 24;
inline constexpr int kEscape = 27;
inline constexpr int kExtended = 0;
// Scan codes of the extended keys.
inline constexpr int kShiftTab = 15;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPageUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPageDown = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;
}  // namespace key

class Console {
 public:
  virtual ~Console() = default;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Keyboard. readKey blocks until a key arrives. Both run the break handler when the
  // user has pressed Ctrl-C since the last look.
  bool keyWaiting();
  int readKey();
  void pushBackKey(int code) { pending_.push_front(code); }
  // Waits at most timeoutMs for a key; true when one is waiting. Shows the screen first.
  bool waitForKey(int timeoutMs);

  // Shows the screen, then waits; a break is noticed during the wait.
  virtual void pauseMs(int milliseconds) = 0;
  // The same for a notice the user may cut short: a key pressed during the wait ends it and
  // is dropped (keys typed before it began stay for what follows). True when a key ended it.
  virtual bool pauseUnlessKey(int milliseconds) {
    pauseMs(milliseconds);
    return false;
  }

  // Brings the device up to date with the screen model. Every wait does this itself.
  virtual void present() = 0;

  // Full-screen mode: the program's own screen (the terminal's alternate screen). Text
  // printed with printLine outside it appears in the user's normal terminal, so start-up
  // failures and the farewell stay visible after the program has ended.
  virtual void enterFullScreen() = 0;
  virtual void leaveFullScreen() = 0;
  // Text in code page 437 for the user's normal terminal; while full-screen it is kept and
  // printed when full-screen mode ends.
  virtual void printLine(std::string_view text) = 0;

  // Hands the terminal to a child program and takes it back with a full repaint. While the
  // child runs the terminal keeps showing the program's screen, so that what the child
  // writes follows it, as on a console that both share.
  virtual void suspend() = 0;
  virtual void resume() = 0;
  // While suspended: shows text (code page 437) after what the child left on the terminal
  // and waits there for a key, so the child's output stays readable until the user is done
  // with it. Returns the key's first code.
  // A console without a terminal of its own just waits.
  virtual int waitAfterChild(std::string_view /*text*/) { return readKey(); }

  // Called, in normal program context, when a Ctrl-C / Ctrl-Break has been noticed.
  void setBreakHandler(std::function<void()> handler) { breakHandler_ = std::move(handler); }

 protected:
  // Backends deliver decoded key codes (0 and scan code for extended keys) into pending().
  std::deque<int>& pending() { return pending_; }
  // Reads whatever input the device has, waiting at most timeoutMs (-1: forever, 0: a
  // look); returns false when the wait ended without a key.
  virtual bool fillKeys(int timeoutMs) = 0;
  // True once per Ctrl-C that the device saw.
  virtual bool takeBreak() = 0;
  void checkBreak();

 private:
  Screen screen_;
  std::deque<int> pending_;
  std::function<void()> breakHandler_;
};

}  // namespace platform

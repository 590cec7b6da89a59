// A console without a terminal: keys come from a script, time from a FixedClock, and what
// the program prints outside the full screen is kept for the test to read. A script that
// runs dry while the program waits for a key fails the test with the screen printed, so a
// test can never hang.
#pragma once

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"

namespace kavrik::test {

// Thrown when the program waits for a key the script does not have.
struct ScriptRanDry : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class HeadlessConsole final : public platform::Console {
 public:
  explicit HeadlessConsole(platform::FixedClock& clock) : clock_(clock) {}

  // Queues keys as PC codes: a string's bytes as typed, or single codes.
  void type(std::string_view text);
  void press(int code);
  void pressExtended(int scanCode);  // 0 and the scan code
  // Queues a Ctrl-C, noticed at the next key read after the keys queued before it.
  void pressBreak();
  // A key pressed while the next timed notice stands (the script's keys count as typed
  // ahead, before it).
  void pressDuringPause(int code) { duringPause_.push_back(code); }

  void pauseMs(int milliseconds) override;
  bool pauseUnlessKey(int milliseconds) override;
  void present() override { ++presents_; }
  void enterFullScreen() override { fullScreen_ = true; }
  void leaveFullScreen() override;
  void printLine(std::string_view text) override;
  void suspend() override {
    ++suspends_;
    suspendColumn_ = screen().cursorColumn();
    shownAtLastSuspend_ = screen().dump();
  }
  void resume() override {}
  int waitAfterChild(std::string_view text) override;

  // What reached the user's normal terminal.
  const std::string& printed() const { return printed_; }
  // What the program showed after its child programs' output.
  const std::string& afterChild() const { return afterChild_; }
  bool fullScreen() const { return fullScreen_; }
  int suspends() const { return suspends_; }
  // Where the cursor stood when the terminal was last handed to a child.
  int suspendColumn() const { return suspendColumn_; }
  // The screen as the last child program found it.
  const std::string& shownAtLastSuspend() const { return shownAtLastSuspend_; }
  std::size_t keysLeft() const { return script_.size(); }
  // The screen as the last pause showed it, for notices that are gone once it ends.
  const std::string& shownAtLastPause() const { return shownAtLastPause_; }

 protected:
  bool fillKeys(int timeoutMs) override;
  bool takeBreak() override;

 private:
  static constexpr int kBreak = -1;

  platform::FixedClock& clock_;
  std::deque<int> script_;
  std::deque<int> duringPause_;
  std::string printed_;
  std::string afterChild_;
  std::string heldBack_;
  std::string shownAtLastPause_;
  bool fullScreen_ = false;
  bool breakPending_ = false;
  int presents_ = 0;
  long long idleMs_ = 0;      // fake time spent waiting since the last key
  long long emptyLooks_ = 0;  // looks at an empty script since the last key
  int suspends_ = 0;
  int suspendColumn_ = 0;
  std::string shownAtLastSuspend_;
};

}  // namespace kavrik::test

/*
 * Feeds the program keys from a script and moves a FixedClock forward while it waits. Text printed
 * during full screen is held back until full screen ends. fillKeys hands over one scripted code
 * per call and turns the break marker into a flag for takeBreak. With an empty script it advances
 * the clock by the timeout, or throws ScriptRanDry with the screen dump. pauseMs records the
 * screen and adds to the idle time, and fillKeys resets that idle time whenever a key arrives.
 */
#include "tests/support/headless_console.h"

namespace kavrik::test {

void HeadlessConsole::type(std::string_view text) {
  for (const char c : text) script_.push_back(static_cast<unsigned char>(c));
}

void HeadlessConsole::press(int code) {
  script_.push_back(code);
}

void HeadlessConsole::pressExtended(int scanCode) {
  // An extended key is queued as two codes, 0 and then the scan code, which is how the program
  // reads them.
  script_.push_back(0);
  script_.push_back(scanCode);
}

int HeadlessConsole::waitAfterChild(std::string_view text) {
  afterChild_.append(text);
  const int code = readKey();
  // The scan code of an extended key is read and dropped, so it is not left behind for the next
  // read.
  if (code == platform::key::kExtended) readKey();
  return code;
}

void HeadlessConsole::pressBreak() {
  script_.push_back(kBreak);
}

void HeadlessConsole::leaveFullScreen() {
  fullScreen_ = false;
  // Held-back text is released in order, after whatever was printed before full screen began.
  printed_ += heldBack_;
  heldBack_.clear();
}

void HeadlessConsole::printLine(std::string_view text) {
  (fullScreen_ ? heldBack_ : printed_).append(text);
}

void HeadlessConsole::pauseMs(int milliseconds) {
  shownAtLastPause_ = screen().dump();
  clock_.advanceMs(milliseconds);
  idleMs_ += milliseconds;
}

bool HeadlessConsole::pauseUnlessKey(int milliseconds) {
  if (duringPause_.empty()) {
    pauseMs(milliseconds);
    return false;
  }
  duringPause_.pop_front();
  return true;
}

bool HeadlessConsole::fillKeys(int timeoutMs) {
  if (!script_.empty()) {
    idleMs_ = 0;
    emptyLooks_ = 0;
    // The break marker yields no key and returns false. Codes queued after it wait for the next
    // read.
    if (script_.front() == kBreak) {
      script_.pop_front();
      breakPending_ = true;
      return false;
    }
    pending().push_back(script_.front());
    script_.pop_front();
    return true;
  }
  // A program that polls or pauses forever on an empty script would hang the test.
  if (timeoutMs < 0 || idleMs_ > 3'600'000 || ++emptyLooks_ > 10'000'000) {
    throw ScriptRanDry("the program waits for a key, the script has none; screen:\n" +
                       screen().dump());
  }
  // Each empty poll moves the clock on by its timeout, so loops that wait on the clock still end.
  clock_.advanceMs(timeoutMs);
  idleMs_ += timeoutMs;
  return false;
}

bool HeadlessConsole::takeBreak() {
  // A pending break is reported once and then cleared.
  const bool was = breakPending_;
  breakPending_ = false;
  return was;
}

}  // namespace kavrik::test

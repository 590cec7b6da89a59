/*
 * Hands out queued keys, reads the device only when the queue is empty, and checks for a break
 * around every read.
 */
#include "platform/console.h"

namespace platform {

bool Console::keyWaiting() {
  checkBreak();
  if (pending_.empty()) {
    // A zero timeout only looks, so this never blocks.
    fillKeys(0);
    checkBreak();
  }
  return !pending_.empty();
}

int Console::readKey() {
  checkBreak();
  while (pending_.empty()) {
    present();
    fillKeys(-1);
    checkBreak();
  }
  const int code = pending_.front();
  pending_.pop_front();
  return code;
}

bool Console::waitForKey(int timeoutMs) {
  checkBreak();
  if (pending_.empty()) {
    present();
    fillKeys(timeoutMs);
    checkBreak();
  }
  return !pending_.empty();
}

void Console::checkBreak() {
  if (takeBreak() && breakHandler_) breakHandler_();
}

}  // namespace platform

// A console for fuzz targets: draws nowhere, never pauses, and answers key waits from a
// script and then with one key for ever, so every dialogue a target reaches comes to an end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "platform/console.h"

namespace kavrik::fuzz {

class FuzzConsole final : public platform::Console {
 public:
  // With answerPolls off, a look for a waiting key (no timeout) finds none once the script
  // has run out, as when the user has stopped typing.
  explicit FuzzConsole(char answer, std::string script = {}, bool answerPolls = true)
      : script_(std::move(script)), answer_(answer), answerPolls_(answerPolls) {}

  void pauseMs(int /*milliseconds*/) override {}
  void present() override {}
  void enterFullScreen() override {}
  void leaveFullScreen() override {}
  void printLine(std::string_view /*text*/) override {}
  void suspend() override {}
  void resume() override {}

 protected:
  bool fillKeys(int timeoutMs) override {
    if (next_ < script_.size()) {
      pending().push_back(static_cast<unsigned char>(script_[next_++]));
      return true;
    }
    if (timeoutMs == 0 && !answerPolls_) return false;
    pending().push_back(static_cast<unsigned char>(answer_));
    return true;
  }
  bool takeBreak() override { return false; }

 private:
  std::string script_;
  std::size_t next_ = 0;
  char answer_;
  bool answerPolls_;
};

}  // namespace kavrik::fuzz

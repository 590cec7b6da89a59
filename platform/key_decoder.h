// Turns what a terminal sends for the keyboard into PC key codes: plain keys as their CP437
// code, extended keys as 0 followed by the scan code. A push decoder: bytes go in as they
// arrive, keys come out as soon as they are complete. A lone Esc cannot be told from the
// start of a key's escape sequence until a short time has passed without more bytes; tick
// tells the decoder how much time has passed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class KeyDecoder {
 public:
  // How long an incomplete sequence waits for its remaining bytes. Terminals send a key's
  // sequence in one write; a person cannot type Esc and the next key this fast.
  static constexpr int kEscapeTimeoutMs = 50;

  // Decodes the bytes and returns the keys they complete.
  std::vector<int> push(std::string_view bytes);
  // Time passed since the last push or tick. Returns the keys that held input resolves to
  // once it has waited kEscapeTimeoutMs: a lone Esc, Esc and the next character for an
  // Alt key; an unfinished sequence or character is dropped.
  std::vector<int> tick(int elapsedMs);
  // Milliseconds until held input resolves; -1 when nothing is held.
  int msUntilResolved() const;

 private:
  enum class State { Ground, Escape, Csi, CsiLinux, Ss3, Utf8 };

  void decode(unsigned char byte, std::vector<int>& keys);
  void ground(unsigned char byte, std::vector<int>& keys);
  void escape(unsigned char byte, std::vector<int>& keys);
  void sequence(unsigned char byte, std::vector<int>& keys);
  void utf8(unsigned char byte, std::vector<int>& keys);
  void finishCsi(unsigned char final, std::vector<int>& keys) const;
  void finishSs3(unsigned char final, std::vector<int>& keys) const;

  State state_ = State::Ground;
  int waitedMs_ = 0;
  std::string parameters_;    // of the escape sequence being read
  bool oddSequence_ = false;  // too long or with bytes no key sends: swallowed at its end
  char32_t codePoint_ = 0;    // of the UTF-8 character being read
  int continuations_ = 0;     // continuation bytes it still needs
  char32_t smallest_ = 0;     // smallest value its length may encode
  bool afterCr_ = false;
};

}  // namespace platform

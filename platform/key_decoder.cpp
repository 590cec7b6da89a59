#include "platform/key_decoder.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/cp437.h"

namespace platform {
namespace {

constexpr std::size_t kMaxParameters = 16;

void extended(std::vector<int>& keys, int scanCode) {
  keys.push_back(key::kExtended);
  keys.push_back(scanCode);
}

// The vt220 numbered keys (ESC [ n ~), which rxvt also sends with ^ $ @ for modifiers.
int numberedKey(int number);
// The arrows, Home and End as both CSI and SS3 end them; lower case is rxvt's modified
// form (Shift after CSI, Ctrl after SS3). 0 for any other final byte.
int cursorKey(unsigned char final);
int firstNumber(const std::string& parameters);

}  // namespace

std::vector<int> KeyDecoder::push(std::string_view bytes) {
  std::vector<int> keys;
  if (!bytes.empty()) waitedMs_ = 0;
  for (const char c : bytes) decode(static_cast<unsigned char>(c), keys);
  afterCr_ = false;
  return keys;
}

std::vector<int> KeyDecoder::tick(int elapsedMs) {
  std::vector<int> keys;
  if (state_ == State::Ground) return keys;
  waitedMs_ = std::min(kEscapeTimeoutMs, waitedMs_ + std::max(0, elapsedMs));
  if (waitedMs_ < kEscapeTimeoutMs) return keys;
  // Nothing more came: what is held was typed by a person, or is lost.
  if (state_ == State::Escape) {
    keys.push_back(key::kEscape);
  } else if (parameters_.empty() && !oddSequence_ && state_ == State::Csi) {
    keys.push_back(key::kEscape);
    keys.push_back('[');
  } else if (parameters_.empty() && !oddSequence_ && state_ == State::Ss3) {
    keys.push_back(key::kEscape);
    keys.push_back('O');
  }
  state_ = State::Ground;
  return keys;
}

int KeyDecoder::msUntilResolved() const {
  return state_ == State::Ground ? -1 : kEscapeTimeoutMs - waitedMs_;
}

void KeyDecoder::decode(unsigned char byte, std::vector<int>& keys) {
  switch (state_) {
    case State::Ground:
      ground(byte, keys);
      break;
    case State::Escape:
      escape(byte, keys);
      break;
    case State::Csi:
    case State::CsiLinux:
    case State::Ss3:
      sequence(byte, keys);
      break;
    case State::Utf8:
      utf8(byte, keys);
      break;
  }
}

void KeyDecoder::ground(unsigned char byte, std::vector<int>& keys) {
  const bool afterCr = afterCr_;
  afterCr_ = byte == '\r';
  if (byte == 0x1B) {
    state_ = State::Escape;
  } else if (byte == '\r') {
    keys.push_back(key::kEnter);
  } else if (byte == '\n') {
    // Enter sends CR; LF alone is Ctrl-J, the PC's Ctrl-Enter. CR LF, as a paste may bring
    // it, is one Enter.
    if (!afterCr) keys.push_back(key::kCtrlEnter);
  } else if (byte == 0x7F || byte == 0x08) {
    keys.push_back(key::kBackspace);
  } else if (byte == 0x00) {
    // Ctrl-Space: on the PC, 0 announces an extended key, so passing it on would turn the
    // next key into a scan code.
  } else if (byte < 0x80) {
    keys.push_back(byte);
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    state_ = State::Utf8;
    continuations_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    codePoint_ = byte & (byte >= 0xF0 ? 0x07 : byte >= 0xE0 ? 0x0F : 0x1F);
    smallest_ = byte >= 0xF0 ? 0x10000 : byte >= 0xE0 ? 0x800 : 0x80;
  }
  // Other bytes of 0x80 and up cannot start a UTF-8 character: dropped.
}

void KeyDecoder::escape(unsigned char byte, std::vector<int>& keys) {
  if (byte == '[' || byte == 'O') {
    state_ = byte == '[' ? State::Csi : State::Ss3;
    parameters_.clear();
    oddSequence_ = false;
  } else if (byte == 0x1B) {
    // Esc pressed twice, or Esc before a key's sequence (rxvt's Alt-arrows): the first Esc
    // is a key of its own, the second starts anew.
    keys.push_back(key::kEscape);
  } else {
    // Alt and a key: Esc, then the key.
    keys.push_back(key::kEscape);
    state_ = State::Ground;
    ground(byte, keys);
  }
}

void KeyDecoder::sequence(unsigned char byte, std::vector<int>& keys) {
  if (byte == 0x1B) {
    state_ = State::Escape;  // the sequence broke off; a new one starts
    return;
  }
  if (byte < 0x20 || byte > 0x7E) {
    state_ = State::Ground;  // not part of any sequence: it is a key of its own
    ground(byte, keys);
    return;
  }
  if (state_ == State::Csi && byte == '[' && parameters_.empty() && !oddSequence_) {
    state_ = State::CsiLinux;  // the Linux console's function keys, ESC [ [ A..E
    return;
  }
  // rxvt ends its Shift keys with a '$', which is otherwise an intermediate byte.
  const bool rxvtShift = byte == '$' && state_ == State::Csi && !parameters_.empty() &&
                         parameters_[0] >= '0' && parameters_[0] <= '9';
  if (byte >= 0x40 || rxvtShift || state_ == State::CsiLinux) {
    if (oddSequence_ || state_ == State::CsiLinux) {
      // swallowed
    } else if (state_ == State::Csi) {
      finishCsi(byte, keys);
    } else {
      finishSs3(byte, keys);
    }
    state_ = State::Ground;
    return;
  }
  // A parameter (0x30-0x3F) or an intermediate byte (0x20-0x2F); no key this decoder
  // knows sends intermediates, and none sends more than a few parameters.
  if (byte < 0x30 || parameters_.size() == kMaxParameters) {
    oddSequence_ = true;
  } else {
    parameters_.push_back(static_cast<char>(byte));
  }
}

void KeyDecoder::utf8(unsigned char byte, std::vector<int>& keys) {
  if ((byte & 0xC0) != 0x80) {
    state_ = State::Ground;  // the character broke off: dropped
    ground(byte, keys);
    return;
  }
  codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
  if (--continuations_ > 0) return;
  state_ = State::Ground;
  if (codePoint_ < smallest_ || codePoint_ > 0x10FFFF) return;
  // Only the upper half: a typed glyph of the control range (an arrow, a face) must not
  // act as the control key that shares its byte.
  const auto byteOf = unicodeToCp437(codePoint_);
  if (byteOf && *byteOf >= 0x80) keys.push_back(*byteOf);
}

void KeyDecoder::finishCsi(unsigned char final, std::vector<int>& keys) const {
  if (!parameters_.empty() && parameters_[0] >= '<') return;  // private replies, not keys
  if (const int scanCode = cursorKey(final)) return extended(keys, scanCode);
  switch (final) {
    case 'Z':
      return extended(keys, key::kShiftTab);
    case '~':
    case '^':  // rxvt: with Ctrl
    case '$':  // rxvt: with Shift
    case '@':  // rxvt: with Ctrl and Shift
      if (const int scanCode = numberedKey(firstNumber(parameters_))) extended(keys, scanCode);
      return;
    default:
      return;  // function keys and whatever else: nothing Kavrik acts on
  }
}

void KeyDecoder::finishSs3(unsigned char final, std::vector<int>& keys) const {
  if (const int scanCode = cursorKey(final)) return extended(keys, scanCode);
  switch (final) {
    case 'M':  // keypad Enter in application mode
      keys.push_back(key::kEnter);
      return;
    default:
      // The rest of the application keypad: ESC O j..y are * + , - . / and the digits.
      if (final >= 'j' && final <= 'y') keys.push_back("*+,-./0123456789"[final - 'j']);
      return;
  }
}

namespace {

int cursorKey(unsigned char final) {
  switch (final) {
    case 'A':
    case 'a':
      return key::kUp;
    case 'B':
    case 'b':
      return key::kDown;
    case 'C':
    case 'c':
      return key::kRight;
    case 'D':
    case 'd':
      return key::kLeft;
    case 'H':
      return key::kHome;
    case 'F':
      return key::kEnd;
    default:
      return 0;
  }
}

int numberedKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return key::kHome;
    case 2:
      return key::kInsert;
    case 3:
      return key::kDelete;
    case 4:
    case 8:
      return key::kEnd;
    case 5:
      return key::kPageUp;
    case 6:
      return key::kPageDown;
    default:
      return 0;  // function keys, and 200/201 that bracket a paste
  }
}

int firstNumber(const std::string& parameters) {
  int number = 0;
  for (const char c : parameters) {
    if (c < '0' || c > '9') break;
    number = std::min(number * 10 + (c - '0'), 100000);
  }
  return number;
}

}  // namespace

}  // namespace platform

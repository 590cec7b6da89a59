// The pad as the QWK import writes it: a DOS text file streamed out in large pieces. The
// text blocks of the messages are converted straight into the output buffer, so a packet's
// bytes are copied once on their way to the disk. The pad is written beside the old one and
// takes its name only when it is whole.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/buffered_replacement.h"

namespace kavrik {

class QwkPadWriter : public platform::BufferedReplacement {
 public:
  explicit QwkPadWriter(std::string_view padName);

  // The most room a message's piece asks for at once.
  static constexpr std::size_t largestRoom = 64 * 1024;
};

// Text as a DOS text file holds it, every line end (LF, or 0xE3 in a QWK text) as CR LF,
// into out (which has room for twice its size); the length written.
std::size_t withCrLf(std::string_view text, char* out, char lineEnd = '\n');

}  // namespace kavrik

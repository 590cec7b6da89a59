// Small helpers for the tests of the QWK import: generated messages and the pad's text.
#pragma once

#include <string>
#include <string_view>

#include "tools/qwk_packet_generator.h"

namespace kavrik::test {

// The pad is a DOS text file: every LF of the expected text lies on disk as CR LF.
inline std::string crlf(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

inline qwkgen::Message msg(std::uint32_t number, std::string subject, std::string text) {
  qwkgen::Message m;
  m.number = number;
  m.subject = std::move(subject);
  m.text = std::move(text);
  return m;
}

// The packet of the damage tables: two short messages in conference 0, "Main Board".
inline qwkgen::Packet twoMessages(std::string firstText) {
  qwkgen::Packet packet;
  packet.conferences = {{0,
                         "Main Board",
                         {msg(1, "One", std::move(firstText)), msg(2, "Two", "second\n")},
                         {},
                         true}};
  return packet;
}

}  // namespace kavrik::test

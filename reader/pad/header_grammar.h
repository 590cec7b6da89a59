// The two header grammars as pure functions over one line each, shared by the full header
// reader and the cheaper summary and thread readers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "reader/pad/message_header.h"

namespace kavrik::grammar {

// Pad layout, first header line (line ends already removed).
struct PadFirstLine {
  std::string_view conference;
  std::string_view number;
  std::string_view sender;
  std::string_view receiver;
  std::string_view privacyMark;
  std::string_view readMark;
};

// Whether a line (or a piece of one) looks like a first header line: " message #", " from "
// and " to " in it. The scan of a pad takes every such line for the start of a message.
bool isPadHeaderLine(std::string_view line);

// Conference and number only: false when a marker is missing or a limit is broken.
bool takeConferenceAndNumber(std::string_view line, std::string_view& conference,
                             std::string_view& number);
// The whole line: false when a marker is missing or a limit is broken.
bool splitPadFirstLine(std::string_view line, PadFirstLine& out);

// Pad layout, second header line: the line count, or nullopt for a malformed line. The
// caller has checked that the line begins with "   Entered on ".
std::optional<std::int16_t> lineCountOf(std::string_view secondLine);

inline constexpr std::string_view enteredOn = "   Entered on ";
inline constexpr std::string_view starredNotice = "***** message";

// Pad layout, one of the lines after the second: applies the replies and reply-to rules;
// true when the line is the "Subject:" line (whose subject is then in subject).
bool applyFollowingLine(std::string_view line, MessageHeader& header, std::string* subject);

// OMEN layout, first header line after its "#".
struct OmenFirstLine {
  std::string number;  // cut at 9 characters
  bool numberTooLong = false;
  std::string conference;  // at most 80 characters
  std::string day, month, year, hour, minute;
  std::string replyTo;
  bool hasReplies = false;
  std::string_view privacyMark;
  std::string_view readMark;
};
OmenFirstLine splitOmenFirstLine(std::string_view rest, bool introCompat);

inline constexpr std::string_view omenArrow = " => ";

}  // namespace kavrik::grammar

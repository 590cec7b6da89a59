// The two header grammars as pure functions over one line each, shared by the full header
// reader and the cheaper summary and thread readers.
#pragma once

#include <cstddef>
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

// The scan reads a pad in pieces of at most this many bytes, a line feed ending the piece
// that holds it: a longer line is read as several.
inline constexpr std::size_t pieceLength = 119;

// The markers of a first header line and the limits of its fields.
inline constexpr std::string_view messageMark = " message #";
inline constexpr std::string_view fromMark = " from ";
inline constexpr std::string_view toMark = " to ";
inline constexpr std::string_view privateMarker = " (PRIVATE)";
inline constexpr std::string_view readMarker = " (read)";
inline constexpr std::size_t conferenceLimit = 80;
inline constexpr std::size_t numberLimit = 9;
inline constexpr std::size_t senderLimit = 49;
inline constexpr std::size_t replyToLimitPad = 8;

// Whether a line (or a piece of one) looks like a first header line: " message #", " from "
// and " to " in it. The scan of a pad takes every such line for the start of a message.
bool isPadHeaderLine(std::string_view line);

// Conference and number only: false when a marker is missing or a limit is broken.
bool takeConferenceAndNumber(std::string_view line, std::string_view& conference,
                             std::string_view& number);
// The whole line: false when a marker is missing or a limit is broken.
bool splitPadFirstLine(std::string_view line, PadFirstLine& out);
// The marks of what follows " to " in a first line, into out; the length of the receiver
// before them.
std::size_t splitMarks(std::string_view rest, PadFirstLine& out);

// Pad layout, second header line: the line count, or nullopt for a malformed line. The
// caller has checked that the line begins with "   Entered on ".
std::optional<std::int16_t> lineCountOf(std::string_view secondLine);

inline constexpr std::string_view enteredOn = "   Entered on ";
inline constexpr std::string_view replyToLine = "   Reply to msg #";
inline constexpr std::string_view subjectLine = "Subject:";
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

// The header of a message: the shared record of the message last read, and the readers that
// take a message's header lines apart, for the pad layout (GRAB and QWK) and the OMEN
// message file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dos_file.h"

namespace kavrik {

struct Kavrik;

struct MessageHeader {
  std::string conference;  // at most 80 characters
  std::string number;      // the number as written, at most 9 characters; empty: no message
  std::string sender;      // at most 49 characters in a pad
  std::string receiver;
  std::string subject;      // cleaned; "<unknown>" or "<not available>" when missing
  std::string privacyMark;  // " (PRIVATE)", " (read).", "." or empty
  std::string readMark;     // " (read).", "." or empty
  std::string day, month, year, hour, minute;  // OMEN only
  std::string replyTo;                         // empty when the message answers none
  bool hasReplies = false;
  std::int16_t lineCount = 0;  // 25000 for every OMEN message

  bool operator==(const MessageHeader&) const = default;
};

// How a header read ended.
enum class HeaderResult {
  Ok = 0,
  Malformed = -1,    // end of file, or a line that breaks the grammar or its limits
  NotAMessage = -2,  // a pad header whose second line is a "***** message" notice
};

// Which grammar applies and the configuration toggles that shape it.
struct HeaderGrammar {
  bool omen = false;
  bool introCompat = false;
  bool cleanSubjects = false;

  bool operator==(const HeaderGrammar&) const = default;
};

inline constexpr std::int16_t omenLineCount = 25000;
inline constexpr std::size_t subjectLimit = 60;

// The grammar of the session in k: its message system and the live configuration.
HeaderGrammar headerGrammar(const Kavrik& k);

// Reads the header of the message at offset into header. On Ok the pad stands where the
// display starts: at the second header line of a pad message, at the first text byte of an
// OMEN message. Fields of header that the read did not reach keep their values.
HeaderResult readHeader(platform::LineReader& pad, std::uint32_t offset,
                        const HeaderGrammar& grammar, MessageHeader& header);
// The same into the shared header of the context, with its session's grammar.
HeaderResult readHeader(Kavrik& k, platform::LineReader& pad, std::uint32_t offset);

// The next line of a pad after its first header line: a piece of at most 119 bytes, its
// line end included. False at the end of the file.
using PadLineSource = std::function<bool(std::string_view& line)>;

// The pad layout for a caller that has read the first header line itself (the index build
// scans the pad anyway): takes it apart and reads the lines after it from nextLine, no
// further than the "Subject:" line or the seventh line after the second. readHeader of
// the pad layout is this, with the seeks around it.
HeaderResult readPadHeaderLines(std::string_view firstLine, const PadLineSource& nextLine,
                                const HeaderGrammar& grammar, MessageHeader& header);

// Removes leading "Subj:" and "Re:" prefixes (each with one blank after it) when
// cleanSubjects is set; the result, a part of subject, then keeps at most 60 characters.
std::string_view cleanSubject(std::string_view subject, bool cleanSubjects);

}  // namespace kavrik

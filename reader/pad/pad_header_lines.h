// The header lines of a message in the pad layout, written from their fields, and the header
// that the scan of the pad reads back from them. A writer that takes the index down as it
// writes the pad can have the header from the fields instead of reading its own lines back,
// wherever that is surely what the scan reads; where it might read them otherwise (a marker
// inside a field, a field past the grammar's limits, a line break in a field, a "#" that
// could begin another message's first line), the lines must be read like any other.
#pragma once

#include <string>
#include <string_view>

#include "reader/pad/message_header.h"

namespace kavrik {

struct PadHeaderFields {
  std::string_view conference;
  std::string_view number;
  std::string_view sender;
  std::string_view receiver;
  // After the receiver: "", " (PRIVATE)", " (read)" or " (PRIVATE) (read)".
  std::string_view marks;
  // The date and time of the second line: "02nd Mar, 94 at 21:15".
  std::string_view entered;
  int lineCount = 0;
  std::string_view replyTo;  // empty when the message answers none
  std::string_view subject;
};

// Header lines 1 to 4 with LF line ends, up to and including the blank line after the
// underline, appended to out.
void appendPadHeaderLines(const PadHeaderFields& fields, std::string& out);

// The header that readPadHeaderLines takes from the lines of appendPadHeaderLines (their line
// ends written as LF or CR LF), set into header as that read sets it; false when the fields
// do not surely read back so (header is then half set). Any line of the header that could
// look like a first header line makes it false too.
bool readBackPadHeader(const PadHeaderFields& fields, const HeaderGrammar& grammar,
                       MessageHeader& header);

}  // namespace kavrik

// The header lines of a message in the pad layout, written from their fields, and the header
// that the scan of the pad reads back from them. A writer that takes the index down as it
// writes the pad can have the header from the fields instead of reading its own lines back,
// wherever that is surely what the scan reads; where it might read them otherwise (a marker
// inside a field, a field past the grammar's limits, a line break in a field, a "#" that
// could begin another message's first line), the lines must be read like any other.
#pragma once

#include <cstddef>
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

// The size of the header lines of fields as writePadHeaderLines writes them.
std::size_t padHeaderLinesSize(const PadHeaderFields& fields);
// Header lines 1 to 4 with CR LF line ends, up to and including the blank line after the
// underline, into out, which has room for padHeaderLinesSize bytes; the size written. They
// go straight into the pad's buffer, without a pass to turn line ends into CR LF.
std::size_t writePadHeaderLines(const PadHeaderFields& fields, char* out);

// The header that readPadHeaderLines takes from the lines of writePadHeaderLines (or the
// same lines with LF line ends), set into header as that read sets it; false when the fields
// do not surely read back so (header is then half set). Any line of the header that could
// look like a first header line makes it false too.
bool readBackPadHeader(const PadHeaderFields& fields, const HeaderGrammar& grammar,
                       MessageHeader& header);

}  // namespace kavrik

// The whole subject and names of a message, where today's BBSes send them beside the
// 25-character header block: its section of HEADERS.DAT, or the QWKE lines that open its
// text. The pad takes them as far as its header lines and the summary record hold them.
#pragma once

#include <cstddef>

#include "reader/packets/qwk_headers_file.h"
#include "reader/packets/qwk_message.h"
#include "reader/packets/qwke_lines.h"

namespace kavrik {

// What the copy of the message's text needs to know.
struct QwkTextShape {
  std::size_t skip = 0;  // bytes at the start of the text that the QWKE lines took
  bool utf8 = false;     // the section says the texts are UTF-8 (valid or not)
};

// The whole subject and names into header: HEADERS.DAT before the QWKE lines before the
// header block (section null when the message has none). Under a UTF-8 section every field
// that is valid UTF-8 becomes CP437.
QwkTextShape applyLongFields(QwkHeader& header, const QwkHeadersSection* section,
                             const QwkeLines& qwke);

}  // namespace kavrik

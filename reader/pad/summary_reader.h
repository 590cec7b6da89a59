// The cheap header readers of the lists, status counts and reply navigation: from the
// summary file when the index is kept on disk, else from the pad's first header lines.
#pragma once

#include "reader/pad/message_header.h"

namespace kavrik {

struct Kavrik;

// Message n (0-based) of the open pad files of k into k.header: conference, number and
// receiver always; sender, subject, replyTo and hasReplies only from a summary record.
// Malformed for a short summary record, a header that breaks the grammar, or no message n.
HeaderResult readSummary(Kavrik& k, int n);

// Conference, number, replyTo and hasReplies of message n into k.header.
HeaderResult readThreadInfo(Kavrik& k, int n);

}  // namespace kavrik

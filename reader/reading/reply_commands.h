// The commands of replies mode that change a reply: move, modify and kill. Each reports
// its outcome on the reading screen and leaves the reply index whole whatever happens.
#pragma once

#include <string>
#include <string_view>

#include "reader/replies/reply_index.h"

namespace kavrik {

struct Kavrik;

struct RepliesPlace {
  std::string uploadDir;
  std::string padBase;
  int replyCount = 0;
};

// The index record of reply n; prints "Could not open ..." for a missing index and "Index
// file in disorder." for a broken one, and leaves a record that is not there to the caller.
FindRecordResult findRecordOfReply(Kavrik& k, const RepliesPlace& place, int n,
                                   ReplyRecord& record);

// target is the conference as typed on the command line; empty to ask for it.
void moveReply(Kavrik& k, const RepliesPlace& place, int n, std::string_view target);
void modifyReply(Kavrik& k, const RepliesPlace& place, int n);
void killReply(Kavrik& k, const RepliesPlace& place, int n);

}  // namespace kavrik

// The commands of replies mode that change a reply: move, modify and kill. Each reports
// its outcome on the reading screen and leaves the reply index whole whatever happens.
#pragma once

#include <string>
#include <string_view>

namespace kavrik {

struct Kavrik;

struct RepliesPlace {
  std::string uploadDir;
  std::string padBase;
  int replyCount = 0;
};

// target is the conference as typed on the command line; empty to ask for it.
void moveReply(Kavrik& k, const RepliesPlace& place, int n, std::string_view target);
void modifyReply(Kavrik& k, const RepliesPlace& place, int n);
void killReply(Kavrik& k, const RepliesPlace& place, int n);

}  // namespace kavrik

// Replies mode: a small reader over the user's own replies of the current pad, where they
// are shown with a header built from the reply index, moved to another conference,
// changed or deleted before they go back to the BBS.
#pragma once

#include <string_view>

namespace kavrik {

struct Kavrik;

enum class RepliesResult { Read = 0, Goodbye = 2, Next = 4 };

// Runs the command loop until "read", "goodbye" or "next". The reply files are
// uploadDir/PADBASE.n, the index PADBASE.IDR in the current directory.
[[nodiscard]] RepliesResult repliesMode(Kavrik& k, std::string_view uploadDir,
                                        std::string_view padBase);

}  // namespace kavrik

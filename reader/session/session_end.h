// The end of a session: the read flags saved, the replies turned into what goes back to the
// BBS, and the packet's files deleted when the user agrees.
#pragma once

#include <string>
#include <vector>

namespace kavrik {

struct Kavrik;
struct SessionState;
class ConfigRecord;

// The last step of the session chain: saves the read flags, builds the return packet,
// deletes files on request.
void endSession(Kavrik& k);

// The files of the current directory that "Yes" to the first question deletes. The reply
// index and the per-packet configuration are never among them.
std::vector<std::string> sessionFiles(const SessionState& session, const ConfigRecord& config);

}  // namespace kavrik

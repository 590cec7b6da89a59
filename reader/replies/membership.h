// Joining and resigning a conference offline: the request goes into the reply index for the
// BBS, and the pad's conference file shows the new membership at once, so that the rights
// checks of this session and later ones already see it.
#pragma once

#include <string>
#include <string_view>

namespace kavrik {

struct Kavrik;

// Both print their failures. The caller has printed "Joining %s." or "Resigning %s." and
// holds the conference file closed.
void joinConference(Kavrik& k, std::string_view conference, const std::string& indexName,
                    const std::string& cnfName);
void resignConference(Kavrik& k, std::string_view conference, const std::string& indexName,
                      const std::string& cnfName);

}  // namespace kavrik

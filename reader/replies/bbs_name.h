// The name of the BBS the pad came from, for the prompt line and the system information.
#pragma once

#include <string>

namespace kavrik {

struct Kavrik;

// OMEN: the length-prefixed name at the head of SYSTEMxy.BBS. GRAB and QWK: the first line
// of the pad's conference file PADBASE.CNF. At most 39 characters; the pad's base name when
// the file is missing or empty.
std::string lookupBbsName(Kavrik& k);

}  // namespace kavrik

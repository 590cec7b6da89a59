// The configuration menu: the four editing screens, Load, "Save and exit" and "Quit config".
#pragma once

namespace kavrik {

struct Kavrik;

// Edits a working copy of the live record. Returns after "Save and exit" has written the
// copy to NAME.CFG and made it the live record (true), or after "Quit config", which drops
// it (false).
bool runConfigMenu(Kavrik& k);

}  // namespace kavrik

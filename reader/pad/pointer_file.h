// Saving the read flags at the end of a session, so that the next session on the same pad
// starts where the user left off.
#pragma once

namespace kavrik {

struct Kavrik;

// Writes PADBASE.IDX with the pad's current stamp and every message's read flag. False
// after a message; the session then goes straight back to the main menu.
bool savePointers(Kavrik& k);

}  // namespace kavrik

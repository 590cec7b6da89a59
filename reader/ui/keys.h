// Waiting for keys.
#pragma once

namespace kavrik {

struct Kavrik;

// Waits for a key; after saverTimeout idle seconds runs the screen saver. An extended key
// takes two calls: 0, then its scan code.
int waitKey(Kavrik& k);

// Removes Enter keys from the front of the keyboard buffer; never waits.
void dropPendingEnter(Kavrik& k);

}  // namespace kavrik

// Waiting for keys.
#pragma once

namespace kavrik {

struct UiContext;

// Waits for a key; after saverTimeout idle seconds runs the screen saver. An extended key
// takes two calls: 0, then its scan code.
int waitKey(UiContext& k);

// Removes Enter keys from the front of the keyboard buffer; never waits.
void dropPendingEnter(UiContext& k);

}  // namespace kavrik

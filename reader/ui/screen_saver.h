// The worms that crawl over an idle screen.
#pragma once

namespace kavrik {

struct Kavrik;

// Runs until a key is pressed, swallows every waiting key, and puts the screen, window,
// colour and cursor back as they were.
void screenSaver(Kavrik& k);

}  // namespace kavrik

// The worms that crawl over an idle screen.
#pragma once

namespace kavrik {

struct UiContext;

// Runs until a key is pressed, swallows every waiting key, and puts the screen, window,
// colour and cursor back as they were.
void screenSaver(UiContext& k);

}  // namespace kavrik

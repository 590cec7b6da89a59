// The mark menu: read flags changed in bulk within the current conference, either one
// sub-command from read mode's command line ("mark set 10") or, for "mark" alone, a small
// command loop of its own under the "Mark" prompt.
#pragma once

namespace kavrik {

struct Kavrik;

// What read mode does after the menu.
enum class MarkResult {
  Left = 0,        // nothing to follow: the menu was left or a one-shot run ended
  MarkedRead = 1,  // the conference is read; currentMessage stands at its last message
  Placed = 3,      // flags changed; currentMessage placed by the sub-command
  Reset = 5,       // every read flag of the pad cleared
};

// Runs the menu over the command words in k.readMode.words (word 2 the sub-command, word 3
// its argument); wordCount is how many read mode split. Changes the read flags in memory
// only; saving them is the session end's.
[[nodiscard]] MarkResult markMenu(Kavrik& k, int wordCount);

}  // namespace kavrik

// The boxes the pad store shows: white frame on blue with yellow text, centred on column
// 40, left on the screen until it is redrawn.
#pragma once

#include <string_view>

namespace kavrik {

struct Kavrik;

void padNotice(Kavrik& k, std::string_view text, int row = 12);
// The notice, then "Press any key to continue..." and a key wait.
void padFailure(Kavrik& k, std::string_view text);

}  // namespace kavrik

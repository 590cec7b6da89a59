// The session steps that this version does not have yet. Each leaves the chain the way a
// user would least notice: nothing to read means straight back to the main menu.
#include "reader/session/session_steps.h"

namespace kavrik {

bool runReadMode(Kavrik& /*k*/, std::string_view /*padFileName*/) {
  return false;
}

}  // namespace kavrik

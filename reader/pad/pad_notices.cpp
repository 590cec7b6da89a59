#include "reader/pad/pad_notices.h"

#include "reader/kavrik.h"
#include "reader/ui/colors.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"

namespace kavrik {

void padNotice(Kavrik& k, std::string_view text, int row) {
  messageBox(k, 40, row, colour::white, colour::blue, colour::yellow, 0, false, text);
}

void padFailure(Kavrik& k, std::string_view text) {
  padNotice(k, text);
  pressAnyKey(k);
}

}  // namespace kavrik

/*
 * Passes the pad store's notices to the message box, either at the given row or followed by a key
 * wait.
 */
#include "reader/pad/pad_notices.h"

#include "reader/kavrik.h"
#include "reader/ui/colors.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"

namespace kavrik {

void padNotice(Kavrik& k, std::string_view text, int row) {
  messageBox(k, text, {.row = row});
}

void padFailure(Kavrik& k, std::string_view text) {
  messageBoxThenKey(k, text);
}

}  // namespace kavrik

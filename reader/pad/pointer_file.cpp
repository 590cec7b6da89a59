/*
 * Saves the session's read flags: the screen is cleared to a "Saving..." box and status text, the
 * pad is opened once to check that it can still be read, then writeIndexReporting writes the index
 * with the pad's stamp. An OMEN session uses its OMEN pad file instead of the plain one.
 */
#include "reader/pad/pointer_file.h"

#include <string>

#include "platform/dos_file.h"
#include "reader/kavrik.h"
#include "reader/pad/pad_files.h"
#include "reader/pad/pad_index.h"
#include "reader/ui/colors.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"
#include "reader/ui/title_bar.h"

namespace kavrik {

bool savePointers(Kavrik& k) {
  platform::Screen& screen = k.screen();
  screen.setWindow(1, 1, platform::Screen::kColumns, platform::Screen::kRows);
  setColors(k, colour::lightGrey, colour::black);
  screen.clearWindow();
  drawTitleBar(k);
  messageBox(k, "    Saving...    ");
  showStatus(k, "Saving pointer information...");
  screen.setCursorShape(platform::CursorShape::Hidden);

  const SessionState& session = k.session;
  const std::string padName = session.isOmen ? session.omenPadFile : session.padFile;
  {
    PadReader pad;
    // The pad is opened only as a check and is closed at the end of this block, before the index
    // is written.
    if (!pad.open(padName, platform::LineReader::Mode::Binary)) {
      messageBoxThenKey(k, "Could not open " + padName + " for reading");
      return false;
    }
  }
  if (!writeIndexReporting(k, padStamp(padName), true)) return false;

  setColors(k, colour::lightGrey, colour::black);
  // On success only rows 4 and below are cleared; rows 1 to 3 are left as drawn.
  screen.clearRect(1, 4, platform::Screen::kColumns, platform::Screen::kRows);
  return true;
}

}  // namespace kavrik

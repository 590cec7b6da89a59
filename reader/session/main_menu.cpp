/*
 * Runs the main menu loop and the fixed chain one session goes through: choosing a packet or pad,
 * unpacking, turning a QWK packet into a pad, handling replies left by an earlier session, opening
 * the pad, loading the packet's configuration, reading and ending. Any step that gives false sends
 * control back to the loop. The loop has no return; Exit or Esc ends it by throwing ProgramExit.
 */
#include "reader/session/main_menu.h"

#include <string_view>
#include <utility>

#include "platform/dos_path.h"

#include "reader/config/config_file.h"
#include "reader/config/config_menu.h"
#include "reader/kavrik.h"
#include "reader/packets/qwk_import.h"
#include "reader/program_exit.h"
#include "reader/reading/read_mode.h"
#include "reader/session/packet_intake.h"
#include "reader/session/session_end.h"
#include "reader/session/startup.h"
#include "reader/session/unpack.h"
#include "reader/ui/colors.h"
#include "reader/ui/menu.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"
#include "reader/ui/title_bar.h"

namespace kavrik {

namespace {

constexpr int kColumns = platform::Screen::kColumns;
constexpr int kRows = platform::Screen::kRows;

void clearRows(Kavrik& k, int top) {
  k.screen().setWindow(1, top, kColumns, kRows);
  k.screen().clearWindow();
}

// Deletes 21 lines from row 5 down with the window at full screen before the farewell, then throws
// ProgramExit with status 0.
[[noreturn]] void exitKavrik(Kavrik& k) {
  releaseSessionBuffers(k);
  auto& screen = k.screen();
  setColors(k, colour::lightGrey, colour::black);
  screen.setWindow(1, 1, kColumns, kRows);
  screen.moveCursor(1, 5);
  for (int i = 0; i < 21; ++i) screen.deleteLine();
  sayFarewell(k);
  throw ProgramExit{0};
}

// The title bar is drawn, two line feeds written and the bar drawn again from the top left before
// the configuration menu runs; afterwards only rows 4 and below are cleared.
void reconfigure(Kavrik& k) {
  auto& screen = k.screen();
  setColors(k, colour::lightGrey, colour::black);
  screen.setWindow(1, 1, kColumns, kRows);
  screen.clearWindow();
  drawTitleBar(k);
  screen.writeText("\n\n");
  screen.moveCursor(1, 1);
  drawTitleBar(k);
  runConfigMenu(k);
  screen.setWindow(1, 4, kColumns, kRows);
  setColors(k, colour::lightGrey, colour::black);
  screen.clearWindow();
}

}  // namespace

void runMainMenu(Kavrik& k, std::string_view firstPacket) {
  const std::vector<MenuItem> items = {
      {"1. Begin a new session", "Start a new session"},
      {"2. Continue old session", "Continue an old unpacked session"},
      {"3. Reconfigure", "Reconfigure options"},
      {"4. Exit Kavrik", "End Kavrik"},
  };
  for (;;) {
    // Each round starts from the configuration file again and with no packet format set, whatever
    // the previous session chose.
    reloadConfig(k);
    k.session.archiveKind = ArchiveKind::None;
    k.session.isOmen = false;
    k.session.isQwk = false;
    setColors(k, colour::lightGrey, colour::black);
    clearRows(k, 5);

    if (!firstPacket.empty()) {
      // Named on the command line: the session begins without the menu, once.
      k.screen().setWindow(1, 1, kColumns, kRows);
      // std::exchange empties firstPacket as it hands it on, so the next round shows the menu.
      runSessionChain(k, SessionKind::New, std::exchange(firstPacket, {}));
      continue;
    }
    const int choice = showMenu(k, "Mainmenu", items, 1);
    k.screen().setWindow(1, 1, kColumns, kRows);
    switch (choice) {
      case 1:
        runSessionChain(k, SessionKind::New);
        break;
      case 2:
        runSessionChain(k, SessionKind::Continued);
        break;
      case 3:
        reconfigure(k);
        break;
      default:  // 4 and Esc
        exitKavrik(k);
    }
  }
}

void runSessionChain(Kavrik& k, SessionKind kind, std::string_view packet) {
  auto& screen = k.screen();
  const bool isNew = kind == SessionKind::New;

  // 1. What to read, and the leftovers of an earlier session.
  bool chosen = false;
  if (!isNew) {
    chosen = continueSession(k);
  } else if (packet.empty()) {
    chosen = startNewSession(k);
  } else {
    const std::string_view name = platform::baseName(packet);
    // The directory is whatever precedes the base name, separator included: "/x/OMENAB.ZIP" gives
    // "/x/" and "OMENAB.ZIP".
    chosen = startNewSessionOn(k, packet.substr(0, packet.size() - name.size()), name);
  }
  if (!chosen) return;

  // 2. Unpacking.
  if (isNew) {
    clearRows(k, 5);
    if (unpackPacket(k, k.session.packetPath) == UnpackResult::Failed) {
      clearRows(k, 4);
      screen.setWindow(1, 1, kColumns, kRows);
      messageBoxThenKey(k, "Could not unpack file");
      return;
    }
  }

  // 3. A QWK packet becomes a pad.
  if (isNew && k.session.isQwk) {
    screen.setWindow(1, 1, kColumns, kRows);
    setColors(k, colour::lightGrey, colour::black);
    screen.setCursorShape(platform::CursorShape::Hidden);
    messageBox(k, "Converting QWK packet to GRAB format...");
    convertQwkPacket(k, k.session.padFile);
  }

  // 4. Replies of an earlier session that were never sent.
  clearRows(k, 4);
  screen.setWindow(1, 1, kColumns, kRows);
  messageBox(k, " Thinking... ");
  screen.setCursorShape(platform::CursorShape::Hidden);
  // False here means the user chose to go back to the main menu.
  if (!checkOldReplies(k, isNew)) return;

  // 5. The pad and its index.
  if (!openPad(k)) return;

  // 6. A configuration saved under the packet's name rules this session.
  loadPacketConfig(k, k.session.padBase);

  // 7. and 8.
  k.session.allRead = runReadMode(k, k.session.isOmen ? k.session.omenPadFile : k.session.padFile);
  endSession(k);
}

}  // namespace kavrik

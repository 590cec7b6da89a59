/*
 * Ends a session in a fixed order: the read flags are saved first, and if that fails nothing else
 * happens. Then the replies become a return packet chosen by the packet type, and only after that
 * is the user asked about deleting. Two yes/no questions follow, one for the unpacked files listed
 * by sessionFiles and one for the packet itself, each offering Yes first only when every message
 * was read.
 */
#include "reader/session/session_end.h"

#include <string_view>

#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/packets/qwke_lines.h"
#include "reader/packets/return_packets.h"
#include "reader/pad/pointer_file.h"
#include "reader/ui/colors.h"
#include "reader/ui/menu.h"
#include "reader/ui/message_box.h"
#include "reader/ui/title_bar.h"

namespace kavrik {

namespace {

constexpr int kColumns = platform::Screen::kColumns;
constexpr int kRows = platform::Screen::kRows;

void buildReturnPacket(Kavrik& k);
bool askDelete(Kavrik& k, std::string_view boxText, bool omen, bool allRead);
void deleteFiles(const std::vector<std::string>& names);

}  // namespace

void endSession(Kavrik& k) {
  const SessionState& session = k.session;
  platform::Screen& screen = k.screen();
  // Returning here leaves the return packet unbuilt and every file in place.
  if (!savePointers(k)) return;

  buildReturnPacket(k);

  screen.setWindow(1, 1, kColumns, kRows);
  setColors(k, colour::white, colour::black);
  screen.clearWindow();
  screen.moveCursor(1, 1);
  drawTitleBar(k);

  // For QWK these two screens are deleted without asking, whatever the user answers later.
  if (session.isQwk) deleteFiles({"GOODBYE.ANS", "WELCOME.ANS"});

  const bool allRead = session.allRead;
  const std::string firstBox = session.isOmen ? "Delete files?" : "Delete " + session.padFile + "?";
  if (askDelete(k, firstBox, session.isOmen, allRead)) {
    deleteFiles(sessionFiles(session, k.config));
  }
  // A continued session has an empty packetPath, so the second question is skipped for it.
  if (!session.packetPath.empty() &&
      askDelete(k, "Delete " + session.packetPath + "?", session.isOmen, allRead)) {
    platform::removeFile(session.packetPath);
  }
  screen.setWindow(1, 1, kColumns, kRows);
}

std::vector<std::string> sessionFiles(const SessionState& session, const ConfigRecord& config) {
  const std::string& base = session.padBase;
  if (session.isOmen) {
    const std::string& id = session.omenId;
    // The pad's index goes with it: kept, it would be taken for the next packet's whenever
    // the two pads' stamps agree and no summary file is asked for, and read through the
    // wrong offsets and flags.
    std::vector<std::string> files = {session.omenPadFile, base + ".IDX", base + ".NDX",
                                      "NFILE" + id + ".BBS", "BULLET" + id + ".BBS"};
    // BNAMES and SYSTEM files are kept unless the configuration asks for them to go; NEWMSG, both
    // indexes, NFILE, BULLET and INFO always go.
    if (config.on(cfg::deleteOmenNames)) {
      files.push_back("BNAMES" + id + ".BBS");
      files.push_back("SYSTEM" + id + ".BBS");
    }
    files.push_back("INFO" + id + ".BBS");
    return files;
  }
  if (session.isQwk) {
    return {session.padFile, base + ".IDX",  base + ".NDX",  base + ".CTL",  qwkeNoteName(base),
            "CONTROL.DAT",   "MESSAGES.DAT", "NEWFILES.DAT", "PERSONAL.NDX", "DOOR.ID",
            "SESSION.TXT",   "GOODBYE.ANS",  "WELCOME.ANS"};
  }
  // A GRAB pad has just the pad and its two index files.
  return {session.padFile, base + ".IDX", base + ".NDX"};
}

namespace {

void buildReturnPacket(Kavrik& k) {
  SessionState& session = k.session;
  const ConfigRecord& config = k.config;
  const bool swapping = config.on(cfg::swapping);
  const std::string uploadDir = config.get(cfg::uploadDir);
  // Checked in order: OMEN, then QWK, then a GRAB pad, which goes back either as an OMEN packet or
  // as a script for the terminal program, by configuration.
  if (session.isOmen) {
    buildOmenReturn(k, uploadDir, session.padBase, session.omenId, session.archiveKind, swapping);
  } else if (session.isQwk) {
    buildQwkReply(k, uploadDir, session.padBase, config.get(cfg::yourName), session.archiveKind,
                  swapping);
  } else if (config.on(cfg::omenFromGrab)) {
    // The BBS takes the GRAB pad's replies as an OMEN return packet named after the pad.
    session.omenId = session.padFile.substr(0, 2);
    buildOmenReturn(k, uploadDir, session.padBase, session.omenId, session.archiveKind, swapping);
  } else {
    buildGrabScript(k, config.get(cfg::scriptDir), session.padBase,
                    config.get(cfg::terminalProgram), swapping);
  }
}

// "Yes" is offered first when everything was read.
bool askDelete(Kavrik& k, std::string_view boxText, bool omen, bool allRead) {
  const std::vector<MenuItem> items = {
      {" 1.  Yes  ", omen ? "Delete files" : "Delete file"},
      {" 2.  No   ", omen ? "Keep files" : "Keep file"},
  };
  messageBox(k, boxText, {.row = 7});
  // The last argument picks the preselected item: 1 for Yes, 2 for No.
  const int answer = showMenu(k, "", items, allRead ? 1 : 2);
  // The menu may narrow the window, so the full screen is restored before the next box.
  k.screen().setWindow(1, 1, kColumns, kRows);
  return answer == 1;
}

// A file that is not there is passed over.
void deleteFiles(const std::vector<std::string>& names) {
  for (const std::string& name : names) platform::removeFile(name);
}

}  // namespace

}  // namespace kavrik

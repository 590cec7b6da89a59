/*
 * Chooses what a session reads and clears away what an earlier session left behind. The
 * new-session functions take a packet, set the pad names and format flags from its file name and
 * ask about old files of that format; continueSession does the same for a pad already unpacked.
 * checkOldReplies, run later in the chain, picks by format the check for an unsent OMEN return
 * packet, a QWK reply packet or plain reply files, each offering analysis, deletion or abort.
 * Every question is a message box then a menu, and false sends the user back to the main menu.
 */
#include "reader/session/packet_intake.h"

#include <string>
#include <vector>

#include "common/text_conversions.h"
#include "platform/dos_path.h"
#include "platform/file_name.h"
#include "reader/kavrik.h"
#include "reader/pad/pad_index.h"
#include "reader/session/old_packet_analysis.h"
#include "reader/session/unpack.h"
#include "reader/ui/colors.h"
#include "reader/ui/file_picker.h"
#include "reader/ui/menu.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"

namespace kavrik {

namespace {

constexpr int kColumns = platform::Screen::kColumns;
constexpr int kRows = platform::Screen::kRows;

// The answers of the old-file questions.
enum class Answer { Escape = 0, First = 1, Second = 2, Third = 3 };

const std::vector<MenuItem> kOldFilesItems = {
    {"1. Delete", "Delete old files and continue with new ones"},
    {"2. Abort", "Return to main menu"},
    {"3. Continue anyway", "Continue without doing anything"},
};

bool askAboutOldQwkFiles(Kavrik& k);
bool askAboutOldOmenFiles(Kavrik& k);
bool askAboutOldPad(Kavrik& k, std::string_view packetPath);
bool checkOldReturnPacket(Kavrik& k, bool newSession);
bool checkOldReplyPacket(Kavrik& k, bool newSession);
bool checkOldReplyFiles(Kavrik& k, bool newSession);
// The new session's question about a packet of replies left over: Analyze, Delete (with the
// reply index) or Abort.
enum class OldPacketAnswer { Analyze, Deleted, Abort };
OldPacketAnswer askAboutOldPacket(Kavrik& k, std::string_view boxText,
                                  std::vector<std::string> packetFiles);
bool askAfterFailedAnalysis(Kavrik& k, std::string_view boxText, bool newSession,
                            const std::vector<std::string>& oldPacket);

Answer ask(Kavrik& k, std::string_view boxText, const std::vector<MenuItem>& items, Answer first);
void transientNotice(Kavrik& k, int row, int delayMs, std::string_view text);
void clearPickerArea(Kavrik& k);
void clearRows(Kavrik& k, int top);
void deleteFiles(const std::vector<std::string>& names);
std::vector<std::string> uploadFiles(const Kavrik& k, std::string_view mask);
std::vector<std::string> returnPackets(const Kavrik& k);
std::vector<std::string> replyFiles(const Kavrik& k);
bool hasDigitsOnly(std::string_view text);
bool startsWith(std::string_view text, std::string_view prefix);

}  // namespace

bool startNewSession(Kavrik& k) {
  // The picker starts in the configured download directory with every file shown.
  const std::string downloadDir = k.config.get(cfg::downloadDir);
  std::string picked;
  if (pickFile(k, picked, downloadDir, "*.*", "", "") != PickResult::Chosen) return false;

  clearPickerArea(k);
  return startNewSessionOn(k, downloadDir, picked);
}

bool startNewSessionOn(Kavrik& k, std::string_view directory, std::string_view fileName) {
  SessionState& session = k.session;
  // Names are compared in upper case from here on; padBase is the name without its extension.
  const std::string name = common::upperCase(fileName);
  session.padBase = std::string(platform::namePartOf(name));
  session.padFile = session.padBase;

  std::string omenId;
  // The extension decides QWK first, then the name decides OMEN, and anything else is a plain pad;
  // for "OMENAB.ZIP" the ID is "AB", the pad base "NEWMSGAB" and the message file "NEWMSGAB.TXT".
  if (isQwkPacketName(name)) {
    transientNotice(k, 7, 400, "QWK/GRAB enabled");
    session.isQwk = true;
    // padFile names the pad the QWK conversion later works on, PADBASE.QWP.
    session.padFile = session.padBase + ".QWP";
    if (!askAboutOldQwkFiles(k)) return false;
  } else if (const OmenName omen = omenIdOfPacket(name, omenId); omen != OmenName::NotOmen) {
    transientNotice(k, 12, 800, "OMEN enabled");
    session.isOmen = true;
    // An OMEN name with no dot, or more than three characters between OMEN and the dot, is refused
    // before any file is touched.
    if (omen == OmenName::TooLong) {
      messageBoxThenKey(k, "Software failure #1");
      return false;
    }
    session.omenId = omenId;
    session.padBase = "NEWMSG" + omenId;
    session.omenPadFile = session.padBase + ".TXT";
    if (!askAboutOldOmenFiles(k)) return false;
  } else if (!askAboutOldPad(k, platform::joinPath(directory, name))) {
    return false;
  }

  // packetPath is set only when the session goes ahead; the unpacking step reads it.
  session.packetPath = platform::joinPath(directory, name);
  return true;
}

bool continueSession(Kavrik& k) {
  SessionState& session = k.session;
  std::string picked;
  // Only the current directory is offered, limited to names without extension, .QWP pads and OMEN
  // message files.
  if (pickFile(k, picked, ".", "*.", "*.QWP", "NEWMSG*.TXT") != PickResult::Chosen) return false;

  clearPickerArea(k);
  const std::string name = common::upperCase(picked);
  session.padBase = std::string(platform::namePartOf(name));
  session.padFile = name;

  if (platform::extensionOf(name) == ".QWP") {
    transientNotice(k, 7, 400, "QWK/GRAB enabled");
    session.isQwk = true;
  } else if (startsWith(name, "NEWMSG") && platform::extensionOf(name) == ".TXT") {
    // Only the message file is OMEN: a GRAB pad (no extension) may well be named NEWMSGS.
    k.screen().setCursorShape(platform::CursorShape::Hidden);
    transientNotice(k, 12, 800, "OMEN enabled");
    session.isOmen = true;
    // The ID lies between NEWMSG and the dot: "NEWMSGAB.TXT" has its dot at 8, giving "AB".
    const std::size_t dot = name.find('.', 6);
    session.omenId = name.substr(6, dot == std::string::npos ? dot : dot - 6);
    session.omenPadFile = "NEWMSG" + session.omenId + ".TXT";
  }

  // A continued session has nothing to unpack, and the chain skips unpacking for it.
  session.packetPath.clear();
  messageBox(k, " Thinking... ");
  return true;
}

bool checkOldReplies(Kavrik& k, bool newSession) {
  // Exactly one check runs: OMEN before QWK, and plain reply files when neither flag is set.
  if (k.session.isOmen) return checkOldReturnPacket(k, newSession);
  if (k.session.isQwk) return checkOldReplyPacket(k, newSession);
  return checkOldReplyFiles(k, newSession);
}

bool openPad(Kavrik& k) {
  return openPadIndex(k);
}

bool isQwkPacketName(std::string_view name) {
  // Any extension starting with .QW counts, in any case: .QWK, .qw1 and .QWP alike.
  return startsWith(common::upperCase(platform::extensionOf(name)), ".QW");
}

OmenName omenIdOfPacket(std::string_view name, std::string& omenId) {
  // For "OMENAB.ZIP" the dot is at 6, two characters follow OMEN and the ID is "AB";
  // "OMENABCD.ZIP" has four and gives TooLong.
  if (!startsWith(common::upperCase(name.substr(0, 4)), "OMEN")) return OmenName::NotOmen;
  const std::size_t dot = name.find('.', 4);
  if (dot == std::string_view::npos || dot - 4 > 3) return OmenName::TooLong;
  omenId = std::string(name.substr(4, dot - 4));
  return OmenName::Valid;
}

// True for PADBASE.n with a decimal n of at least one digit, ignoring case: with pad base
// "NEWMSGAB", "newmsgab.12" matches, while "NEWMSGAB.TXT" and "NEWMSGAB." do not.
bool isReplyFileName(std::string_view name, std::string_view padBase) {
  const std::string upper = common::upperCase(name);
  return upper.size() > padBase.size() + 1 && startsWith(upper, common::upperCase(padBase)) &&
         upper[padBase.size()] == '.' &&
         hasDigitsOnly(std::string_view(upper).substr(padBase.size() + 1));
}

namespace {

// What a new packet would be unpacked over.

bool askAboutOldQwkFiles(Kavrik& k) {
  // A HEADERS.DAT or TOREADER.EXT left over would be taken for the next packet's, which may
  // come without them.
  bool oldFiles = platform::fileExists("CONTROL.DAT") || platform::fileExists("MESSAGES.DAT") ||
                  platform::fileExists("PERSONAL.NDX") || platform::fileExists("HEADERS.DAT") ||
                  platform::fileExists("TOREADER.EXT");
  // Numbered conference indexes such as 0.NDX or 12.NDX count as old QWK files too; PERSONAL.NDX
  // is checked by name above.
  std::vector<std::string> conferenceIndexes;
  for (const platform::FileInfo& file : platform::findFiles(".", "*.NDX")) {
    if (hasDigitsOnly(platform::namePartOf(file.name))) conferenceIndexes.push_back(file.name);
  }
  oldFiles = oldFiles || !conferenceIndexes.empty();
  if (!oldFiles) return true;

  // Delete also removes files the presence check does not look for, so a packet that brings none
  // of them finds none of the old ones.
  switch (ask(k, "Old QWK files exist", kOldFilesItems, Answer::First)) {
    case Answer::First:
      deleteFiles({"CONTROL.DAT", "MESSAGES.DAT", "NEWFILES.DAT", "PERSONAL.NDX", "DOOR.ID",
                   "SESSION.TXT", "GOODBYE.ANS", "WELCOME.ANS", "HEADERS.DAT", "TOREADER.EXT"});
      deleteFiles(conferenceIndexes);
      return true;
    case Answer::Third:
      return true;
    default:
      return false;
  }
}

bool askAboutOldOmenFiles(Kavrik& k) {
  const SessionState& session = k.session;
  // The OMEN message file alone decides whether old files exist.
  if (!platform::fileExists(session.omenPadFile)) return true;

  switch (ask(k, "Old OMEN files exist", kOldFilesItems, Answer::First)) {
    case Answer::First: {
      const std::string& id = session.omenId;
      deleteFiles({session.omenPadFile, "NFILE" + id + ".BBS", "BULLET" + id + ".BBS"});
      // The conference names file goes only when the configuration says so; the old return
      // analysis reads the BNAMES file.
      if (k.config.on(cfg::deleteOmenNames)) {
        deleteFiles({"BNAMES" + id + ".BBS", "SYSTEM" + id + ".BBS"});
      }
      deleteFiles({"INFO" + id + ".BBS", "OMEN" + id + ".IDX"});
      // The old pad's index would otherwise be taken for the new pad's whenever the two
      // pads' stamps happen to agree, and its offsets point into the wrong text.
      deleteFiles({session.padBase + ".IDX"});
      // A .NDX index is removed only when the configuration keeps indexes on disk.
      if (k.config.on(cfg::indexOnDisk)) deleteFiles({session.padBase + ".NDX"});
      return true;
    }
    case Answer::Third:
      return true;
    default:
      return false;
  }
}

bool askAboutOldPad(Kavrik& k, std::string_view packetPath) {
  const SessionState& session = k.session;
  if (!platform::fileExists(session.padFile)) return true;
  // A plain pad picked from the current directory is the new pad itself, not an old one:
  // deleting it would leave nothing to read.
  if (sameFile(session.padFile, packetPath)) return true;

  const std::vector<MenuItem> items = {
      {"1. Delete", "Delete old pad and continue with new one"},
      {"2. Abort", "Return to main menu"},
      {"3. Continue anyway", "Continue without doing anything"},
  };
  // Only Delete removes anything, and it takes the pad with its .IDX index.
  switch (ask(k, "  Old " + session.padFile + " exist  ", items, Answer::First)) {
    case Answer::First:
      deleteFiles({session.padFile, session.padBase + ".IDX"});
      if (k.config.on(cfg::indexOnDisk)) deleteFiles({session.padBase + ".NDX"});
      return true;
    case Answer::Third:
      return true;
    default:
      return false;
  }
}

// Replies of an earlier session that never reached the BBS.

bool checkOldReturnPacket(Kavrik& k, bool newSession) {
  const std::string uploadDir = k.config.get(cfg::uploadDir);
  // Only return packets of this OMEN ID are found; with none, the check passes quietly.
  std::vector<std::string> packets = returnPackets(k);
  if (packets.empty()) return true;

  // A new session asks first; a continued session analyses the first packet found without asking.
  if (newSession) {
    const OldPacketAnswer answer = askAboutOldPacket(k, "Old return packet exist", packets);
    // Delete lets the session go on and Abort returns false; only Analyze reaches the analysis.
    if (answer != OldPacketAnswer::Analyze) return answer == OldPacketAnswer::Deleted;
  }
  const std::string first(platform::baseName(packets.front()));
  const AnalysisResult analysed = analyseOldReturn(k, first, k.session.omenId, uploadDir);
  clearRows(k, 4);
  if (analysed == AnalysisResult::Analysed) return true;
  // The analysis may have unpacked or removed files of its own.
  packets = returnPackets(k);
  return askAfterFailedAnalysis(k, "Return packet analysis failed", newSession, packets);
}

bool checkOldReplyPacket(Kavrik& k, bool newSession) {
  const std::string uploadDir = k.config.get(cfg::uploadDir);
  // The reply packet is PADBASE.REP in the upload directory; without it there is nothing to check.
  const std::string packet = platform::joinPath(uploadDir, k.session.padBase + ".REP");
  if (!platform::fileExists(packet)) return true;

  if (newSession) {
    const OldPacketAnswer answer = askAboutOldPacket(k, "Old replypacket exist", {packet});
    if (answer != OldPacketAnswer::Analyze) return answer == OldPacketAnswer::Deleted;
  }
  const AnalysisResult analysed = analyseOldReplyPacket(k, k.session.padBase, uploadDir);
  clearRows(k, 4);
  if (analysed == AnalysisResult::Analysed) return true;
  return askAfterFailedAnalysis(k, "Replypacket analysis failed", newSession, {packet});
}

OldPacketAnswer askAboutOldPacket(Kavrik& k, std::string_view boxText,
                                  std::vector<std::string> packetFiles) {
  const std::vector<MenuItem> items = {
      {"1. Analyze   ", "Unpack the packet and analyze it"},
      {"2. Delete    ", "Delete old packet and continue"},
      {"3. Abort     ", "Return to main menu"},
  };
  switch (ask(k, boxText, items, Answer::First)) {
    case Answer::First:
      clearRows(k, 6);
      return OldPacketAnswer::Analyze;
    case Answer::Second:
      // Deleting also drops the reply index named after the pad, a name relative to the current
      // directory, while the packets are paths into the upload directory.
      packetFiles.push_back(k.session.padBase + ".IDR");
      deleteFiles(packetFiles);
      return OldPacketAnswer::Deleted;
    default:
      return OldPacketAnswer::Abort;
  }
}

bool askAfterFailedAnalysis(Kavrik& k, std::string_view boxText, bool newSession,
                            const std::vector<std::string>& oldPacket) {
  const std::vector<MenuItem> items = {
      {"1. Delete    ", "Delete remainings of old packet and continue"},
      {"2. Continue  ", "Continue anyway (May cause corrupted reply index or message file)"},
      {"3. Abort     ", "Return to main menu"},
  };
  switch (ask(k, boxText, items, Answer::First)) {
    case Answer::First:
      deleteFiles(oldPacket);
      // In a continued session the reply index is the session's own.
      if (newSession) deleteFiles({k.session.padBase + ".IDR"});
      return true;
    case Answer::Second:
      return true;
    default:
      return false;
  }
}

bool checkOldReplyFiles(Kavrik& k, bool newSession) {
  const std::string replyIndex = k.session.padBase + ".IDR";
  const bool indexExists = platform::fileExists(replyIndex);
  const std::vector<std::string> files = replyFiles(k);
  const bool filesExist = !files.empty();
  if (!indexExists && !filesExist) return true;
  // Both together are replies not sent yet; a continued session just goes on with them.
  if (indexExists && filesExist && !newSession) return true;

  // The later assignments win: with both present the first text stands, and only one of the two
  // can be missing here.
  std::string_view boxText = "Reply index and reply files exist";
  if (!filesExist) boxText = "Reply index without reply files exist";
  if (!indexExists) boxText = "Reply files without reply index file exist";
  const std::vector<MenuItem> items = {
      {"1. Delete", "Delete old files and continue"},
      {"2. Abort", "Return to main menu"},
      {"3. Continue anyway", "Continue without doing anything"},
  };
  // With both present the menu preselects Continue anyway, since they are unsent replies a new
  // session may keep; with only one, it preselects Delete.
  switch (ask(k, boxText, items, indexExists && filesExist ? Answer::Third : Answer::First)) {
    case Answer::First:
      deleteFiles({replyIndex});
      deleteFiles(files);
      return true;
    case Answer::Third:
      return true;
    default:
      return false;
  }
}

// Helpers.

Answer ask(Kavrik& k, std::string_view boxText, const std::vector<MenuItem>& items, Answer first) {
  messageBox(k, boxText, {.row = 7});
  // The item marked by first is highlighted when the menu opens; afterwards the window goes back
  // to the whole screen for whatever is drawn next.
  const int answer = showMenu(k, "What to do?", items, static_cast<int>(first));
  k.screen().setWindow(1, 1, kColumns, kRows);
  return static_cast<Answer>(answer);
}

void transientNotice(Kavrik& k, int row, int delayMs, std::string_view text) {
  messageBox(k, text, {.row = row, .delayMs = delayMs, .restore = true});
}

void clearPickerArea(Kavrik& k) {
  platform::Screen& screen = k.screen();
  screen.setWindow(1, 1, kColumns, kRows);
  setColors(k, colour::lightGrey, colour::black);
  // Clears columns 19 to 65 of rows 5 to 24 and hides the cursor, with the full-screen window set
  // first.
  screen.clearRect(19, 5, 65, 24);
  screen.setCursorShape(platform::CursorShape::Hidden);
}

void clearRows(Kavrik& k, int top) {
  platform::Screen& screen = k.screen();
  setColors(k, colour::lightGrey, colour::black);
  // Unlike the main menu's clearRows, this clears a rectangle and leaves the window at full screen
  // instead of narrowing it.
  screen.clearRect(1, top, kColumns, kRows);
  screen.setWindow(1, 1, kColumns, kRows);
}

// Each deletion stands alone: a file that is not there is passed over.
void deleteFiles(const std::vector<std::string>& names) {
  for (const std::string& name : names) platform::removeFile(name);
}

// The paths of the upload directory's files that match the mask.
std::vector<std::string> uploadFiles(const Kavrik& k, std::string_view mask) {
  const std::string uploadDir = k.config.get(cfg::uploadDir);
  std::vector<std::string> paths;
  for (const platform::FileInfo& file : platform::findFiles(uploadDir, mask)) {
    paths.push_back(platform::joinPath(uploadDir, file.name));
  }
  return paths;
}

// RETURNxy.* of this packet only. The identifier comes from a file name, where "*" and "?"
// are ordinary characters; as part of a mask they would take in, and let "Delete" remove,
// the return packets of every other BBS.
std::vector<std::string> returnPackets(const Kavrik& k) {
  // The ID is upper-cased, so "ab" gives "RETURNAB"; a found file is kept only when its name part
  // equals this exactly, so a mask character in the ID matches just itself.
  const std::string name = "RETURN" + common::upperCase(k.session.omenId);
  std::vector<std::string> packets;
  for (const std::string& path : uploadFiles(k, name + ".*")) {
    if (common::upperCase(platform::namePartOf(platform::baseName(path))) == name)
      packets.push_back(path);
  }
  return packets;
}

std::vector<std::string> replyFiles(const Kavrik& k) {
  std::vector<std::string> files;
  // The mask also finds files such as PADBASE.IDR; isReplyFileName keeps only those with numbered
  // extensions.
  for (const std::string& path : uploadFiles(k, k.session.padBase + ".*")) {
    if (isReplyFileName(platform::baseName(path), k.session.padBase)) files.push_back(path);
  }
  return files;
}

bool hasDigitsOnly(std::string_view text) {
  // Empty text is no number, so a bare "PADBASE." is no reply file and an empty name part no
  // conference index.
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  // substr stops at the text's end, so a text shorter than the prefix compares unequal instead of
  // failing.
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

}  // namespace kavrik

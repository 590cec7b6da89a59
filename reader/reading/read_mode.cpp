/*
 * Runs a reading session on one pad. readMode clears the reading position, opens the pad (and its
 * summary file when the index is kept on disk) and places the position just before the first
 * unread message. It then loops: it reads a command line through promptForCommand and passes it to
 * carryOut, until "goodbye". carryOut first checks for '?', then tries kCommandTable in order, and
 * only then treats the word as empty, a number or an invalid command. The files are closed on the
 * way out, and the result reports whether every message was read.
 */
#include "reader/reading/read_mode.h"

#include <array>
#include <string>

#include "common/text_conversions.h"
#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/pad/index_file.h"
#include "reader/pad/omen_files.h"
#include "reader/pad/pad_files.h"
#include "reader/pad/read_flags.h"
#include "reader/pad/summary_reader.h"
#include "reader/reading/conference_status.h"
#include "reader/reading/help_screen.h"
#include "reader/reading/mark_menu.h"
#include "reader/reading/prompt_line.h"
#include "reader/reading/read_mode_commands.h"
#include "reader/reading/replies_mode.h"
#include "reader/reading/save_commands.h"
#include "reader/reading/system_info.h"
#include "reader/reading/writing_commands.h"
#include "reader/replies/bbs_name.h"
#include "reader/ui/colors.h"
#include "reader/ui/keys.h"
#include "reader/ui/line_editor.h"
#include "reader/ui/message_box.h"

namespace kavrik {
namespace {

using namespace readmode;

constexpr int kPromptColour = colour::lightGreen;

enum class Next { Prompt, Goodbye };

bool openReadingFiles(Kavrik& k, std::string_view padFileName);
void failedToOpen(Kavrik& k, std::string_view name);
void warnWithoutConferenceNames(Kavrik& k);
// False when every read flag is set.
bool placeAtFirstUnread(Kavrik& k);
Next carryOut(Kavrik& k);
RepliesResult repliesCommand(Kavrik& k);

}  // namespace

bool readMode(Kavrik& k, std::string_view padFileName) {
  ReadModeState& state = k.readMode;
  // The reading position lives from entry to exit; nothing of an earlier pad may steer it.
  state = ReadModeState{};
  k.session.allRead = false;
  k.pager.shownLines = 0;
  k.pager.pageLength = k.config.get(cfg::linesPerScreen);

  // An Omen packet without its conference-names file gets a warning only; reading goes on.
  if (k.session.isOmen) warnWithoutConferenceNames(k);
  // Returns before the pad name and BBS name are stored.
  if (!openReadingFiles(k, padFileName)) return false;

  state.padBaseName = padBaseNameOf(padFileName);
  state.padFileName = padFileName;
  state.bbsName = lookupBbsName(k);

  platform::Screen& screen = k.screen();
  setColors(k, colour::lightGrey, colour::black);
  screen.setWindow(1, 1, platform::Screen::kColumns, platform::Screen::kRows);
  screen.clearWindow();

  const bool unreadLeft = placeAtFirstUnread(k);
  screen.writeFormat("Welcome to Kavrik, %s", k.config.get(cfg::yourName).c_str());
  showAllStatus(k, false, state.padBaseName);

  // A first unread message with a damaged header still waits to be read: the pad is not
  // all read because its summary fails; the display reports the damage when it comes.
  const int firstUnread = state.currentMessage + 1;
  if (unreadLeft && firstLineReadable(k, firstUnread)) {
    readSummary(k, firstUnread);
  } else {
    state.currentMessage = 0;
    // Every message is read. The prompt shows message 0's conference, or "<no area>" when its
    // first line cannot be read.
    if (!firstLineReadable(k, 0)) {
      k.header.conference = "<no area>";
    } else {
      readSummary(k, 0);
    }
    k.session.allRead = true;
  }
  // Nothing is shown yet: the first Enter shows the first unread message.
  noCurrentMessage(k);

  for (;;) {
    dropPendingEnter(k);
    // Escape at the prompt only draws the prompt again.
    if (!promptForCommand(k, kPromptColour, "Read", k.header.conference)) continue;
    if (carryOut(k) == Next::Goodbye) break;
  }

  k.padFiles.close();
  setColors(k, colour::lightGrey, colour::black);
  screen.clearWindow();
  return k.session.allRead;
}

bool runReadMode(Kavrik& k, std::string_view padFileName) {
  return readMode(k, padFileName);
}

namespace {

// The commands in the order they are tried; a command word matches a name when it equals
// the name's first characters (as many as the word has).
enum class Command {
  Help,
  Save,
  View,
  Mark,
  Reply,
  Enter,
  Pick,
  Os,
  CommandLine,
  AreaInfo,
  ShowUnread,
  Split,
  Resign,
  Join,
  Replies,
  NextConference,
  FollowReplyTo,
  FollowReply,
  Previous,
  Again,
  Goodbye,
  NextMessage,
  SysInfo,
  Find,
};

struct CommandName {
  std::string_view name;
  Command command;
};

// The first name that begins with the typed word wins, so order settles short words. "s" means
// save, "sh" show, "sp" split and "sy" sysinfo. "r" and "rep" mean reply, and "repli" means
// replies.
constexpr std::array<CommandName, 23> kCommandTable = {{
    {"save", Command::Save},
    {"view", Command::View},
    {"mark", Command::Mark},
    {"reply", Command::Reply},
    {"enter", Command::Enter},
    {"pick", Command::Pick},
    {"os", Command::Os},
    {"command", Command::CommandLine},
    {"areainfo", Command::AreaInfo},
    {"show", Command::ShowUnread},
    {"split", Command::Split},
    {"resign", Command::Resign},
    {"join", Command::Join},
    {"replies", Command::Replies},
    {"next", Command::NextConference},
    {"<", Command::FollowReplyTo},
    {">", Command::FollowReply},
    {"-", Command::Previous},
    {".", Command::Again},
    {"goodbye", Command::Goodbye},
    {"+", Command::NextMessage},
    {"sysinfo", Command::SysInfo},
    {"find", Command::Find},
}};

// Only digits count, so "-" and "+" are handled by the table, not as message numbers.
bool isNumber(std::string_view word) {
  if (word.empty()) return false;
  for (const char c : word) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

RepliesResult repliesCommand(Kavrik& k) {
  // The conference is stored before the replies screen takes over.
  k.readMode.currentConference = k.header.conference;
  const RepliesResult result = repliesMode(k, k.config.get(cfg::uploadDir), k.readMode.padBaseName);
  switch (result) {
    case RepliesResult::Next:
      // After the replies screen, reading goes on at the first unread message.
      firstUnreadAfterReplies(k);
      break;
    case RepliesResult::Goodbye:
      break;
    case RepliesResult::Read:
      noCurrentMessage(k);
      say(k, "\n");
      break;
  }
  return result;
}

Next carryOut(Kavrik& k) {
  // The first word of the line, lower-cased by promptForCommand.
  const std::string& word = k.readMode.words.word[0];
  const int wordCount = k.readMode.wordCount;

  // Any word starting with '?' shows help. The help file is chosen by the colour setting.
  if (!word.empty() && word.front() == '?') {
    showHelpScreen(k, k.config.on(cfg::useColors) ? "readmenu.ans" : "readmenu.asc");
    say(k, "\n");
    return Next::Prompt;
  }
  for (const CommandName& entry : kCommandTable) {
    if (!commandMatches(word, entry.name)) continue;
    switch (entry.command) {
      case Command::Save:
        saveCommand(k, wordCount);
        break;
      case Command::View:
        viewCommand(k);
        break;
      case Command::Mark:
        markCommand(k);
        break;
      case Command::Reply:
        replyCommand(k);
        break;
      case Command::Enter:
        enterNewMessage(k);
        break;
      case Command::Pick:
        if (pickCommand(k)) return Next::Goodbye;
        break;
      case Command::Replies:
        if (repliesCommand(k) == RepliesResult::Goodbye) return Next::Goodbye;
        break;
      case Command::Os:
        osCommand(k);
        break;
      case Command::CommandLine:
        commandCommand(k, wordCount);
        break;
      case Command::AreaInfo:
        areaInfo(k);
        break;
      case Command::ShowUnread:
        showUnread(k);
        break;
      case Command::Split:
        splitCommand(k, wordCount);
        break;
      case Command::Resign:
        resignCommand(k);
        break;
      case Command::Join:
        joinCommand(k);
        break;
      case Command::NextConference:
        nextConference(k);
        break;
      case Command::FollowReplyTo:
        followReplyTo(k);
        break;
      case Command::FollowReply:
        followReply(k);
        break;
      case Command::Previous:
        previousMessage(k);
        break;
      case Command::Again:
        showAgain(k);
        break;
      case Command::Goodbye:
        return Next::Goodbye;
      case Command::NextMessage:
        nextMessage(k);
        break;
      case Command::SysInfo:
        showSystemInfo(k, k.header.conference, k.readMode.bbsName, k.session.isOmen,
                       k.session.isQwk, k.readMode.padBaseName);
        break;
      case Command::Find:
        findCommand(k);
        break;
      case Command::Help:
        break;
    }
    // A match ends the search, so later table entries never see the word.
    return Next::Prompt;
  }
  if (word.empty()) {
    // A blank line is Enter, which shows the next message.
    enterCommand(k);
  } else if (isNumber(word)) {
    jumpToNumber(k, word);
  } else {
    k.screen().writeFormat("\nInvalid command: \"%s\" (Type '?' for help).\n", word.c_str());
  }
  return Next::Prompt;
}

bool openReadingFiles(Kavrik& k, std::string_view padFileName) {
  // The pad is read as text. The summary file is needed only when the index is kept on disk, and a
  // failure to open it closes the pad again.
  if (!k.padFiles.pad.open(padFileName, platform::LineReader::Mode::Text)) {
    failedToOpen(k, padFileName);
    return false;
  }
  if (k.config.on(cfg::indexOnDisk)) {
    const std::string summaryName = summaryFileName(k.session);
    k.padFiles.summary = platform::openFile(summaryName, "rb");
    if (!k.padFiles.summary) {
      k.padFiles.close();
      failedToOpen(k, summaryName);
      return false;
    }
  }
  return true;
}

void failedToOpen(Kavrik& k, std::string_view name) {
  messageBoxThenKey(k, "Could not open " + std::string(name) + " for reading");
}

void warnWithoutConferenceNames(Kavrik& k) {
  const std::string names = omenFileNames(k.session.omenId).conferenceNames;
  if (platform::fileExists(names)) return;
  messageBoxThenKey(k, "Warning: You cannot enter messages because this packet has no " + names);
}

// The message before the first unread one; the first Enter shows that one.
bool placeAtFirstUnread(Kavrik& k) {
  // Stays 0 when every flag is set. Otherwise it becomes the message before the first unread one,
  // which is -1 when that is message 0.
  k.readMode.currentMessage = 0;
  for (int n = 0; n < k.session.messageCount; ++n) {
    if (!isRead(k.session.readFlags, n)) {
      k.readMode.currentMessage = n - 1;
      return true;
    }
  }
  return false;
}

}  // namespace
}  // namespace kavrik

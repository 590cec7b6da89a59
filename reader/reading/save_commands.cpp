// "save" and "split": the current message, or the pad from it on, into a file the user
// names; and the writing of one message as text, which "command /s" uses as well.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/text_conversions.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/pad/message_header.h"
#include "reader/pad/summary_reader.h"
#include "reader/reading/message_display.h"
#include "reader/reading/save_commands.h"
#include "reader/ui/colors.h"
#include "reader/ui/keys.h"
#include "reader/ui/line_editor.h"

namespace kavrik {
namespace {

constexpr std::size_t kLineBuffer = 120;  // lines of at most 119 bytes
constexpr std::size_t kSplitBuffer = 80;  // split copies pieces of at most 79 bytes
constexpr int kFileNameLength = 60;
constexpr std::string_view kSubjectLabel = "Subject: ";

enum class Existing { Append, Overwrite, Abort };

// Which of the two commands asks; they differ in small ways.
enum class Asker { Save, Split };

bool askFileName(Kavrik& k, Asker asker, int wordCount, std::string& name);
Existing askAboutExisting(Kavrik& k, Asker asker);
bool openForAppend(Kavrik& k, const std::string& name, Existing existing, platform::FilePtr& file);
bool finish(Kavrik& k, const std::string& name, platform::FilePtr file, bool written);
void writeOmenHeader(const MessageHeader& h, platform::TextWriter& out);
void copyPadHeader(platform::LineReader& pad, platform::TextWriter& out);

}  // namespace

void writeMessageToFile(Kavrik& k, platform::TextWriter& out) {
  const int n = k.readMode.currentMessage;
  if (n < 0 || n >= k.session.messageCount || !k.padFiles.pad.isOpen()) return;
  platform::LineReader& pad = k.padFiles.pad.lines();
  const std::uint32_t offset = k.session.messageOffsets[static_cast<std::size_t>(n)];

  // The message's own header, read apart from the shared one, gives the line count.
  MessageHeader header;
  const HeaderResult result = readHeader(pad, offset, headerGrammar(k), header);
  const bool omen = k.session.isOmen;
  if (omen) {
    if (result != HeaderResult::Ok) return;
    writeOmenHeader(header, out);
  } else {
    if (result != HeaderResult::Ok) header.lineCount = 0;
    if (!pad.seek(offset)) return;
    copyPadHeader(pad, out);
  }

  const std::uint8_t conversion = k.config.get(cfg::incomingConversion);
  std::string line;
  // Only the piece that ends a long line counts as a line, so its tail is not lost.
  for (int handled = 0; handled < header.lineCount && pad.readLine(line, kLineBuffer);
       handled += !line.empty() && line.back() == '\n' ? 1 : 0) {
    if (omen && line.find('\x01') != std::string::npos && line.find('#') != std::string::npos &&
        line.find(':') != std::string::npos) {
      break;  // the first line of the next message
    }
    if (!line.empty() && line[0] == '\x03') continue;
    common::convertCharset(line, conversion);
    out.write(line);
  }
}

void saveCommand(Kavrik& k, int wordCount) {
  platform::Screen& screen = k.screen();
  if (k.header.number.empty()) {
    screen.writeText("\nNo current message.\n");
    return;
  }
  std::string name;
  if (!askFileName(k, Asker::Save, wordCount, name)) {
    screen.writeText("\nSave aborted.\n");
    return;
  }
  // A name with a drive or a directory of its own is taken as it is.
  const std::string savePath = k.config.get(cfg::savePath);
  if (!savePath.empty() && name.find_first_of(":\\/") == std::string::npos) {
    name = platform::joinPath(savePath, name);
  }

  Existing existing = Existing::Overwrite;
  if (platform::fileExists(name)) {
    existing = askAboutExisting(k, Asker::Save);
    if (existing == Existing::Abort) {
      screen.writeText("\nSave aborted.\n");
      return;
    }
  }
  platform::FilePtr file;
  if (!openForAppend(k, name, existing, file)) return;

  k.readMode.lastSaveName = std::string(platform::baseName(name));
  platform::TextWriter out(file.get());
  // Messages appended to one file are kept apart by an empty line.
  if (existing == Existing::Append) out.write("\n");
  writeMessageToFile(k, out);
  if (finish(k, name, std::move(file), out.ok())) screen.writeText("\nMessage saved.\n");
}

void splitCommand(Kavrik& k, int wordCount) {
  platform::Screen& screen = k.screen();
  std::string name;
  if (!askFileName(k, Asker::Split, wordCount, name)) {
    screen.writeText("\nSplit aborted.\n");
    return;
  }
  Existing existing = Existing::Overwrite;
  if (platform::fileExists(name)) {
    existing = askAboutExisting(k, Asker::Split);
    if (existing == Existing::Abort) {
      screen.writeText("\nSplit aborted.\n");
      return;
    }
  }
  platform::FilePtr file;
  if (!openForAppend(k, name, existing, file)) return;

  platform::TextWriter out(file.get());
  // Before the first message (as when reading has not begun) the copy starts at message 0.
  const int n = std::max<int>(k.readMode.currentMessage, 0);
  if (n < k.session.messageCount && k.padFiles.pad.isOpen()) {
    platform::LineReader& pad = k.padFiles.pad.lines();
    if (pad.seek(k.session.messageOffsets[static_cast<std::size_t>(n)])) {
      std::string piece;
      while (out.ok() && pad.readLine(piece, kSplitBuffer)) out.write(piece);
    }
  }
  if (finish(k, name, std::move(file), out.ok())) screen.writeText("\nSplit complete.\n");
  readSummaryKeepingPosition(k);
}

namespace {

// The name from the command line, else asked for. False when the user gives none.
bool askFileName(Kavrik& k, Asker asker, int wordCount, std::string& name) {
  if (wordCount >= 2) {
    name = k.readMode.words.word[1];
    return !name.empty();
  }
  k.screen().writeText("\nEnter filename: ");
  const std::string offered = asker == Asker::Save ? k.readMode.lastSaveName : std::string();
  return lineEdit(k, name, kFileNameLength, {.initialText = offered, .replaceOnTyping = true}) !=
             EditResult::Escape &&
         !name.empty();
}

Existing askAboutExisting(Kavrik& k, Asker asker) {
  platform::Screen& screen = k.screen();
  setColors(k, colour::lightGrey, colour::black);
  screen.writeText(asker == Asker::Save
                       ? "\n\rFile already exist. <A>ppend, <O>verwrite or a<B>ort: "
                       : "\nFile already exist. <A>ppend, <O>verwrite or a<B>ort: ");
  for (;;) {
    const int code = waitKey(k);
    if (code == 0) {
      waitKey(k);  // the scan code of an extended key, which answers nothing
      continue;
    }
    switch (code) {
      case 'a':
      case 'A':
        screen.writeText("A");
        return Existing::Append;
      case 'o':
      case 'O':
        screen.writeText("O");
        return Existing::Overwrite;
      case 'b':
      case 'B':
      case platform::key::kEscape:
        screen.writeText("B");
        return Existing::Abort;
      case platform::key::kCtrlEnter:
        if (asker == Asker::Save) {
          screen.writeText("B");
          return Existing::Abort;
        }
        break;
      default:
        break;
    }
  }
}

// Opens the file for appending in text mode; an overwritten file is deleted first. Reports
// a failure on the screen.
bool openForAppend(Kavrik& k, const std::string& name, Existing existing, platform::FilePtr& file) {
  // An old file that cannot be removed must not be appended to in its place.
  const bool removed = existing != Existing::Overwrite || !platform::fileExists(name) ||
                       platform::removeFile(name) == 0;
  if (removed) file = platform::openFile(name, "ab");
  if (!file) {
    k.screen().writeFormat("\nCould not open %s for writing.\n", common::upperCase(name).c_str());
    return false;
  }
  return true;
}

// Closes the file; a write that failed (a full disk) is reported rather than taken for a
// saved message.
bool finish(Kavrik& k, const std::string& name, platform::FilePtr file, bool written) {
  const bool closed = std::fclose(file.release()) == 0;
  if (written && closed) return true;
  k.screen().writeFormat("\nCould not write %s.\n", common::upperCase(name).c_str());
  return false;
}

// The header as the display shows it, in plain text.
void writeOmenHeader(const MessageHeader& h, platform::TextWriter& out) {
  out.write(h.conference + " message #" + h.number + " from " + h.sender + " to " + h.receiver +
            h.privacyMark + h.readMark + "\n");
  // Hour and minute are two-wide text fields: a one-character value gets a blank before it.
  const auto twoWide = [](const std::string& field) {
    return field.size() >= 2 ? field : std::string(2 - field.size(), ' ') + field;
  };
  out.write("   Entered on " + h.day + std::string(daySuffix(h.day)) + h.month + ", " + h.year +
            " at " + twoWide(h.hour) + ":" + twoWide(h.minute) + ".\n");
  if (!h.replyTo.empty()) {
    out.write("   Reply to msg #" + h.replyTo + ". (There are no more replies.)\n");
  }
  out.write(h.hasReplies ? "   There are replies to this message.\n\n" : "\n");
  out.write(std::string(kSubjectLabel) + h.subject + "\n");
  out.write(std::string(kSubjectLabel.size() + h.subject.size(), '=') + "\n\n");
}

// The header lines as they stand, through the underline after "Subject:" and one line more
// (the blank line before the text).
void copyPadHeader(platform::LineReader& pad, platform::TextWriter& out) {
  std::string line;
  bool subjectSeen = false;
  while (pad.readLine(line, kLineBuffer)) {
    out.write(line);
    if (subjectSeen && line.starts_with("========")) {
      if (pad.readLine(line, kLineBuffer)) out.write(line);
      return;
    }
    if (line.starts_with("Subject:")) subjectSeen = true;
  }
}

}  // namespace

void readSummaryKeepingPosition(Kavrik& k) {
  const bool noCurrent = k.header.number.empty();
  readSummary(k, k.readMode.currentMessage);
  if (noCurrent) k.header.number.clear();
}

}  // namespace kavrik

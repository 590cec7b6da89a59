#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <string>

#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "platform/replace_file.h"
#include "reader/kavrik.h"
#include "reader/pad/header_text.h"
#include "reader/pad/index_file.h"
#include "reader/pad/message_header.h"
#include "reader/pad/omen_files.h"
#include "reader/pad/pad_files.h"
#include "reader/pad/pad_index.h"
#include "reader/pad/pad_scanner.h"
#include "reader/pad/read_flags.h"
#include "reader/pad/summary_record.h"
#include "reader/ui/menu.h"
#include "reader/ui/message_box.h"

namespace kavrik {
namespace {

constexpr std::size_t kIdentifyLineBuffer = 80;  // lines of at most 79 characters
constexpr int kIdentifyLines = 21;
constexpr std::size_t kScanPiece = 119;  // a read takes at most 119 characters
// The second header line and at most seven after it.
constexpr int kHeaderLinesRead = 8;
constexpr std::size_t kHeaderLookahead = (kHeaderLinesRead + 2) * kScanPiece;
constexpr std::size_t kSummaryBuffer = 64 * 1024;

bool isPadHeaderLine(std::string_view line) {
  // Text lines are most of a pad: look for the rare "#" first rather than the blank that
  // every marker starts with.
  constexpr std::string_view kMessageMark = " message #";
  bool marked = false;
  for (std::size_t hash = line.find('#'); hash != std::string_view::npos && !marked;
       hash = line.find('#', hash + 1)) {
    marked = hash + 1 >= kMessageMark.size() &&
             line.substr(hash + 1 - kMessageMark.size()).starts_with(kMessageMark);
  }
  return marked && line.find(" from ") != std::string_view::npos &&
         line.find(" to ") != std::string_view::npos;
}

// Writes summary records as the build goes; a failed write is reported once, at the end.
// The file is written beside the old one: a partial summary file must never pass for the
// summary of an older, still valid index.
class SummaryWriter {
 public:
  bool create(std::string_view name) {
    file_ = std::make_unique<platform::FileReplacement>(name);
    if (file_->file() == nullptr) {
      file_.reset();
      return false;
    }
    // Whole records in large writes: the file grows by 222 bytes per message.
    std::setvbuf(file_->file(), nullptr, _IOFBF, kSummaryBuffer);
    return true;
  }
  bool active() const { return file_ != nullptr; }
  bool write(const MessageHeader& header) {
    const SummaryRecord record = makeSummaryRecord(header);
    if (std::fwrite(record.data(), 1, record.size(), file_->file()) != record.size()) return false;
    file_->wrote(record.size());
    return true;
  }
  bool finish() {
    const bool committed = file_->commit();
    file_.reset();
    return committed;
  }
  void discard() { file_.reset(); }

 private:
  std::unique_ptr<platform::FileReplacement> file_;
};

}  // namespace

PadIdentity identifyPad(Kavrik& k, PadReader& pad, std::string_view padName) {
  std::string line;
  platform::LineReader& lines = pad.lines();
  for (int i = 0; i < kIdentifyLines && lines.readLine(line, kIdentifyLineBuffer); ++i) {
    if (isPadHeaderLine(line)) {
      lines.seek(0);
      return PadIdentity::Index;
    }
  }

  messageBox(k, "File was not identified as a scratchpad", {.row = 7});
  const std::vector<MenuItem> items = {
      {"1. Continue anyway", "Continue execution. May result in funny garbage.."},
      {"2. Create pad", "Create an empty pad"},
      {"3. Abort", "Return to main menu"},
  };
  switch (showMenu(k, "What to do?", items, 1)) {
    case 1:
      lines.seek(0);
      return PadIdentity::Index;
    case 2:
      pad.close();
      if (!createEmptyPad(k, padName)) {
        messageBoxThenKey(k, "Could not open " + std::string(padName) + " for writing");
        return PadIdentity::MainMenu;
      }
      if (!pad.open(padName, platform::LineReader::Mode::Binary)) {
        messageBoxThenKey(k, "Could not open " + std::string(padName) + " for reading");
        return PadIdentity::MainMenu;
      }
      return PadIdentity::Index;
    default:
      pad.close();
      return PadIdentity::MainMenu;
  }
}

bool createEmptyPad(Kavrik& k, std::string_view padName) {
  const std::string pad = "<default> message #1 from Kavrik to " + k.config.get(cfg::yourName) +
                          ".\n"
                          "   Entered on 1st Jan, 1890 at 01:71, 1 lines.\n\n\r"
                          "Subject: <empty>\n\r"
                          "================\n\n\r"
                          "This is a default message from empty_pad_creator.\n\r";
  return platform::writeWholeFile(padName, pad);
}

std::optional<int> buildIndex(Kavrik& k, std::string_view padName) {
  SessionState& session = k.session;
  session.messageOffsets.clear();
  clearAllReadFlags(session.readFlags);
  PadReader pad;
  if (!pad.open(padName, platform::LineReader::Mode::Binary)) {
    messageBoxThenKey(k, "Could not open " + std::string(padName) + " for reading");
    return std::nullopt;
  }
  if (!session.isOmen && identifyPad(k, pad, padName) == PadIdentity::MainMenu) {
    return std::nullopt;
  }

  SummaryWriter summary;
  if (k.config.on(cfg::indexOnDisk) && !summary.create(summaryFileName(session))) {
    messageBoxThenKey(k, "Could not open " + summaryFileName(session) + " for writing");
    return std::nullopt;
  }

  // The scan reads the pad through its own handle; the OMEN header reader seeks the other.
  platform::FilePtr scanned = platform::openFile(padName, "rb");
  if (!scanned) {
    messageBoxThenKey(k, "Could not open " + std::string(padName) + " for reading");
    return std::nullopt;
  }
  PadScanner in(scanned.get());
  const HeaderGrammar grammar = headerGrammar(k);
  // Where each line after a first header line ends, for going back to it: the line count
  // may end the message inside the lines that the header reader has looked at.
  std::array<std::uint64_t, kHeaderLinesRead + 1> lineEnds{};
  int linesRead = 0;
  const PadLineSource nextLine = [&](std::string_view& next) {
    if (!in.next(next, kScanPiece)) return false;
    lineEnds[static_cast<std::size_t>(++linesRead)] = in.tell();
    return true;
  };

  int count = 0;
  bool summaryOk = true;
  std::string_view line;
  for (;;) {
    // Every line that the header reader may look at stays in the buffer.
    in.keepAhead(kHeaderLookahead);
    const std::uint64_t start = in.tell();
    if (!in.next(line, kScanPiece)) break;
    if (grammar.omen ? !isOmenHeaderLine(line) : !isPadHeaderLine(line)) continue;
    // Offsets are 32-bit: a header beyond 4 GiB could not be found again.
    if (start > 0xFFFFFFFFu) break;
    // The int message numbers of a session end the index there, long after any real pad.
    if (count == std::numeric_limits<int>::max()) break;

    if (grammar.omen) {
      // Nothing is passed over: the scan goes on with the line after the header line.
      if (summary.active()) {
        k.header = MessageHeader{};
        readHeader(pad.lines(), static_cast<std::uint32_t>(start), grammar, k.header);
        summaryOk = summary.write(k.header);
        if (!summaryOk) break;
      }
      session.messageOffsets.push_back(static_cast<std::uint32_t>(start));
      ++count;
      continue;
    }

    // A header that breaks the grammar keeps only what was read of it, never the fields of
    // the message before.
    k.header = MessageHeader{};
    std::string longLine;
    if (!line.ends_with('\n')) {
      // Only the first piece of a header line longer than a read is taken apart; the rest
      // of the line is no second header line. The piece is kept, since passing over the
      // rest may move the scanner's buffer.
      longLine = line;
      line = longLine;
      std::string_view rest;
      while (in.next(rest, kScanPiece) && !rest.ends_with('\n')) {
      }
      in.keepAhead(kHeaderLookahead);
    }
    lineEnds[0] = in.tell();
    linesRead = 0;
    const HeaderResult result = readPadHeaderLines(line, nextLine, grammar, k.header);
    if (result == HeaderResult::NotAMessage) {
      // Not a message: the next header takes its entry; the search goes on after the
      // notice line.
      in.rewind(lineEnds[1]);
      continue;
    }
    if (summary.active() && summaryOk) summaryOk = summary.write(k.header);
    if (!summaryOk) break;
    // The line count of a well-formed header tells how many lines, from the second header
    // line on, surely belong to the message; a rejected header gives none.
    const int passOver = result == HeaderResult::Ok ? std::max<int>(k.header.lineCount, 0) : 0;
    if (passOver <= linesRead) {
      in.rewind(lineEnds[static_cast<std::size_t>(passOver)]);
    } else {
      in.skip(passOver - linesRead, kScanPiece);
    }
    session.messageOffsets.push_back(static_cast<std::uint32_t>(start));
    ++count;
  }
  pad.close();

  if (summary.active() && (!summaryOk || !summary.finish())) {
    summary.discard();
    messageBoxThenKey(k, "Could not write to .NDX file");
    return std::nullopt;
  }
  return count;
}

}  // namespace kavrik

#include "reader/pad/pad_index.h"

#include <string>

#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/pad/header_text.h"
#include "reader/pad/index_file.h"
#include "reader/pad/pad_files.h"
#include "reader/pad/pad_index_recorder.h"
#include "reader/pad/summary_record.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"

namespace kavrik {
namespace {

constexpr std::size_t kStampLineBuffer = 18;  // room for 17 characters
constexpr std::size_t kEntryLineBuffer = 64;

void hideCursor(Kavrik& k) {
  k.screen().setCursorShape(platform::CursorShape::Hidden);
}

// The stamp is only a sum of the fields of a time, which the index of another pad can carry
// as well, and a summary file can be cut short. An offset past the pad's end, or a message
// without its summary record, would drop messages from view; such an index is built again.
bool entriesFitFiles(const Kavrik& k, int count) {
  if (count == 0) return true;
  const SessionState& session = k.session;
  const std::optional<platform::FileInfo> pad =
      platform::fileInfo(session.isOmen ? session.omenPadFile : session.padFile);
  if (!pad || session.messageOffsets[static_cast<std::size_t>(count - 1)] >= pad->size) {
    return false;
  }
  if (!k.config.on(cfg::indexOnDisk)) return true;
  const std::optional<platform::FileInfo> summary = platform::fileInfo(summaryFileName(session));
  return summary && summary->size >= static_cast<std::uint64_t>(count) * summaryRecordSize;
}

}  // namespace

bool openPadIndex(Kavrik& k) {
  SessionState& session = k.session;
  const std::string padName = session.isOmen ? session.omenPadFile : session.padFile;
  // An index recorded during the conversion serves this opening only.
  const std::shared_ptr<PadIndexRecorder> recorded = std::move(session.recordedIndex);
  session.recordedIndex.reset();
  {
    PadReader pad;
    if (!pad.open(padName, platform::LineReader::Mode::Binary)) {
      messageBoxThenKey(k, "Could not open " + padName + " for reading");
      return false;
    }
  }
  messageBox(k, " Thinking... ");
  hideCursor(k);

  // The stamp is taken once: the index saved below carries this value.
  const std::uint16_t stamp = padStamp(padName);
  if (savedIndexFits(k, stamp) && readIndex(k)) return true;

  messageBox(k, "Building index...");
  showStatus(k, "Please wait...");
  hideCursor(k);
  const std::optional<int> count = recorded && recorded->fitsSession(k, padName)
                                       ? std::optional<int>(recorded->take(k))
                                       : buildIndex(k, padName);
  if (!count) return false;
  session.messageCount = *count;
  return saveIndex(k, stamp);
}

std::uint16_t padStamp(std::string_view padName) {
  const std::optional<platform::FileInfo> info = platform::fileInfo(padName);
  if (!info) return 0;
  return static_cast<std::uint16_t>(info->hour + info->minute + info->month + info->day +
                                    (info->year - 1980));
}

bool savedIndexFits(const Kavrik& k, std::uint16_t stamp) {
  // Only a session that reads the summary file needs it: without indexOnDisk none is ever
  // written, and asking for one would throw away the read flags of every session.
  if (k.config.on(cfg::indexOnDisk) && !platform::fileExists(summaryFileName(k.session))) {
    return false;
  }
  platform::FilePtr file = platform::openFile(indexFileName(k.session), "rb");
  if (!file) return false;
  platform::LineReader lines(file.get(), platform::LineReader::Mode::Binary);
  std::string line;
  if (!lines.readLine(line, kStampLineBuffer)) return false;
  const std::int64_t value = padtext::decimalValue(line).value_or(0);
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xFFFF) == stamp;
}

bool readIndex(Kavrik& k) {
  SessionState& session = k.session;
  platform::FilePtr file = platform::openFile(indexFileName(session), "rb");
  if (!file) return false;
  messageBox(k, "Reading index...");
  showStatus(k, "Please wait...");

  platform::LineReader lines(file.get(), platform::LineReader::Mode::Binary);
  std::string stampLine;
  lines.readLine(stampLine, kEntryLineBuffer);
  const std::optional<int> count = readIndexEntries(lines, session);
  if (!count || !entriesFitFiles(k, *count)) return false;
  session.messageCount = *count;
  return true;
}

bool saveIndex(Kavrik& k, std::uint16_t stamp) {
  messageBox(k, "    Saving...    ");
  showStatus(k, "Saving index file...");
  return writeIndexReporting(k, stamp, false);
}

bool writeIndexReporting(Kavrik& k, std::uint16_t stamp, bool withFlags) {
  const std::string name = indexFileName(k.session);
  switch (writeIndexFile(k.session, stamp, withFlags)) {
    case IndexWrite::Written:
      return true;
    case IndexWrite::NotCreated:
      messageBoxThenKey(k, "Could not open " + name + " for writing");
      return false;
    case IndexWrite::NotWritten:
      break;
  }
  messageBoxThenKey(k, "Could not write to " + name);
  return false;
}

}  // namespace kavrik

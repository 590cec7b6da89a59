// RETURNxy.EXT: the replies of an OMEN session (or of a GRAB pad sent back the OMEN way) as
// HEADERxy.BBS and one MSGxyNN.TXT per reply, packed with the configured archiver. The
// reply files are moved to their packet names for the packer; until the archive is safely
// written they go back to their own names whenever the build stops, so the next session
// finds every reply where replies mode and this builder look for it.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/folding.h"
#include "common/text_conversions.h"
#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/packets/return_packet_steps.h"
#include "reader/packets/return_packets.h"
#include "reader/pad/header_text.h"
#include "reader/pad/omen_files.h"
#include "reader/replies/reply_index.h"
#include "reader/ui/colors.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"

namespace kavrik {

namespace {

constexpr int kNeededDelayMs = 800;
// BNAMESxy.BBS lines are read into a 120-byte buffer; the ":" must stand in the first 81.
constexpr std::size_t kNamesLineBuffer = 120;
constexpr std::size_t kNumberTextLimit = 20;
// The reply file's number follows a "." among its last five characters.
constexpr std::size_t kNumberDotWithin = 5;

struct Build {
  Kavrik& k;
  std::string uploadDir;
  std::string padBase;
  std::string omenId;  // upper case
  // Reply files moved to their packet names: (reply file, packet text).
  std::vector<std::pair<std::string, std::string>> moved;

  std::string packetText(int n) const {
    return platform::joinPath(uploadDir, omenReturnTextName(omenId, n));
  }
  std::string headerPath() const {
    return platform::joinPath(uploadDir, "HEADER" + omenId + ".BBS");
  }
  void moveTextsBack() const {
    for (const auto& [replyFile, text] : moved) platform::renameFile(text, replyFile);
  }
};

bool writeHeaderAndMoveTexts(Build& build);
std::optional<std::string> headerRecord(Build& build, const ReplyRecord& record, std::FILE* names);
std::optional<int> replyNumber(std::string_view filePath);

}  // namespace

void buildOmenReturn(Kavrik& k, std::string_view uploadDir, std::string_view padBase,
                     std::string_view omenId, ArchiveKind archiveKind, bool /*swapping*/) {
  platform::Screen& screen = k.screen();
  setColors(k, colour::lightGrey, colour::black);
  screen.clearRect(1, 4, platform::Screen::kColumns, platform::Screen::kRows);
  showStatus(k, "Please wait...");
  messageBox(k, "Building return packet");
  screen.setCursorShape(platform::CursorShape::Hidden);
  if (!platform::fileExists(replyIndexName(padBase))) {
    messageBox(k, "No return packet needed", {.delayMs = kNeededDelayMs});
    return;
  }

  Build build{k, std::string(uploadDir), std::string(padBase), common::upperCase(omenId), {}};
  if (!writeHeaderAndMoveTexts(build)) {
    build.moveTextsBack();
    return;
  }
  const ArchiveKind kind = chooseArchiveKind(k, archiveKind);
  const std::string archivePath = platform::joinPath(
      uploadDir, "RETURN" + build.omenId + "." + std::string(archiveExtension(kind)));
  const std::string texts = platform::joinPath(uploadDir, "MSG" + build.omenId + "*.TXT");
  if (kind == ArchiveKind::None ||
      !packReturnArchive(k, kind, archivePath, {build.headerPath(), texts})) {
    build.moveTextsBack();
    if (kind != ArchiveKind::None)
      screen.clearRect(1, 4, platform::Screen::kColumns, platform::Screen::kRows);
    return;
  }
  platform::removeFile(build.headerPath());
  deleteNumberedFiles([&](int n) { return build.packetText(n + 1); });
}

namespace {

bool writeHeaderAndMoveTexts(Build& build) {
  Kavrik& k = build.k;
  platform::FilePtr header = platform::openFile(build.headerPath(), "wb");
  if (!header) {
    messageBoxThenKey(k, "Could not open " + build.headerPath() + " for writing");
    return false;
  }
  const std::string namesFile = omenFileNames(build.omenId).conferenceNames;
  const platform::FilePtr names = platform::openFile(namesFile, "rb");
  if (!names) {
    messageBoxThenKey(k, "Could not open " + namesFile + " for reading");
    return false;
  }

  ReplyIndexReader index(replyIndexName(build.padBase));
  ReplyRecord record;
  for (ReadRecordResult read; (read = index.next(record)) != ReadRecordResult::End;) {
    const bool replyOrEntry =
        read == ReadRecordResult::Record &&
        (record.kind == ReplyRecordKind::Reply || record.kind == ReplyRecordKind::Enter);
    const std::optional<int> n = replyOrEntry ? replyNumber(record.filePath) : std::nullopt;
    if (!n) {
      builderAbort(k, "Error in reply index");
      return false;
    }
    const std::optional<std::string> bytes = headerRecord(build, record, names.get());
    if (!bytes) return false;
    const std::string replyFile = replyFilePath(build.uploadDir, build.padBase, *n);
    if (!platform::fileExists(replyFile)) {
      messageBoxThenKey(k, "Could not open " + replyFile + " for reading");
      return false;
    }
    if (std::fwrite(bytes->data(), 1, bytes->size(), header.get()) != bytes->size() ||
        platform::renameFile(replyFile, build.packetText(*n)) != 0) {
      messageBoxThenKey(k, "Could not write to " + build.headerPath());
      return false;
    }
    build.moved.emplace_back(replyFile, build.packetText(*n));
  }
  if (std::fclose(header.release()) != 0) {
    messageBoxThenKey(k, "Could not write to " + build.headerPath());
    return false;
  }
  return true;
}

// The conference's number from BNAMESxy.BBS, searched from its start. A name written out in
// full finds its own line; a name the user typed only the beginning of (the prompt accepts
// that, and the record keeps what was typed) finds the line the prompt found, the first
// whose name begins with it.
std::optional<std::int16_t> conferenceNumber(Build& build, std::string_view conference,
                                             std::FILE* names) {
  std::rewind(names);
  platform::LineReader lines(names, platform::LineReader::Mode::Text);
  const std::string namesError = "Error in BNAMES" + build.omenId + ".BBS. Target ':' not found";
  std::optional<ConferenceNameLine> found;
  std::optional<ConferenceNameLine> begun;
  std::string line;
  while (!found && lines.readLine(line, kNamesLineBuffer)) {
    std::optional<ConferenceNameLine> entry = parseConferenceNameLine(line);
    if (!entry && !begun) {
      builderAbort(build.k, namesError + ".");
      return std::nullopt;
    }
    if (!entry) break;  // the prompt stopped at the line it found
    if (common::foldedCompare(entry->name, conference) == 0) {
      found = std::move(entry);
    } else if (!begun && padtext::startsWithIgnoringCase(entry->name, conference)) {
      begun = std::move(entry);
    }
  }
  if (!found) found = std::move(begun);
  if (!found) {
    // Taking the last line's number would send the reply into a conference the user never
    // chose.
    builderAbort(build.k, "Error in BNAMES" + build.omenId + ".BBS. Conference " +
                              std::string(conference) + " not found");
    return std::nullopt;
  }
  if (found->numberText.size() > kNumberTextLimit) {
    builderAbort(build.k, namesError);
    return std::nullopt;
  }
  return found->number();
}

void putWord(std::string& record, std::size_t offset, std::uint16_t value) {
  record[offset] = static_cast<char>(value & 0xFFU);
  record[offset + 1] = static_cast<char>(value >> 8U);
}

// A length byte and the text after it, cut at the field's width.
void putCounted(std::string& record, std::size_t lengthOffset, std::size_t width,
                std::string_view text) {
  text = text.substr(0, width);
  record[lengthOffset] = static_cast<char>(text.size());
  std::copy(text.begin(), text.end(),
            record.begin() + static_cast<std::ptrdiff_t>(lengthOffset + 1));
}

std::optional<std::string> headerRecord(Build& build, const ReplyRecord& record, std::FILE* names) {
  const std::optional<std::int16_t> conference = conferenceNumber(build, record.conference, names);
  if (!conference) return std::nullopt;
  std::string bytes(omen_header::recordSize, '\0');
  bytes[omen_header::flags] = static_cast<char>(
      omen_header::flagMessage | (record.isPrivate() ? omen_header::flagPrivate : 0));
  putWord(bytes, omen_header::conference, static_cast<std::uint8_t>(*conference));
  unsigned answered = 0;
  const std::string& number = record.messageNumber;
  std::from_chars(number.data(), number.data() + number.size(), answered);
  putWord(bytes, omen_header::answered, static_cast<std::uint16_t>(answered));
  putCounted(bytes, omen_header::receiverLength, omen_header::receiverWidth, record.receiver);
  putCounted(bytes, omen_header::subjectLength, omen_header::subjectWidth, record.subject);
  return bytes;
}

std::optional<int> replyNumber(std::string_view filePath) {
  const std::size_t from =
      filePath.size() > kNumberDotWithin ? filePath.size() - kNumberDotWithin : 0;
  const std::size_t dot = filePath.find('.', from);
  if (dot == std::string_view::npos) return std::nullopt;
  int n = 0;
  const auto [end, error] =
      std::from_chars(filePath.data() + dot + 1, filePath.data() + filePath.size(), n);
  if (error != std::errc() || n < 1) return std::nullopt;
  return n;
}

}  // namespace

}  // namespace kavrik

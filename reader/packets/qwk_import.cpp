#include "reader/packets/qwk_import.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/qwk_conference_file.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "platform/file_name.h"
#include "reader/kavrik.h"
#include "reader/packets/qwk_block_survey.h"
#include "reader/packets/qwk_control_file.h"
#include "reader/packets/qwk_headers_file.h"
#include "reader/packets/qwk_long_fields.h"
#include "reader/packets/qwk_messages_file.h"
#include "reader/packets/qwk_pad_writer.h"
#include "reader/packets/qwk_utf8.h"
#include "reader/packets/qwke_lines.h"
#include "reader/pad/pad_header_lines.h"
#include "reader/pad/pad_index_recorder.h"
#include "reader/ui/colors.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"

namespace kavrik {

namespace {

constexpr std::string_view kMessagesName = "MESSAGES.DAT";
constexpr std::string_view kHeadersName = "HEADERS.DAT";
// A packet that brings it shows that its BBS reads the QWKE lines of replies.
constexpr std::string_view kToReaderName = "TOREADER.EXT";
constexpr std::size_t kIndexRecordSize = 5;
// Conference index files are named by the conference number: 000.NDX, 1001.NDX,
// 10001.NDX. Any name part of digits that a DOS name can hold is taken.
constexpr std::size_t kMinConferenceDigits = 3;
constexpr std::size_t kMaxConferenceDigits = 8;
// The count is drawn now and then, not for every message, and the terminal brought up to
// date with it a few times a second: a frame sent for every 64th message took as much
// processor time as the conversion of a big packet itself.
constexpr int kPresentEvery = 64;
constexpr std::int64_t kPresentIntervalMs = 100;
constexpr std::size_t kHeaderLineFeeds = 6;
// Two blank lines after the text end a message in the pad.
constexpr std::string_view kMessageEnd = "\r\n\r\n";

// The pad is incomplete: MESSAGES.DAT and the conference index files stay, so that no
// message is lost and the packet can be converted again once there is room.
QwkImportResult padWriteFailure(Kavrik& k, std::string_view padName) {
  messageBoxThenKey(k, "Could not write to " + std::string(padName));
  return QwkImportResult::PacketFailed;
}

void removeFiles(const std::vector<std::string>& names) {
  for (const std::string& name : names) platform::removeFile(name);
}

// The conference number of an index file name, or nothing when the name is not one.
std::optional<std::uint32_t> conferenceNumber(std::string_view fileName) {
  const std::string_view namePart = platform::namePartOf(fileName);
  if (namePart.size() < kMinConferenceDigits || namePart.size() > kMaxConferenceDigits) {
    return std::nullopt;
  }
  std::uint32_t number = 0;
  for (const char c : namePart) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return number;
}

// The packet is a stranger's archive, and an unpacker may restore links: a link planted
// under the pad's name must not make the pad overwrite a file somewhere else.
void removePlantedLink(std::string_view padName) {
  std::error_code error;
  const std::filesystem::path path = platform::hostPath(padName);
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
    std::filesystem::remove(path, error);
  }
}

// The index of a pad from an earlier packet describes a pad that is gone. Its stamp, a sum
// of the pad's time fields, can match the new pad's by chance, and the new pad would then be
// read through the old offsets and read flags. Without the .IDX the index is built anew.
// (The .NDX may be a conference index file of this very packet, so it is left to the
// index build, which writes it again.)
void forgetOldIndex(std::string_view padName) {
  platform::removeFile(std::string(platform::namePartOf(padName)) + ".IDX");
}

bool contains(std::string_view text, char c) {
  return std::memchr(text.data(), c, text.size()) != nullptr;
}

int countOf(std::string_view text, char c) {
  int count = 0;
  for (std::size_t at = text.find(c); at != std::string_view::npos; at = text.find(c, at + 1)) {
    ++count;
  }
  return count;
}

// What of a text block reaches the pad: the block is read into a cleared buffer and
// written as a C string, so its text ends at its first NUL or where the read ended.
std::string_view writtenText(std::string_view block) {
  return block.substr(0, std::min(block.find('\0'), block.size()));
}

std::string renameReason(int error) {
  switch (error) {
    case ENOENT:
      return "no such file or directory)";
    case EACCES:
    case EPERM:
      return "access denied)";
    case EXDEV:
      return "not the same device)";
    default:
      return "Unknown error)";
  }
}

// The note that the reply packet reads: written when this packet showed that its BBS reads
// QWKE lines, and gone when it did not, whatever an earlier packet showed.
void noteQwkeReader(std::string_view padName, bool readsQwke) {
  const std::string note = qwkeNoteName(platform::namePartOf(padName));
  if (!readsQwke) {
    platform::removeFile(note);
    return;
  }
  platform::FilePtr file = platform::openFile(note, "wb");
  if (file) std::fputs("QWKE\r\n", file.get());
}

// Copies the messages of one conference into the pad.
class ConferenceCopier {
 public:
  ConferenceCopier(Kavrik& k, QwkMessagesFile& messages, QwkHeadersFile& headers, QwkPadWriter& pad,
                   int& counter, PadIndexRecorder* recorder)
      : k_(k),
        messages_(messages),
        headers_(headers),
        pad_(pad),
        counter_(counter),
        recorder_(recorder) {}

  // False when the pad could not take what was written to it.
  bool copy(std::FILE* index, const std::string& conferenceName) {
    const int first = counter_ + 1;
    std::uint8_t record[kIndexRecordSize];
    while (std::fread(record, 1, sizeof record, index) == sizeof record) {
      const std::uint32_t block = mbfToLong(std::span<const std::uint8_t, 4>(record, 4));
      // Block 0 would lie before the file: it reads as nothing, like a block past the end.
      if (block == 0 || !readHeaderBlock(block)) break;
      ++counter_;
      if (counter_ % kPresentEvery == 1) showProgress(conferenceName, true);
      copyMessage(conferenceName);
      // A full disk stops the conversion at once rather than after the whole packet.
      if (!pad_.ok()) return false;
    }
    if (counter_ >= first) showProgress(conferenceName, false);
    return true;
  }

 private:
  bool readHeaderBlock(std::uint32_t block) {
    headerOffset_ = static_cast<std::uint64_t>(block - 1) * qwkBlockSize;
    messages_.holdFrom(headerOffset_);
    return messages_.readBlock(headerOffset_, reinterpret_cast<char*>(header_.data())) ==
           qwkBlockSize;
  }

  // The count of every message is drawn only where someone sees it: when the terminal is
  // brought up to date, and as it stands at the end of a conference.
  void showProgress(const std::string& conferenceName, bool present) {
    char status[128];
    std::snprintf(status, sizeof status, "Converting conference %s: %d", conferenceName.c_str(),
                  counter_);
    showStatus(k_, status);
    if (!present) return;
    const std::int64_t now = k_.clock.milliseconds();
    if (presented_ && now - lastPresent_ < kPresentIntervalMs) return;
    presented_ = true;
    lastPresent_ = now;
    k_.console.present();
  }

  void copyMessage(const std::string& conferenceName) {
    QwkHeader& header = parsed_;
    parseQwkHeader(header_, header);
    extendHeader(header);
    // The text is read twice, to count its lines and then to copy it, rather than held.
    const TextSurvey survey = surveyText(header.blocks - 1);
    const PadHeaderFields fields =
        padHeaderFields(header, conferenceName, survey.lineCount, entered_);
    // The message is put together in one piece, in the pad's buffer when it fits there, so
    // that the index can be taken from its bytes as they go out.
    const std::size_t most =
        padHeaderLinesSize(fields) + 2 * qwkBlockSize * survey.blocks + kMessageEnd.size();
    const bool inPlace = !survey.utf8 && most <= QwkPadWriter::largestRoom;
    std::string_view bytes;
    if (inPlace) {
      bytes = composeMessage(fields, survey, pad_.room(most));
    } else {
      large_.resize(most);
      large_.resize(composeMessage(fields, survey, large_.data()).size());
      bytes = large_;
    }
    // The header lines end in six line feeds at least, each 0xE3 of the text in one, and the
    // message in two more; what the UTF-8 conversion makes of a text is counted by the
    // recorder itself.
    const std::size_t lineFeeds =
        survey.utf8 ? 1 : kHeaderLineFeeds + static_cast<std::size_t>(survey.lineCount) + 2;
    if (recorder_) recorder_->add(pad_.written(), bytes, lineFeeds, fields, headerBytes_);
    if (inPlace) {
      pad_.commit(bytes.size());
    } else {
      pad_.write(bytes);
    }
  }

  // The whole subject and names where the packet has them, and what that makes of the text.
  void extendHeader(QwkHeader& header) {
    const int textBlocks = header.blocks - 1;
    const QwkeLines qwke = takeQwkeLines(
        [this](int i) { return writtenText(messages_.block(textOffset(i))); }, textBlocks);
    const bool inHeaders = headers_.isOpen() && headers_.section(headerOffset_, section_);
    shape_ = {};
    // Packets without either convert exactly as they always have.
    if (inHeaders || qwke.length > 0) {
      shape_ = applyLongFields(header, inHeaders ? &section_ : nullptr, qwke);
    }
  }

  struct TextSurvey {
    int blocks = 0;     // read, the last possibly short
    int lineCount = 0;  // the line ends written
    bool plain = true;  // nothing but characters and 0xE3 line ends
    bool utf8 = false;  // UTF-8 to be turned into CP437
  };

  // What is left of a block's text once the QWKE lines (skip bytes of the text) are out.
  static std::string_view textAfter(std::string_view text, std::size_t& skip) {
    const std::size_t taken = std::min(skip, text.size());
    skip -= taken;
    return text.substr(taken);
  }

  // Reads up to wanted text blocks; a block count beyond the end of MESSAGES.DAT stops
  // there.
  TextSurvey surveyText(int wanted) {
    TextSurvey survey;
    std::size_t skip = shape_.skip;
    Utf8ToCp437 utf8;
    while (survey.blocks < wanted) {
      const std::string_view block = messages_.block(textOffset(survey.blocks));
      if (block.empty()) break;
      ++survey.blocks;
      // Only what the copy writes counts: a line end after a NUL is never written, and a
      // line count above the lines written would hide the next message from the index.
      // Past the QWKE lines every block is taken in one pass.
      if (skip == 0 && !shape_.utf8) {
        const QwkBlockSurvey text = surveyQwkBlock(block);
        survey.lineCount += text.lineEnds;
        survey.plain = survey.plain && text.plain;
        if (block.size() < qwkBlockSize) break;
        continue;
      }
      const std::string_view text = textAfter(writtenText(block), skip);
      survey.lineCount += countOf(text, static_cast<char>(qwkLineEnd));
      survey.plain =
          survey.plain && !contains(text, '\n') && !contains(text, static_cast<char>(qwkFiller));
      if (shape_.utf8 && utf8.valid()) utf8.addQwkText(text, nullptr);
      if (block.size() < qwkBlockSize) break;
    }
    survey.utf8 = shape_.utf8 && utf8.lineEnd();
    return survey;
  }

  // The message as the pad holds it, into out (room for the header lines, twice the text
  // and the message's end) or, for a text turned from UTF-8, into large_.
  std::string_view composeMessage(const PadHeaderFields& fields, const TextSurvey& survey,
                                  char* out) {
    std::size_t length = writePadHeaderLines(fields, out);
    headerBytes_ = length;
    std::size_t skip = shape_.skip;
    Utf8ToCp437 utf8;
    if (survey.utf8) large_.assign(out, length);
    for (int i = 0; i < survey.blocks; ++i) {
      const std::string_view text = textAfter(writtenText(messages_.block(textOffset(i))), skip);
      if (survey.utf8) {
        utf8.addQwkText(text, &large_);
      } else {
        length += writePadText(text, survey.plain, out + length);
      }
    }
    if (survey.utf8) {
      large_.append(kMessageEnd);
      return large_;
    }
    std::memcpy(out + length, kMessageEnd.data(), kMessageEnd.size());
    return {out, length + kMessageEnd.size()};
  }

  // One text block as it lies in the pad: line ends (0xE3, and a stray LF as the text mode
  // would) written as CR LF and fillers as blanks; at most twice its size.
  static std::size_t writePadText(std::string_view text, bool plain, char* out) {
    // Nearly every message holds nothing but characters and line ends: those go in runs.
    if (plain) return withCrLf(text, out, static_cast<char>(qwkLineEnd));
    std::size_t length = 0;
    for (const char c : text) {
      const auto byte = static_cast<std::uint8_t>(c);
      if (byte == qwkLineEnd || c == '\n') {
        out[length++] = '\r';
        out[length++] = '\n';
      } else {
        out[length++] = byte == qwkFiller ? ' ' : c;
      }
    }
    return length;
  }

  std::uint64_t textOffset(int block) const {
    return headerOffset_ + qwkBlockSize * (static_cast<std::uint64_t>(block) + 1);
  }

  Kavrik& k_;
  QwkMessagesFile& messages_;
  QwkHeadersFile& headers_;
  QwkPadWriter& pad_;
  int& counter_;
  PadIndexRecorder* recorder_;
  std::string large_;  // a message too large for the pad's buffer, or turned from UTF-8
  // The date and time of the message being copied, and the size of its header lines.
  std::string entered_;
  std::size_t headerBytes_ = 0;
  std::uint64_t headerOffset_ = 0;
  QwkBlock header_{};
  QwkHeader parsed_;           // header_ taken apart, with what the packet's extensions add
  QwkHeadersSection section_;  // the message's section of HEADERS.DAT, when it has one
  QwkTextShape shape_;
  bool presented_ = false;
  std::int64_t lastPresent_ = 0;
};

// Steps 6 and 7 after the messages: the conference file when there is none, and
// CONTROL.DAT kept under the pad's name.
QwkImportResult keepControlFile(Kavrik& k, QwkControlFile& control, std::string_view padName) {
  const std::string_view padBase = platform::namePartOf(padName);
  const std::string cnfName = std::string(padBase) + ".CNF";
  if (!platform::fileExists(cnfName)) {
    const auto written = common::writeQwkConferenceFile(platform::hostPath(qwkControlName),
                                                        platform::hostPath(cnfName));
    if (written == common::QwkConferenceFileResult::NotCreated ||
        written == common::QwkConferenceFileResult::WriteFailed) {
      messageBoxThenKey(k, "Could not open " + cnfName + " for writing");
      control.close();
      return QwkImportResult::ControlFailed;
    }
  }
  control.close();

  const std::string ctlName = std::string(padBase) + ".CTL";
  if (platform::fileExists(ctlName)) platform::removeFile(ctlName);
  if (const int error = platform::renameFile(qwkControlName, ctlName); error != 0) {
    messageBoxThenKey(k, "Could not rename CONTROL.DAT to " + ctlName + " (" + renameReason(error));
  }
  return QwkImportResult::Converted;
}

}  // namespace

QwkImportResult convertQwk(Kavrik& k, std::string_view padName) {
  k.session.recordedIndex.reset();
  QwkMessagesFile messages(kMessagesName);
  if (!messages.isOpen()) {
    messageBoxThenKey(k, "Could not open MESSAGES.DAT for reading");
    return QwkImportResult::PacketFailed;
  }
  removePlantedLink(padName);
  QwkPadWriter pad(padName);
  if (!pad.isOpen()) {
    messageBoxThenKey(k, "Could not open " + std::string(padName) + " for writing");
    return QwkImportResult::PacketFailed;
  }
  forgetOldIndex(padName);
  QwkControlFile control;
  if (!control.isOpen()) {
    messageBoxThenKey(k, "Could not open CONTROL.DAT for reading");
    return QwkImportResult::ControlFailed;
  }

  showStatus(k, "Scanning conferences...");
  QwkHeadersFile headers(kHeadersName);
  int counter = 0;
  auto recorder = std::make_shared<PadIndexRecorder>(k, padName);
  ConferenceCopier copier(k, messages, headers, pad, counter, recorder.get());
  // The index files of the conferences converted; they go only once the pad is safely
  // written.
  std::vector<std::string> converted;
  for (const platform::FileInfo& file : platform::findFiles(".", "*.NDX")) {
    const std::optional<std::uint32_t> number = conferenceNumber(file.name);
    if (!number) continue;
    platform::FilePtr index = platform::openFile(file.name, "rb");
    if (!index) continue;
    const std::optional<std::string> name = control.conferenceName(*number);
    if (!name) {
      if (!pad.close()) return padWriteFailure(k, padName);
      removeFiles(converted);
      messageBoxThenKey(
          k, "Conference number " + std::to_string(*number) + " not found in CONTROL.DAT");
      return QwkImportResult::PacketFailed;
    }
    if (!copier.copy(index.get(), *name)) return padWriteFailure(k, padName);
    converted.push_back(file.name);
  }
  messages.close();
  if (!pad.close()) return padWriteFailure(k, padName);
  removeFiles(converted);

  const QwkImportResult result = keepControlFile(k, control, padName);
  if (result != QwkImportResult::Converted) return result;
  noteQwkeReader(padName, headers.isOpen() || platform::fileExists(kToReaderName));
  platform::removeFile(kMessagesName);
  // Left here, they would be taken for the next packet's, which may come without them.
  platform::removeFile(kHeadersName);
  platform::removeFile(kToReaderName);
  recorder->finish();
  if (recorder->usable()) k.session.recordedIndex = std::move(recorder);
  return QwkImportResult::Converted;
}

void convertQwkPacket(Kavrik& k, std::string_view padFile) {
  // Whatever happened has been shown; the pad opening that follows reports a missing or
  // empty pad in its own words.
  static_cast<void>(convertQwk(k, padFile));
}

}  // namespace kavrik

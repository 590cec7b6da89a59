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
#include "reader/kavrik.h"
#include "reader/packets/qwk_control_file.h"
#include "reader/packets/qwk_messages_file.h"
#include "reader/packets/qwk_pad_writer.h"
#include "reader/packets/qwk_text_block.h"
#include "reader/pad/pad_index_recorder.h"
#include "reader/ui/colors.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"

namespace kavrik {

namespace {

constexpr std::string_view kMessagesName = "MESSAGES.DAT";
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
  const std::size_t dot = fileName.rfind('.');
  const std::string_view namePart = fileName.substr(0, dot);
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
  platform::removeFile(std::string(padName.substr(0, padName.rfind('.'))) + ".IDX");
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

// Copies the messages of one conference into the pad.
class ConferenceCopier {
 public:
  ConferenceCopier(Kavrik& k, QwkMessagesFile& messages, QwkPadWriter& pad, int& counter,
                   PadIndexRecorder* recorder)
      : k_(k), messages_(messages), pad_(pad), counter_(counter), recorder_(recorder) {}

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
    const QwkHeader header = parseQwkHeader(header_);
    // The text is read twice, to count its lines and then to copy it, rather than held.
    const TextSurvey survey = surveyText(header.blocks - 1);
    padHeaderText(header, conferenceName, survey.lineCount, headerText_);
    const std::string_view headerText = headerText_;
    // The message is put together in one piece, in the pad's buffer when it fits there, so
    // that the index can be taken from its bytes as they go out.
    const std::size_t most = 2 * headerText.size() + 2 * qwkBlockSize * survey.blocks + 4;
    const bool inPlace = most <= QwkPadWriter::largestRoom;
    if (!inPlace) large_.resize(most);
    char* const out = inPlace ? pad_.room(most) : large_.data();
    std::size_t length = withCrLf(headerText, out);
    for (int i = 0; i < survey.blocks; ++i) {
      length += writePadText(qwkTextBlock(messages_.block(textOffset(i))).text, survey.plain,
                             out + length);
    }
    length += withCrLf("\n\n", out + length);
    const std::string_view bytes(out, length);
    // The header lines end in six line feeds at least, each 0xE3 of the text in one, and the
    // message in two more.
    if (recorder_)
      recorder_->add(pad_.written(), bytes,
                     kHeaderLineFeeds + static_cast<std::size_t>(survey.lineCount) + 2);
    if (inPlace) {
      pad_.commit(length);
    } else {
      pad_.write(bytes);
    }
  }

  struct TextSurvey {
    int blocks = 0;     // read, the last possibly short
    int lineCount = 0;  // the line ends written
    bool plain = true;  // nothing but characters and 0xE3 line ends
  };

  // Reads up to wanted text blocks; a block count beyond the end of MESSAGES.DAT stops
  // there.
  TextSurvey surveyText(int wanted) {
    TextSurvey survey;
    while (survey.blocks < wanted) {
      const std::string_view block = messages_.block(textOffset(survey.blocks));
      if (block.empty()) break;
      ++survey.blocks;
      // Only what the copy writes counts: a line end after a NUL is never written, and a
      // line count above the lines written would hide the next message from the index.
      const QwkTextBlock text = qwkTextBlock(block);
      survey.lineCount += text.lineEnds;
      survey.plain = survey.plain && text.plain;
      if (block.size() < qwkBlockSize) break;
    }
    return survey;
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
  QwkPadWriter& pad_;
  int& counter_;
  PadIndexRecorder* recorder_;
  std::string headerText_;
  std::string large_;  // a message too large for the pad's buffer
  std::uint64_t headerOffset_ = 0;
  QwkBlock header_{};
  bool presented_ = false;
  std::int64_t lastPresent_ = 0;
};

// Steps 6 and 7 after the messages: the conference file when there is none, and
// CONTROL.DAT kept under the pad's name.
QwkImportResult keepControlFile(Kavrik& k, QwkControlFile& control, std::string_view padName) {
  const std::string_view padBase = padName.substr(0, padName.rfind('.'));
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
  int counter = 0;
  auto recorder = std::make_shared<PadIndexRecorder>(k, padName);
  ConferenceCopier copier(k, messages, pad, counter, recorder.get());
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
  platform::removeFile(kMessagesName);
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

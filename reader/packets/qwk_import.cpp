#include "reader/packets/qwk_import.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/qwk_conference_file.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/packets/qwk_control_file.h"
#include "reader/packets/qwk_messages_file.h"
#include "reader/session/session_steps.h"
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
// The work buffer of one text block: cleared before each read, so the block's text ends
// at its first NUL or at the end of what was read.
constexpr std::size_t kTextBuffer = 140;
// A big stdio buffer: the pad streams out in large pieces.
constexpr std::size_t kStreamBuffer = 64 * 1024;
// The terminal is brought up to date now and then, not for every message.
constexpr int kPresentEvery = 64;

void importFailure(Kavrik& k, std::string_view text) {
  messageBox(k, 40, 12, colour::white, colour::blue, colour::yellow, 0, false, text);
  pressAnyKey(k);
}

// The pad is incomplete: MESSAGES.DAT and the conference index files stay, so that no
// message is lost and the packet can be converted again once there is room.
QwkImportResult padWriteFailure(Kavrik& k, std::string_view padName) {
  importFailure(k, "Could not write to " + std::string(padName));
  return QwkImportResult::PacketFailed;
}

// True when everything written reached the file; a full disk often shows only here, when
// the last buffer is flushed.
bool closePad(platform::FilePtr& pad) {
  const bool written = std::fflush(pad.get()) == 0 && !std::ferror(pad.get());
  return std::fclose(pad.release()) == 0 && written;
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

bool contains(std::string_view text, char c) {
  return std::memchr(text.data(), c, text.size()) != nullptr;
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
  ConferenceCopier(Kavrik& k, QwkMessagesFile& messages, std::FILE* padFile,
                   platform::TextWriter& pad, int& counter)
      : k_(k), messages_(messages), padFile_(padFile), pad_(pad), counter_(counter) {}

  // False when the pad could not take what was written to it.
  bool copy(std::FILE* index, const std::string& conferenceName) {
    std::uint8_t record[kIndexRecordSize];
    while (std::fread(record, 1, sizeof record, index) == sizeof record) {
      const std::uint32_t block = mbfToLong(std::span<const std::uint8_t, 4>(record, 4));
      // Block 0 would lie before the file: it reads as nothing, like a block past the end.
      if (block == 0 || !readHeaderBlock(block)) break;
      ++counter_;
      showProgress(conferenceName);
      copyMessage(conferenceName);
      // A full disk stops the conversion at once rather than after the whole packet.
      if (std::ferror(padFile_)) return false;
    }
    return true;
  }

 private:
  bool readHeaderBlock(std::uint32_t block) {
    headerOffset_ = static_cast<std::uint64_t>(block - 1) * qwkBlockSize;
    return messages_.readBlock(headerOffset_, reinterpret_cast<char*>(header_.data())) ==
           qwkBlockSize;
  }

  void showProgress(const std::string& conferenceName) {
    char status[128];
    std::snprintf(status, sizeof status, "Converting conference %s: %d", conferenceName.c_str(),
                  counter_);
    showStatus(k_, status);
    if (counter_ % kPresentEvery == 1) k_.console.present();
  }

  void copyMessage(const std::string& conferenceName) {
    const QwkHeader header = parseQwkHeader(header_);
    // The text is read twice, to count its lines and then to copy it, rather than held.
    int lineCount = 0;
    const int textBlocks = countTextBlocks(header.blocks - 1, lineCount);
    pad_.write(padHeaderText(header, conferenceName, lineCount));
    for (int i = 0; i < textBlocks; ++i) {
      const std::string_view block = readTextBlock(textOffset(i));
      std::fwrite(block.data(), 1, block.size(), padFile_);
    }
    pad_.write("\n\n");
  }

  // Reads up to wanted blocks and counts the lines of the text they hold; the number of
  // blocks read, the last possibly short. A block count beyond the end of MESSAGES.DAT
  // stops there.
  int countTextBlocks(int wanted, int& lineCount) {
    int blocks = 0;
    while (blocks < wanted) {
      const std::size_t got = messages_.readBlock(textOffset(blocks), text_);
      if (got == 0) break;
      ++blocks;
      // Only what the copy writes counts: a line end after a NUL is never written, and a
      // line count above the lines written would hide the next message from the index.
      const void* nul = std::memchr(text_, 0, got);
      const std::size_t length =
          nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text_) : got;
      lineCount +=
          static_cast<int>(std::count(text_, text_ + length, static_cast<char>(qwkLineEnd)));
      if (got < qwkBlockSize) break;
    }
    return blocks;
  }

  // One text block as it lies in the pad: read into a cleared buffer, taken up to its
  // first NUL, line ends (0xE3, and a stray LF as the text mode would) written as CR LF and
  // fillers as blanks. Done here rather than line by line through the text writer: a
  // packet has a few hundred thousand lines, and one write per block is much cheaper.
  std::string_view readTextBlock(std::uint64_t offset) {
    // As if read into a cleared buffer: what the read did not fill is NUL.
    const std::size_t got = messages_.readBlock(offset, text_);
    std::memset(text_ + got, 0, sizeof text_ - got);
    std::string_view text(text_);
    std::size_t length = 0;
    // Nearly every block holds nothing but characters and line ends: those go in runs.
    if (!contains(text, '\n') && !contains(text, static_cast<char>(qwkFiller))) {
      while (!text.empty()) {
        const std::size_t run = std::min(text.find(static_cast<char>(qwkLineEnd)), text.size());
        std::memcpy(dosText_ + length, text.data(), run);
        length += run;
        if (run == text.size()) break;
        dosText_[length++] = '\r';
        dosText_[length++] = '\n';
        text.remove_prefix(run + 1);
      }
      return {dosText_, length};
    }
    for (const char c : text) {
      const auto byte = static_cast<std::uint8_t>(c);
      if (byte == qwkLineEnd || c == '\n') {
        dosText_[length++] = '\r';
        dosText_[length++] = '\n';
      } else {
        dosText_[length++] = byte == qwkFiller ? ' ' : c;
      }
    }
    return {dosText_, length};
  }

  std::uint64_t textOffset(int block) const {
    return headerOffset_ + qwkBlockSize * (static_cast<std::uint64_t>(block) + 1);
  }

  Kavrik& k_;
  QwkMessagesFile& messages_;
  std::FILE* padFile_;
  platform::TextWriter& pad_;
  int& counter_;
  std::uint64_t headerOffset_ = 0;
  QwkBlock header_{};
  char text_[kTextBuffer]{};
  char dosText_[2 * qwkBlockSize]{};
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
      importFailure(k, "Could not open " + cnfName + " for writing");
      control.close();
      return QwkImportResult::ControlFailed;
    }
  }
  control.close();

  const std::string ctlName = std::string(padBase) + ".CTL";
  if (platform::fileExists(ctlName)) platform::removeFile(ctlName);
  if (const int error = platform::renameFile(qwkControlName, ctlName); error != 0) {
    importFailure(k, "Could not rename CONTROL.DAT to " + ctlName + " (" + renameReason(error));
  }
  return QwkImportResult::Converted;
}

}  // namespace

QwkImportResult convertQwk(Kavrik& k, std::string_view padName) {
  // Declared before the pad, so it outlives it.
  std::vector<char> padBuffer(kStreamBuffer);
  QwkMessagesFile messages(kMessagesName);
  if (!messages.isOpen()) {
    importFailure(k, "Could not open MESSAGES.DAT for reading");
    return QwkImportResult::PacketFailed;
  }
  removePlantedLink(padName);
  platform::FilePtr pad = platform::openFile(padName, "wb");
  if (!pad) {
    importFailure(k, "Could not open " + std::string(padName) + " for writing");
    return QwkImportResult::PacketFailed;
  }
  std::setvbuf(pad.get(), padBuffer.data(), _IOFBF, padBuffer.size());
  QwkControlFile control;
  if (!control.isOpen()) {
    importFailure(k, "Could not open CONTROL.DAT for reading");
    return QwkImportResult::ControlFailed;
  }

  showStatus(k, "Scanning conferences...");
  platform::TextWriter padText(pad.get());
  int counter = 0;
  ConferenceCopier copier(k, messages, pad.get(), padText, counter);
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
      if (!closePad(pad)) return padWriteFailure(k, padName);
      removeFiles(converted);
      importFailure(k,
                    "Conference number " + std::to_string(*number) + " not found in CONTROL.DAT");
      return QwkImportResult::PacketFailed;
    }
    if (!copier.copy(index.get(), *name)) return padWriteFailure(k, padName);
    converted.push_back(file.name);
  }
  messages.close();
  if (!closePad(pad)) return padWriteFailure(k, padName);
  removeFiles(converted);

  const QwkImportResult result = keepControlFile(k, control, padName);
  if (result != QwkImportResult::Converted) return result;
  platform::removeFile(kMessagesName);
  return QwkImportResult::Converted;
}

void convertQwkPacket(Kavrik& k, std::string_view padFile) {
  // Whatever happened has been shown; the pad opening that follows reports a missing or
  // empty pad in its own words.
  convertQwk(k, padFile);
}

}  // namespace kavrik

// A QWK reply packet PADBASE.REP back into reply files and a reply index.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dos_text_reader.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "platform/replace_file.h"
#include "reader/kavrik.h"
#include "reader/packets/qwke_lines.h"
#include "reader/replies/reply_index.h"
#include "reader/session/old_packet_analysis.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"

namespace kavrik {
namespace {

constexpr std::size_t kBlock = 128;
constexpr std::size_t kCtlLineChars = 78;
constexpr int kCtlHeadLines = 11;
constexpr char kQwkLineEnd = '\xe3';
// What a reply index line holds of a receiver and of a subject.
constexpr std::size_t kReceiverChars = 39;
constexpr std::size_t kSubjectChars = 60;
// The QWKE lines of a reply lie within its first kilobyte.
constexpr long kQwkeBlocks = 8;

using Block = std::array<char, kBlock>;

// A header field: up to its first NUL and never past its width, without the blanks that pad
// it (a 25-character name has no NUL and would otherwise run into the next field).
std::string field(const Block& block, std::size_t offset, std::size_t width) {
  std::string text(block.data() + offset, width);
  text.resize(text.find('\0') == std::string::npos ? width : text.find('\0'));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A decimal number field with leading blanks; nullopt when it holds no digits.
std::optional<long> numberField(const Block& block, std::size_t offset, std::size_t width) {
  std::string text = field(block, offset, width);
  text.erase(0, text.find_first_not_of(' '));
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > 1000000) break;
  }
  return value;
}

// How many bytes of the block there were: all of them, or fewer at the end of the file.
std::size_t readBlock(std::FILE* file, Block& block) {
  return std::fread(block.data(), 1, block.size(), file);
}

std::string withoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// The name the .CTL file gives conference number, from its 12th line on in pairs.
std::optional<std::string> conferenceName(const std::string& ctlPath, long number) {
  common::DosTextReader ctl(ctlPath);
  std::string line;
  for (int i = 0; i < kCtlHeadLines; ++i) {
    if (!ctl.readLine(line, kCtlLineChars)) return std::nullopt;
  }
  std::string name;
  while (ctl.readLine(line, kCtlLineChars) && ctl.readLine(name, kCtlLineChars)) {
    std::string digits = withoutLineEnd(line);
    digits.erase(0, digits.find_first_not_of(' '));
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos &&
        digits.size() < 10 && std::stol(digits) == number) {
      return withoutLineEnd(name);
    }
  }
  return std::nullopt;
}

// The QWKE lines that open a reply's text (a whole receiver or subject the header block
// cuts), read ahead of the copy.
QwkeLines leadingQwkeLines(std::FILE* messages, long textBlocks) {
  const off_t start = ftello(messages);
  std::vector<Block> blocks;
  blocks.reserve(kQwkeBlocks);
  const auto text = [&](int i) -> std::string_view {
    while (blocks.size() <= static_cast<std::size_t>(i)) {
      Block block{};
      if (readBlock(messages, block) < kBlock) return {};
      blocks.push_back(block);
    }
    const std::string_view bytes(blocks[i].data(), kBlock);
    return bytes.substr(0, std::min(bytes.find('\0'), kBlock));
  };
  QwkeLines lines = takeQwkeLines(text, static_cast<int>(std::min(textBlocks, kQwkeBlocks)));
  fseeko(messages, start, SEEK_SET);
  return lines;
}

enum class CopyResult { Done, CutShort };

// The text blocks of one reply into its file, without its first skip bytes (its QWKE
// lines): E3h becomes a line feed, a NUL ends a block. Other readers fill the last block with
// blanks instead of NULs; those are no part of the text.
CopyResult copyText(std::FILE* messages, std::FILE* reply, long textBlocks, std::size_t skip) {
  Block block{};
  for (long b = 0; b < textBlocks; ++b) {
    if (readBlock(messages, block) < kBlock) return CopyResult::CutShort;
    std::string_view text(block.data(), block.size());
    text = text.substr(0, text.find('\0'));
    if (b == textBlocks - 1) text = text.substr(0, text.find_last_not_of(' ') + 1);
    for (const char c : text) {
      if (skip > 0) {
        --skip;
        continue;
      }
      std::fputc(c == kQwkLineEnd ? '\n' : c, reply);
    }
  }
  return CopyResult::Done;
}

// The field as the reply index keeps it: the whole text from its QWKE line when there is
// one, else the header block's.
std::string wholeField(const std::string& line, std::string blockField, std::size_t chars) {
  if (line.empty()) return blockField;
  return line.substr(0, chars);
}

// "+" is a private message not yet read; other readers mark theirs "*", private and read.
bool isPrivateStatus(char status) {
  return status == '+' || status == '*';
}

}  // namespace

AnalysisResult analyseOldReplyPacket(Kavrik& k, std::string_view padBase,
                                     std::string_view uploadDir) {
  messageBox(k, "Analyzing old replypacket");
  showStatus(k, "Please wait...");
  analysis::InUploadDirectory inUpload(uploadDir);
  const std::string base(padBase);
  const std::string packet = base + ".REP";
  if (!inUpload.entered() || !analysis::unpackOldPacket(k, packet)) {
    return analysis::fail(k, "Could not unpack " + packet);
  }
  const std::string messagesName = base + ".MSG";
  const platform::FilePtr messages = platform::openFile(messagesName, "rb");
  if (!messages) return analysis::fail(k, "Could not open " + messagesName + " for reading");
  const std::string& session = inUpload.sessionDirectory();
  const std::string indexName = platform::joinPath(session, replyIndexName(base));
  // The index takes its place only when whole: a packet that fails halfway costs the user
  // no index that was there before.
  platform::FileReplacement index(indexName);
  if (!index.file()) return analysis::fail(k, "Could not open " + indexName + " for writing");
  const std::string ctlName = platform::joinPath(session, base + ".CTL");
  if (!common::DosTextReader(ctlName).isOpen()) {
    return analysis::fail(k, "Could not open " + ctlName + " for reading");
  }

  // The reply packet began its texts with QWKE lines only for a BBS noted to read them.
  const bool qwke = platform::fileExists(platform::joinPath(session, qwkeNoteName(base)));
  Block header{};
  // The first block carries the BBS ID or name; neither is needed here.
  readBlock(messages.get(), header);
  for (int j = 1;; ++j) {
    const std::size_t got = readBlock(messages.get(), header);
    if (got == 0) break;
    if (got < kBlock) return analysis::failCutShort(k, static_cast<std::size_t>(j), messagesName);
    std::string reference = field(header, 108, 8);
    reference.erase(0, reference.find_first_not_of(' '));
    // A reference of blanks, as some packers write for a new message, answers nothing.
    const bool isReply = !reference.empty();
    std::string record = isReply ? "** REPLY\n" : "** ENTER\n";
    const long number = numberField(header, 1, 7).value_or(-1);
    const std::optional<std::string> conference = conferenceName(ctlName, number);
    if (!conference) {
      return analysis::fail(k,
                            "Conference number " + std::to_string(number) + " not found .CTL file");
    }
    const std::string replyPath = replyFilePath(uploadDir, base, j);
    record += *conference + "\n" + replyPath + "\n";
    // A reply file already there belongs to the user: it is never replaced.
    const std::string replyName = base + "." + std::to_string(j);
    const platform::FilePtr reply =
        platform::fileExists(replyName) ? nullptr : platform::openFile(replyName, "wb");
    if (!reply) return analysis::fail(k, "Could not open " + replyPath + " for writing");

    const std::optional<long> blocks = numberField(header, 116, 6);
    const bool countValid = blocks && *blocks >= 1;
    const QwkeLines lines =
        countValid && qwke ? leadingQwkeLines(messages.get(), *blocks - 1) : QwkeLines{};
    const CopyResult copied = countValid
                                  ? copyText(messages.get(), reply.get(), *blocks - 1, lines.length)
                                  : CopyResult::CutShort;
    std::fputs("\n\n", reply.get());
    const std::string receiver = wholeField(lines.to, field(header, 21, 25), kReceiverChars);
    if (isReply) record.append(reference).append(" ");
    record.append(receiver).append("\n");
    record += wholeField(lines.subject, field(header, 71, 25), kSubjectChars) + "\n";
    record += isPrivateStatus(header[0]) ? "y\n" : "n\n";
    std::fputs(record.c_str(), index.file());
    if (copied == CopyResult::CutShort) {
      return analysis::failCutShort(k, static_cast<std::size_t>(j), messagesName);
    }
  }
  if (std::ferror(index.file()) != 0 || !index.commit()) {
    return analysis::fail(k, "Could not open " + indexName + " for writing");
  }
  platform::removeFile(messagesName);
  platform::removeFile(packet);
  return AnalysisResult::Analysed;
}

}  // namespace kavrik

/*
 * Builds the 128-byte blocks of a reply packet. The header block starts NUL-filled, and each field
 * is copied into it cut at its width. The reply text goes through one converter to two sinks: one
 * only counts bytes, which gives the block count the header needs, and one packs the bytes into
 * blocks and writes them. Both passes must get the same file and lead, or the count in the header
 * will not match the blocks written.
 */
#include "reader/packets/qwk_reply_blocks.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "platform/dos_file.h"

namespace kavrik {

namespace {

// Every line feed of the reply file becomes this byte: "Hi\r\n" goes into the packet as "Hi" then
// E3h.
constexpr char kLineEndByte = '\xE3';
constexpr char kActiveMessage = '\xE1';
constexpr std::size_t kReadPiece = 4096;

// A field's start in the block and the most characters it takes.
struct Field {
  std::size_t offset;
  std::size_t width;
};
constexpr Field kConference{1, 7};
constexpr Field kReceiver{21, 25};
constexpr Field kSender{46, 25};
constexpr Field kSubject{71, 25};
constexpr Field kReference{108, 8};
constexpr Field kBlocks{116, 6};
constexpr std::size_t kStatus = 0;
constexpr std::size_t kActive = 122;
constexpr std::size_t kConferenceWord = 123;

// A longer text is cut at the width; a shorter one leaves the block's NULs after it, unpadded.
void put(std::string& block, Field field, std::string_view text) {
  text = text.substr(0, field.width);
  std::copy(text.begin(), text.end(), block.begin() + static_cast<std::ptrdiff_t>(field.offset));
}

// The conference number that BBSes reading the binary field take: the number line's
// leading digits.
std::uint16_t conferenceNumber(std::string_view text) {
  // Leading blanks are skipped, and from_chars reads the digits after them: "  12 Main" gives 12.
  // Text without digits leaves value at 0.
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  unsigned value = 0;
  std::from_chars(text.data() + start, text.data() + text.size(), value);
  return static_cast<std::uint16_t>(value);
}

// Hands the converted text to the sink piece by piece; false when the file cannot be
// opened or read, or the sink refuses.
bool streamReplyText(std::string_view replyFile, std::string_view lead,
                     const std::function<bool(std::string_view)>& sink) {
  const platform::FilePtr file = platform::openFile(replyFile, "rb");
  if (!file) return false;
  if (!lead.empty() && !sink(lead)) return false;
  platform::LineReader lines(file.get(), platform::LineReader::Mode::Text);
  std::string piece;
  std::string converted;
  while (lines.readLine(piece, kReadPiece)) {
    converted.clear();
    for (const char c : piece) {
      // Carriage returns are dropped, so CR LF and a lone LF both end a line.
      if (c == '\r') continue;
      converted += c == '\n' ? kLineEndByte : c;
    }
    if (!sink(converted)) return false;
  }
  // The loop also stops on a read error, and that gives false rather than a short text.
  return std::ferror(file.get()) == 0;
}

}  // namespace

std::string qwkReplyFirstBlock(std::string_view controlLine5) {
  const std::size_t comma = controlLine5.find(',');
  // "1234,MYBBS" keeps "MYBBS"; the block is then blank-padded to 128 bytes.
  if (comma != std::string_view::npos) controlLine5.remove_prefix(comma + 1);
  std::string block(controlLine5.substr(0, qwkBlockSize));
  block.resize(qwkBlockSize, ' ');
  return block;
}

std::string qwkReplyHeaderBlock(const QwkReplyHeader& header) {
  std::string block(qwkBlockSize, '\0');
  if (header.isPrivate) block[kStatus] = '+';
  put(block, kConference, header.conferenceText);
  put(block, kReceiver, header.receiver);
  put(block, kSender, header.sender);
  put(block, kSubject, header.subject);
  put(block, kReference, header.reference);
  // The count is written as decimal text, cut at six characters.
  put(block, kBlocks, std::to_string(header.blocks));
  block[kActive] = kActiveMessage;
  const std::uint16_t number = conferenceNumber(header.conferenceText);
  // The number goes into offsets 123 and 124 as a little-endian word: 300 gives 2Ch then 01h.
  block[kConferenceWord] = static_cast<char>(number & 0xFFU);
  block[kConferenceWord + 1] = static_cast<char>(number >> 8U);
  return block;
}

std::optional<std::uint64_t> qwkReplyTextLength(std::string_view replyFile, std::string_view lead) {
  std::uint64_t length = 0;
  const bool read = streamReplyText(replyFile, lead, [&](std::string_view piece) {
    length += piece.size();
    return true;
  });
  if (!read) return std::nullopt;
  return length;
}

bool writeQwkReplyText(std::string_view replyFile, std::string_view lead, std::FILE* packet) {
  std::string block;
  block.reserve(qwkBlockSize);
  const auto writeBlock = [&]() {
    block.resize(qwkBlockSize, '\0');
    const bool written = std::fwrite(block.data(), 1, block.size(), packet) == block.size();
    block.clear();
    return written;
  };
  const bool streamed = streamReplyText(replyFile, lead, [&](std::string_view piece) {
    while (!piece.empty()) {
      // A piece fills the open block as far as it has room. A full block is written, and
      // writeBlock clears it for the next bytes.
      const std::size_t take = std::min(piece.size(), qwkBlockSize - block.size());
      block.append(piece.substr(0, take));
      piece.remove_prefix(take);
      if (block.size() == qwkBlockSize && !writeBlock()) return false;
    }
    return true;
  });
  // The last block, NUL-filled; a text that ended on a block boundary gets an empty one.
  return streamed && writeBlock();
}

}  // namespace kavrik

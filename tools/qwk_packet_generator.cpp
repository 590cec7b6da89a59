/*
 * Builds a QWK packet on disk. The constructor opens MESSAGES.DAT and writes a 128-byte producer
 * block. Each add() then streams a message as a header block from headerBlock plus text blocks
 * from textBlocks, and records its first block in a per-conference index as a 4-byte number from
 * longToMbf. finish() must come after the last add(): it closes MESSAGES.DAT and writes
 * CONTROL.DAT, the index files and the optional files, folding every result into ok_. writePacket
 * runs this sequence for a whole Packet, and zipPacket archives the file list it returns by
 * running zip.
 */
#include "tools/qwk_packet_generator.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <system_error>

#include "platform/process.h"

namespace kavrik::qwkgen {

namespace {

constexpr std::size_t kBlock = 128;
constexpr char kLineEnd = '\xE3';
constexpr std::string_view kProducer = "Produced by the Kavrik QWK packet generator";

// Text longer than width is cut; a shorter text leaves the rest of the field as it was, which is
// blanks in headerBlock.
void putField(std::array<std::uint8_t, kBlock>& block, std::size_t offset, std::size_t width,
              std::string_view text) {
  const std::size_t length = std::min(width, text.size());
  std::memcpy(block.data() + offset, text.data(), length);
}

// Stores only the low 16 bits, low byte first: 10001 (0x2711) gives 0x11 then 0x27.
void putWord(std::array<std::uint8_t, kBlock>& block, std::size_t offset, std::uint32_t value) {
  block[offset] = static_cast<std::uint8_t>(value & 0xFF);
  block[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string indexName(std::uint32_t conference) {
  char name[16];
  // Pads to three digits: 1 gives 001.NDX, while 1001 stays 1001.NDX.
  std::snprintf(name, sizeof name, "%03u.NDX", conference);
  return name;
}

}  // namespace

PacketWriter::PacketWriter(std::filesystem::path directory, PacketOptions options)
    : directory_(std::move(directory)), options_(options) {
  std::error_code error;
  // The error is not checked here; if the directory is missing, the fopen below fails and sets ok_
  // to false.
  std::filesystem::create_directories(directory_, error);
  const std::string name = fileName("MESSAGES.DAT");
  messages_ = std::fopen((directory_ / name).c_str(), "wb");
  if (!messages_) {
    ok_ = false;
    return;
  }
  files_.push_back(name);
  // Block 1 names the software that made the packet; messages start at block 2.
  std::string producer(kProducer);
  // Blank-pads the producer line to exactly one block so that messages start on a block boundary.
  producer.resize(kBlock, ' ');
  ok_ = std::fwrite(producer.data(), 1, kBlock, messages_) == kBlock;
  // blocks_ counts the blocks written so far, so the next header is block blocks_ + 1 when counted
  // from 1.
  blocks_ = 1;
}

PacketWriter::~PacketWriter() {
  if (messages_) std::fclose(messages_);
}

void PacketWriter::add(std::uint32_t conference, const Message& message) {
  if (!ok_) return;
  const std::string text = textBlocks(message.text);
  // textBlocks always returns whole blocks, so this is the header plus the text blocks. For
  // example, 300 converted bytes are padded to 384, giving 3 + 1 = 4; empty text gives 1.
  const std::size_t blockCount = 1 + text.size() / kBlock;
  const auto header = headerBlock(message, conference, blockCount, options_.zeroReferences);
  // The record is added before blocks_ advances, so it names this header's block; the first
  // message gets 2.
  addIndexRecord(conference, static_cast<std::uint32_t>(blocks_ + 1));
  if (!message.headersSection.empty()) {
    char name[32];
    // The section is named by the header's byte offset in hex: the first header sits at 1 * 128 =
    // 128, giving "[80]".
    std::snprintf(name, sizeof name, "[%llx]\r\n",
                  static_cast<unsigned long long>(blocks_ * kBlock));
    headers_.append(name).append(message.headersSection);
  }
  ok_ = std::fwrite(header.data(), 1, kBlock, messages_) == kBlock &&
        std::fwrite(text.data(), 1, text.size(), messages_) == text.size();
  blocks_ += blockCount;
  ++messageCount_;
  if (message.status == '+' || message.status == '*') {
    const std::string& records = indexes_[conference];
    // The last 5 bytes of this conference's index are the record just added above, so PERSONAL.NDX
    // gets a copy of it.
    personal_.append(records, records.size() - 5, 5);
  }
}

void PacketWriter::addIndexRecord(std::uint32_t conference, std::uint32_t block) {
  const auto mbf = longToMbf(block);
  std::string& records = indexes_[conference];
  records.append(reinterpret_cast<const char*>(mbf.data()), mbf.size());
  records.push_back(static_cast<char>(conference & 0xFF));
}

bool PacketWriter::finish(const Packet& description) {
  if (messages_) {
    // The fclose result counts too, so a failed final flush is reported even when every fwrite
    // succeeded.
    ok_ = std::fclose(messages_) == 0 && ok_;
    messages_ = nullptr;
  }
  if (!ok_) return false;
  // Every conference of the description gets its index file, even an empty one.
  for (const Conference& conference : description.conferences) indexes_[conference.number];
  for (const Conference& conference : description.conferences) {
    // These are appended after the messages' own records, because every add() call precedes
    // finish().
    for (const std::uint32_t block : conference.extraIndexBlocks) {
      addIndexRecord(conference.number, block);
    }
  }
  // Plain assignment is enough here because the return above already ensures ok_ was true.
  ok_ = writeFile(fileName("CONTROL.DAT"), controlText(description));
  for (const auto& [number, records] : indexes_) {
    ok_ = writeFile(fileName(indexName(number)), records) && ok_;
  }
  if (options_.extraFiles) {
    ok_ = writeFile(fileName("PERSONAL.NDX"), personal_) && ok_;
    ok_ = writeFile(fileName("DOOR.ID"),
                    "DOOR = Kavrik QWK generator\r\nVERSION = 1.0\r\nSYSTEM = Kavrik Demo BBS\r\n"
                    "CONTROLNAME = KAVRIK\r\nCONTROLTYPE = ADD\r\nCONTROLTYPE = DROP\r\n") &&
          ok_;
    // This fixed section always opens HEADERS.DAT when extraFiles is set, so that file is written
    // even if no message has a section.
    headers_.insert(0, "[2]\r\nMessage-ID: <1@demo>\r\n\r\n");
    ok_ = writeFile(fileName("VOTING.DAT"), "[poll]\r\nSubject: Favourite colour\r\n\r\n") && ok_;
  }
  if (!headers_.empty()) ok_ = writeFile(fileName("HEADERS.DAT"), headers_) && ok_;
  if (options_.extraFiles || options_.toReaderExt) {
    ok_ = writeFile(fileName("TOREADER.EXT"), "0 AREAFLAGS ar\r\n") && ok_;
  }
  return ok_;
}

std::string PacketWriter::fileName(std::string name) const {
  // Applies to every name, including index files: 001.NDX becomes 001.ndx.
  return options_.lowerCaseNames ? lower(std::move(name)) : name;
}

bool PacketWriter::writeFile(const std::string& name, const std::string& bytes) {
  std::FILE* file = std::fopen((directory_ / name).c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fclose(file) == 0 && ok;
  // A name is listed only after a successful write, and only once.
  if (ok && std::find(files_.begin(), files_.end(), name) == files_.end()) files_.push_back(name);
  return ok;
}

std::string PacketWriter::controlText(const Packet& description) const {
  std::vector<std::string> lines = {
      description.bbsName,
      description.city,
      description.phone,
      description.sysop + ", Sysop",
      "00000," + description.bbsId,
      description.packetDate,
      upper(description.userName),
      "",
      "0",
      std::to_string(messageCount_),
  };
  std::vector<const Conference*> listed;
  for (const Conference& conference : description.conferences) {
    if (conference.listedInControl) listed.push_back(&conference);
  }
  // This line holds the count of listed conferences minus one; with none listed it is also 0. For
  // example, 3 listed gives "2".
  lines.push_back(std::to_string(listed.empty() ? 0 : listed.size() - 1));
  for (const Conference* conference : listed) {
    lines.push_back(std::to_string(conference->number));
    lines.push_back(conference->name);
  }
  // The welcome, news and goodbye screens close the file; their "numbers" are 0.
  for (const char* screen : {"WELCOME", "NEWS", "GOODBYE"}) lines.emplace_back(screen);

  const std::string_view lineEnd = options_.controlLfOnly ? "\n" : "\r\n";
  std::string text;
  for (const std::string& line : lines) text.append(line).append(lineEnd);
  // The Ctrl-Z follows the last line ending.
  if (options_.controlCtrlZ) text.push_back('\x1A');
  return text;
}

std::vector<std::string> writePacket(const Packet& packet, const std::filesystem::path& directory) {
  PacketWriter writer(directory, packet.options);
  for (const Conference& conference : packet.conferences) {
    for (const Message& message : conference.messages) writer.add(conference.number, message);
  }
  if (!writer.finish(packet)) return {};
  return writer.files();
}

bool zipPacket(const std::filesystem::path& directory, const std::vector<std::string>& files,
               const std::filesystem::path& zipPath) {
  std::error_code error;
  const std::filesystem::path archive = std::filesystem::absolute(zipPath, error);
  if (error) return false;
  // The error is ignored so that a missing archive is no failure; removing an existing one keeps
  // zip from adding to its old contents.
  std::filesystem::remove(archive, error);
  // -j stores bare names, -q silences output and -X leaves out extra file attributes.
  std::vector<std::string> argv = {"zip", "-j", "-q", "-X", archive.string()};
  for (const std::string& file : files) argv.push_back((directory / file).string());
  const platform::SpawnResult result = platform::spawnAndWait(argv);
  // Both the spawn and zip's exit status must report zero.
  return result.dosError == 0 && result.exitStatus == 0;
}

std::array<std::uint8_t, 128> headerBlock(const Message& message, std::uint32_t conference,
                                          std::size_t blockCount, bool zeroReference) {
  std::array<std::uint8_t, kBlock> block;
  // Blank-filling first leaves unused field tails and the password field (96..107) as spaces.
  block.fill(' ');
  block[0] = static_cast<std::uint8_t>(message.status);
  // A number longer than 7 digits is cut by putField.
  putField(block, 1, 7, std::to_string(message.number));
  putField(block, 8, 8, message.date);
  putField(block, 16, 5, message.time);
  putField(block, 21, 25, message.to);
  putField(block, 46, 25, message.from);
  putField(block, 71, 25, message.subject);
  // 96..107: the password, blank
  if (message.replyTo != 0) {
    putField(block, 108, 8, std::to_string(message.replyTo));
  } else if (zeroReference) {
    putField(block, 108, 8, "0");
  }
  putField(block, 116, 6, std::to_string(blockCount));
  block[122] = message.active;
  // Conference and number are 16-bit little-endian words at 123 and 125.
  putWord(block, 123, conference);
  putWord(block, 125, message.number);
  block[127] = ' ';
  for (const auto& [offset, bytes] : message.headerPatches) {
    // Patches run last, so they overwrite any field. Each one is cut at the end of the block, and
    // offsets of 128 or more are skipped.
    if (offset < kBlock) putField(block, offset, kBlock - offset, bytes);
  }
  return block;
}

std::string textBlocks(const std::string& text) {
  std::string blocks;
  blocks.reserve(text.size() + kBlock);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Every line gets 0xE3, and a '\r' before the '\n' stays in the text. A trailing '\n' adds no
    // empty line: "a\nb\n" gives "a", 0xE3, "b", 0xE3, then padding.
    blocks.append(text, start, end - start).push_back(kLineEnd);
    start = end + 1;
  }
  if (blocks.size() % kBlock != 0) blocks.append(kBlock - blocks.size() % kBlock, ' ');
  return blocks;
}

std::array<std::uint8_t, 4> longToMbf(std::uint32_t value) {
  // Zero is encoded as all four bytes zero.
  if (value == 0) return {0, 0, 0, 0};
  // Normalise so the leading 1 sits in bit 23 of the 24-bit mantissa; that bit's place is
  // taken by the sign (0, positive).
  int exponent = 152;
  std::uint64_t mantissa = value;
  while (mantissa >= (1u << 24)) {
    mantissa >>= 1;
    ++exponent;
  }
  while (mantissa < (1u << 23)) {
    mantissa <<= 1;
    --exponent;
  }
  return {static_cast<std::uint8_t>(mantissa & 0xFF),
          static_cast<std::uint8_t>((mantissa >> 8) & 0xFF),
          static_cast<std::uint8_t>((mantissa >> 16) & 0x7F), static_cast<std::uint8_t>(exponent)};
}

}  // namespace kavrik::qwkgen

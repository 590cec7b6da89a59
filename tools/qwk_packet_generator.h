// Writes QWK packets the way BBS software does, for tests, benchmarks and the demo:
// CONTROL.DAT, MESSAGES.DAT in 128-byte blocks with 0xE3 line ends, one index file per
// conference with Microsoft binary-format record numbers, and optionally a ZIP archive.
// On request it writes the deviations of real packets (lower-case names, LF-only or
// Ctrl-Z-terminated CONTROL.DAT, odd status and active bytes, extra files) and damaged
// fields for the import's bad-input tests.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kavrik::qwkgen {

struct Message {
  char status = ' ';  // ' ' public unread, '-' public read, '+' private, '*' private read
  std::uint32_t number = 1;
  std::string date = "03-02-94";  // MM-DD-YY
  std::string time = "21:15";     // HH:MM
  std::string to = "ALL";
  std::string from = "SYSOP";
  std::string subject;
  std::uint32_t replyTo = 0;   // 0: the reference field stays blank
  std::string text;            // lines separated by '\n'; each becomes a line ending in 0xE3
  std::uint8_t active = 0xE1;  // 0xE1 active, 0xE2 killed; some software writes 0xFF
  // Bytes laid over the finished header block (offset, bytes), for damaged fields.
  std::vector<std::pair<std::size_t, std::string>> headerPatches;
  // Lines of the message's section in HEADERS.DAT ("Subject: ...\r\n"), written under the
  // name of its header block's offset; empty: no section.
  std::string headersSection;
};

struct Conference {
  std::uint32_t number = 0;  // names the index file: 000.NDX, 1001.NDX, 10001.NDX
  std::string name;
  std::vector<Message> messages;
  // Further index records, written after the messages' own: block numbers that point
  // anywhere (0, past the end), for damaged packets.
  std::vector<std::uint32_t> extraIndexBlocks;
  bool listedInControl = true;  // false: missing from CONTROL.DAT's conference list
};

struct PacketOptions {
  bool lowerCaseNames = false;  // control.dat, messages.dat, 000.ndx
  bool controlLfOnly = false;   // CONTROL.DAT lines end with LF alone
  bool controlCtrlZ = false;    // a Ctrl-Z after the last line of CONTROL.DAT
  // HEADERS.DAT, VOTING.DAT, TOREADER.EXT, DOOR.ID and PERSONAL.NDX (private messages)
  bool extraFiles = false;
  bool zeroReferences = false;  // "0" in the reference field of messages that answer none
  bool toReaderExt = false;     // TOREADER.EXT alone: the BBS reads QWKE lines
};

struct Packet {
  std::string bbsName = "Kavrik Demo BBS";
  std::string city = "Springfield, USA";
  std::string phone = "555-0142";
  std::string sysop = "Sam Sysop";
  std::string bbsId = "DEMO";
  std::string packetDate = "03-02-1994,21:30:00";
  std::string userName = "DEMO USER";
  std::vector<Conference> conferences;
  PacketOptions options;
};

// Writes MESSAGES.DAT and the index files message by message, so a packet of any size
// streams to disk; finish() adds CONTROL.DAT and the rest.
class PacketWriter {
 public:
  // Fails (ok() false) when the directory or MESSAGES.DAT cannot be created.
  PacketWriter(std::filesystem::path directory, PacketOptions options);
  ~PacketWriter();
  PacketWriter(const PacketWriter&) = delete;
  PacketWriter& operator=(const PacketWriter&) = delete;

  bool ok() const { return ok_; }
  // Appends the message to MESSAGES.DAT and its record to the conference's index.
  void add(std::uint32_t conference, const Message& message);
  // Index records pointing at arbitrary blocks.
  void addIndexRecord(std::uint32_t conference, std::uint32_t block);
  // Writes CONTROL.DAT (the packet's description and conferences; their messages are
  // ignored here), the index files and the extra files; true when everything was written.
  bool finish(const Packet& description);

  // The files written, bare names in the directory.
  const std::vector<std::string>& files() const { return files_; }
  std::uint64_t messagesBytes() const { return blocks_ * 128; }

 private:
  std::string fileName(std::string name) const;
  bool writeFile(const std::string& name, const std::string& bytes);
  std::string controlText(const Packet& description) const;

  std::filesystem::path directory_;
  PacketOptions options_;
  std::FILE* messages_ = nullptr;
  std::uint64_t blocks_ = 0;
  std::uint32_t messageCount_ = 0;
  std::map<std::uint32_t, std::string> indexes_;  // conference -> its index records
  std::string personal_;                          // the records of private messages
  std::string headers_;                           // the sections of HEADERS.DAT
  std::vector<std::string> files_;
  bool ok_ = true;
};

// Writes the whole packet into directory; the files written, or an empty list on failure.
std::vector<std::string> writePacket(const Packet& packet, const std::filesystem::path& directory);

// Packs files of directory into the ZIP archive zipPath with bare names (zip -j);
// an archive of that name is replaced. True when zip ran and succeeded.
bool zipPacket(const std::filesystem::path& directory, const std::vector<std::string>& files,
               const std::filesystem::path& zipPath);

// The header block of a message (status, number, date, time, names, subject, blank
// password, reference, block count, active byte, conference and net tag).
std::array<std::uint8_t, 128> headerBlock(const Message& message, std::uint32_t conference,
                                          std::size_t blockCount, bool zeroReference);
// The message's text in blocks: lines end in 0xE3, the last block is padded with blanks.
std::string textBlocks(const std::string& text);
// A record number as a 4-byte Microsoft binary-format number.
std::array<std::uint8_t, 4> longToMbf(std::uint32_t value);

// The demo packet: a few conferences and a few dozen friendly messages, one of them to
// "Demo User", a reply chain, a long message, ANSI colour art.
Packet demoPacket();

// A packet of messageCount messages spread evenly over conferenceCount conferences (000,
// 001, 002, 1001, 10001, then 100005 and on), with texts of about averageTextBytes each;
// deterministic for a seed. Streams to directory; the files written.
std::vector<std::string> writeBulkPacket(const std::filesystem::path& directory, int messageCount,
                                         int averageTextBytes, unsigned seed,
                                         int conferenceCount = 5);

}  // namespace kavrik::qwkgen

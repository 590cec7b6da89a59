// The 128-byte blocks of a QWK reply packet's PADBASE.MSG: the packet's first block, a
// reply's header block and its text blocks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace kavrik {

inline constexpr std::size_t qwkBlockSize = 128;

// The first block: the BBS ID that the BBS checks the packet against, from line 5 of
// CONTROL.DAT ("serial,BBSID") after its first comma (a line without one: the whole line),
// blank-padded.
std::string qwkReplyFirstBlock(std::string_view controlLine5);

struct QwkReplyHeader {
  bool isPrivate = false;
  std::string conferenceText;  // the number line of CONTROL.DAT, as it stands
  std::string receiver;
  std::string sender;
  std::string subject;
  std::string reference;  // the answered message's number; empty for a new message
  std::uint64_t blocks = 0;
};

std::string qwkReplyHeaderBlock(const QwkReplyHeader& header);

// A reply text as it goes into the packet: the lines put before it (lead, in packet form:
// the QWKE lines of a BBS that reads them), then the file read as DOS text, carriage returns
// dropped and every line feed turned into E3h. The length of that text; nullopt when the
// file cannot be read.
std::optional<std::uint64_t> qwkReplyTextLength(std::string_view replyFile, std::string_view lead);

// Header and text blocks together: 2 plus the whole 128-byte pieces of the text, so that a
// text that fills its last block exactly is followed by an empty one.
inline std::uint64_t qwkReplyBlockCount(std::uint64_t textLength) {
  return 2 + textLength / qwkBlockSize;
}

// Writes the text's blocks, the last one NUL-filled: exactly qwkReplyBlockCount - 1 of them
// for the length qwkReplyTextLength gave. False when the file cannot be read or the packet
// not written.
bool writeQwkReplyText(std::string_view replyFile, std::string_view lead, std::FILE* packet);

}  // namespace kavrik

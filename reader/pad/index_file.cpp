/*
 * Writes and reads a pad's index file: a stamp line, then one line per message made of a read-flag
 * character and the decimal offset of the message. writeIndexFile streams the lines through a
 * replacement file and commits only when every write succeeded. readIndexEntries takes the lines
 * after the stamp back into the session's offset table and read flags.
 */
#include "reader/pad/index_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "platform/dos_path.h"
#include "platform/replace_file.h"
#include "reader/kavrik.h"
#include "reader/pad/header_text.h"
#include "reader/pad/read_flags.h"

namespace kavrik {

namespace {
constexpr std::size_t kIndexBuffer = 64 * 1024;
}  // namespace

IndexWrite writeIndexFile(const SessionState& session, std::uint16_t stamp, bool withFlags) {
  platform::FileReplacement file(indexFileName(session));
  if (file.file() == nullptr) return IndexWrite::NotCreated;
  // Line by line through the file's buffer: the file grows with the pad, the memory must not.
  file.bufferWrites(kIndexBuffer);
  // 32 bytes hold the flag, the ten digits of the largest 32-bit offset and the newline; to_chars
  // gets one byte less so writeLine always has room for the '\n'.
  char line[32];
  bool written = true;
  const auto writeLine = [&](char* end) {
    *end++ = '\n';
    const auto length = static_cast<std::size_t>(end - line);
    // After one short write, written stays false, the loop stops and commit is never called.
    written = written && std::fwrite(line, 1, length, file.file()) == length;
    file.wrote(length);
  };
  writeLine(std::to_chars(line, line + sizeof line - 1, stamp).ptr);
  // Only messages that have an offset are written: count is the smaller of messageCount and the
  // table size.
  const int count =
      std::min<int>(session.messageCount, static_cast<int>(session.messageOffsets.size()));
  for (int i = 0; i < count && written; ++i) {
    line[0] = withFlags && isRead(session.readFlags, i) ? '1' : '0';
    const std::uint32_t offset = session.messageOffsets[static_cast<std::size_t>(i)];
    writeLine(std::to_chars(line + 1, line + sizeof line - 1, offset).ptr);
  }
  return written && file.commit() ? IndexWrite::Written : IndexWrite::NotWritten;
}

std::optional<int> readIndexEntries(platform::LineReader& lines, SessionState& session) {
  constexpr std::size_t kEntryLineBuffer = 64;
  std::string line;
  int count = 0;
  session.messageOffsets.clear();
  clearAllReadFlags(session.readFlags);
  while (lines.readLine(line, kEntryLineBuffer)) {
    if (count == std::numeric_limits<int>::max()) return std::nullopt;
    // The first character is the flag and the rest the offset; a rest that is not a number counts
    // as offset 0.
    const std::int64_t offset = padtext::decimalValue(std::string_view(line).substr(1)).value_or(0);
    if (offset < 0 || offset > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    const auto entry = static_cast<std::uint32_t>(offset);
    // Offsets must strictly increase, so a second 120 after 120 rejects the whole file.
    if (count > 0 && entry <= session.messageOffsets.back()) return std::nullopt;
    session.messageOffsets.push_back(entry);
    // Any flag character other than '0' marks the message read.
    if (line[0] != '0') setReadFlag(session.readFlags, count, true);
    ++count;
  }
  return count;
}

std::string indexFileName(const SessionState& session) {
  return session.padBase + ".IDX";
}

std::string summaryFileName(const SessionState& session) {
  return session.padBase + ".NDX";
}

}  // namespace kavrik

#include "reader/pad/pad_index_recorder.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "reader/kavrik.h"
#include "reader/pad/header_grammar.h"
#include "reader/pad/index_file.h"
#include "reader/pad/read_flags.h"

namespace kavrik {
namespace {

// The pad is recognised by its first line, read into 80 bytes.
constexpr std::size_t kIdentifiedLine = 79;

std::string_view pieceAt(std::string_view bytes, std::size_t at) {
  const std::string_view rest = bytes.substr(at, grammar::pieceLength);
  const std::size_t newline = rest.find('\n');
  return newline == std::string_view::npos ? rest : rest.substr(0, newline + 1);
}

// The piece of the scan that holds bytes[at], for a line that begins at or after from.
std::string_view pieceHolding(std::string_view bytes, std::size_t from, std::size_t at) {
  std::size_t lineStart = at;
  while (lineStart > from && bytes[lineStart - 1] != '\n') --lineStart;
  return pieceAt(bytes, lineStart + (at - lineStart) / grammar::pieceLength * grammar::pieceLength);
}

// Whether the scan finds at least count pieces in bytes, which hold at least lineFeeds line
// feeds: each line feed ends a piece, so do every 119 bytes; only when both fall short are
// the pieces counted one by one.
bool holdsPieces(std::string_view bytes, std::size_t lineFeeds, std::size_t count) {
  if (count <= lineFeeds || count <= bytes.size() / grammar::pieceLength) return true;
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (at >= bytes.size()) return false;
    at += pieceAt(bytes, at).size();
  }
  return true;
}

}  // namespace

PadIndexRecorder::PadIndexRecorder(Kavrik& k, std::string_view padName)
    : padName_(padName), grammar_(headerGrammar(k)), withSummary_(k.config.on(cfg::indexOnDisk)) {
  // The scan reports a summary file it cannot write in its own words.
  if (grammar_.omen || (withSummary_ && !summary_.create(summaryFileName(k.session)))) giveUp();
}

void PadIndexRecorder::add(std::uint64_t offset, std::string_view bytes, std::size_t lineFeeds) {
  if (usable_ && !fits(offset, bytes, lineFeeds)) giveUp();
}

void PadIndexRecorder::add(std::uint64_t offset, std::string_view bytes, std::size_t lineFeeds,
                           const PadHeaderFields& fields, std::size_t headerBytes) {
  if (!usable_) return;
  // The first message also decides whether the pad is recognised at all, and a line count
  // beyond the line feeds known may reach past the message: those are read.
  if (offsets_.empty() || fields.lineCount < 0 ||
      static_cast<std::size_t>(fields.lineCount) >= lineFeeds ||
      !readBackPadHeader(fields, grammar_, header_)) {
    add(offset, bytes, lineFeeds);
    return;
  }
  if (!startsHere(offset) || !take(offset, bytes, headerBytes)) giveUp();
}

void PadIndexRecorder::giveUp() {
  usable_ = false;
  summary_.discard();
  offsets_ = {};
}

void PadIndexRecorder::finish() {
  if (usable_ && summary_.active() && !summary_.finish()) giveUp();
}

bool PadIndexRecorder::fits(std::uint64_t offset, std::string_view bytes, std::size_t lineFeeds) {
  if (!startsHere(offset)) return false;
  const std::string_view first = pieceAt(bytes, 0);
  if (!grammar::isPadHeaderLine(first)) return false;
  const std::size_t firstLineEnd = bytes.find('\n');
  if (firstLineEnd == std::string_view::npos) return false;
  // Without a header line among its first lines the pad is not recognised at all.
  if (offsets_.empty() && firstLineEnd + 1 > kIdentifiedLine) return false;

  // The header lines as the scan hands them to the header reader; a header that reads on
  // past its message would take lines of the next.
  std::size_t at = firstLineEnd + 1;
  bool ranOut = false;
  const PadLineSource nextLine = [&](std::string_view& line) {
    if (at >= bytes.size()) {
      ranOut = true;
      return false;
    }
    line = pieceAt(bytes, at);
    at += line.size();
    return true;
  };
  header_ = MessageHeader{};
  const HeaderResult result = readPadHeaderLines(first, nextLine, grammar_, header_);
  if (ranOut || result == HeaderResult::NotAMessage) return false;
  // The scan passes over as many pieces as the line count says, from the second header
  // line on: beyond this message they would hide the next one.
  if (result == HeaderResult::Ok &&
      !holdsPieces(bytes.substr(firstLineEnd + 1), lineFeeds - 1,
                   static_cast<std::size_t>(std::max<int>(header_.lineCount, 0)))) {
    return false;
  }
  return take(offset, bytes, firstLineEnd + 1);
}

// The scan takes a message only where the one before it ended, and stops at the limits of
// the offset table.
bool PadIndexRecorder::startsHere(std::uint64_t offset) const {
  return offset == end_ && offset <= std::numeric_limits<std::uint32_t>::max() &&
         offsets_.size() < static_cast<std::size_t>(std::numeric_limits<int>::max());
}

bool PadIndexRecorder::take(std::uint64_t offset, std::string_view bytes, std::size_t textStart) {
  // Any other piece that looks like a first header line would be a message of its own.
  for (std::size_t hash = bytes.find('#', textStart); hash != std::string_view::npos;
       hash = bytes.find('#', hash + 1)) {
    if (grammar::isPadHeaderLine(pieceHolding(bytes, textStart, hash))) return false;
  }
  if (summary_.active() && !summary_.write(header_)) return false;
  offsets_.push_back(static_cast<std::uint32_t>(offset));
  end_ = offset + bytes.size();
  return true;
}

bool PadIndexRecorder::fitsSession(const Kavrik& k, std::string_view padName) const {
  return usable() && padName == padName_ && headerGrammar(k) == grammar_ &&
         k.config.on(cfg::indexOnDisk) == withSummary_;
}

int PadIndexRecorder::take(Kavrik& k) {
  SessionState& session = k.session;
  clearAllReadFlags(session.readFlags);
  const int count = static_cast<int>(offsets_.size());
  session.messageOffsets = std::move(offsets_);
  offsets_ = {};
  usable_ = false;
  k.header = header_;
  return count;
}

}  // namespace kavrik

/*
 * Fills k.header with a message's cheap header fields, either from its fixed-size record in the
 * summary file when indexOnDisk is on, or by seeking the pad to the message's stored offset and
 * parsing its first lines. startSummary chooses between the two, and it first clears replyTo and
 * hasReplies, which the pad path of readSummary never sets. OMEN pads and plain pads follow
 * different grammars: an OMEN message starts after a '#', with the receiver on its second line
 * after omenArrow.
 */
#include "reader/pad/summary_reader.h"

#include <cstdio>
#include <optional>

#include "reader/kavrik.h"
#include "reader/pad/header_grammar.h"
#include "reader/pad/header_text.h"
#include "reader/pad/summary_record.h"

namespace kavrik {
namespace {

// Buffer sizes given to readLine for a pad header line and for the OMEN receiver line.
constexpr std::size_t kPadLineBuffer = 120;
constexpr std::size_t kOmenSecondBuffer = 100;
// How many lines after the first one readThreadInfo passes to applyFollowingLine.
constexpr int kFollowingLines = 7;

// Which fields a summary read takes from the summary file.
enum class SummaryFields { Thread, All };

// Clears what not every source fills, then with the index on disk takes message n's fields
// from its summary record; nullopt when the pad itself is to be read.
std::optional<HeaderResult> startSummary(Kavrik& k, int n, SummaryFields fields);
// Reads record n of the summary file; false without the file, for a negative n, or on a short
// read.
bool readRecord(Kavrik& k, int n, SummaryRecord& record);
// The pad positioned at message n, or null when there is no such message.
platform::LineReader* padAt(Kavrik& k, int n);
// The first line of an OMEN message after its "#", or nullopt at the end of the file.
std::optional<grammar::OmenFirstLine> omenFirstLine(Kavrik& k, platform::LineReader& pad);

}  // namespace

HeaderResult readSummary(Kavrik& k, int n) {
  // With the index on disk the summary record is the whole answer, Malformed included, and the pad
  // is not read at all.
  if (const auto indexed = startSummary(k, n, SummaryFields::All)) return *indexed;
  MessageHeader& header = k.header;

  platform::LineReader* pad = padAt(k, n);
  if (!pad) return HeaderResult::Malformed;
  std::string line;
  if (k.session.isOmen) {
    const std::optional<grammar::OmenFirstLine> first = omenFirstLine(k, *pad);
    // A number too long for the grammar makes readSummary fail, while readThreadInfo still accepts
    // the message.
    if (!first || first->numberTooLong) return HeaderResult::Malformed;
    // The second line of an OMEN message carries the receiver after omenArrow.
    if (!pad->readLine(line, kOmenSecondBuffer)) return HeaderResult::Malformed;
    const std::size_t arrow = line.find(grammar::omenArrow);
    if (arrow == std::string::npos) return HeaderResult::Malformed;
    header.number = first->number;
    header.conference = first->conference;
    header.receiver =
        padtext::stripLineEnd(std::string_view(line).substr(arrow + grammar::omenArrow.size()));
    // The line count is set to omenLineCount for every OMEN message rather than read from the pad.
    header.lineCount = omenLineCount;
    return HeaderResult::Ok;
  }

  grammar::PadFirstLine first;
  if (!pad->readLine(line, kPadLineBuffer) ||
      !grammar::splitPadFirstLine(padtext::stripLineEnd(line), first)) {
    return HeaderResult::Malformed;
  }
  header.conference = first.conference;
  header.number = first.number;
  header.receiver = first.receiver;
  return HeaderResult::Ok;
}

HeaderResult readThreadInfo(Kavrik& k, int n) {
  if (const auto indexed = startSummary(k, n, SummaryFields::Thread)) return *indexed;
  MessageHeader& header = k.header;

  platform::LineReader* pad = padAt(k, n);
  if (!pad) return HeaderResult::Malformed;
  if (k.session.isOmen) {
    std::optional<grammar::OmenFirstLine> first = omenFirstLine(k, *pad);
    if (!first) return HeaderResult::Malformed;
    header.number = std::move(first->number);
    header.conference = std::move(first->conference);
    header.replyTo = std::move(first->replyTo);
    header.hasReplies = first->hasReplies;
    return HeaderResult::Ok;
  }

  std::string line;
  std::string_view conference;
  std::string_view number;
  if (!pad->readLine(line, kPadLineBuffer) ||
      !grammar::takeConferenceAndNumber(padtext::stripLineEnd(line), conference, number)) {
    return HeaderResult::Malformed;
  }
  header.conference = conference;
  header.number = number;
  // The first line may be longer than the buffer, so its remainder is skipped and the next read
  // starts at the second line.
  padtext::skipRestOfLine(*pad, line);
  // Unlike the full reader, a "Subject:" line does not end the look at the seven lines.
  for (int i = 0; i < kFollowingLines && pad->readLine(line, kPadLineBuffer); ++i) {
    grammar::applyFollowingLine(padtext::stripLineEnd(line), header, nullptr);
  }
  return HeaderResult::Ok;
}

namespace {

std::optional<HeaderResult> startSummary(Kavrik& k, int n, SummaryFields fields) {
  MessageHeader& header = k.header;
  // These are cleared before the source is chosen, so a pad read never leaves replyTo and
  // hasReplies from an earlier message.
  header.replyTo.clear();
  header.hasReplies = false;
  if (!k.config.on(cfg::indexOnDisk)) return std::nullopt;

  SummaryRecord record;
  if (!readRecord(k, n, record)) return HeaderResult::Malformed;
  MessageHeader summary = readSummaryRecord(record);
  header.conference = std::move(summary.conference);
  header.number = std::move(summary.number);
  header.replyTo = std::move(summary.replyTo);
  header.hasReplies = summary.hasReplies;
  // A thread read leaves sender, receiver and subject as the previous read left them.
  if (fields == SummaryFields::All) {
    header.sender = std::move(summary.sender);
    header.receiver = std::move(summary.receiver);
    header.subject = std::move(summary.subject);
  }
  return HeaderResult::Ok;
}

bool readRecord(Kavrik& k, int n, SummaryRecord& record) {
  std::FILE* summary = k.padFiles.summary.get();
  if (!summary || n < 0) return false;
  // Both factors are widened to long before multiplying; message 3, for example, starts at byte
  // 666.
  const long offset = static_cast<long>(n) * static_cast<long>(summaryRecordSize);
  return std::fseek(summary, offset, SEEK_SET) == 0 &&
         std::fread(record.data(), 1, record.size(), summary) == record.size();
}

platform::LineReader* padAt(Kavrik& k, int n) {
  // The index is checked against both messageCount and the offsets table, since either one may be
  // the shorter.
  if (!k.padFiles.pad.isOpen() || n < 0 || n >= k.session.messageCount ||
      static_cast<std::size_t>(n) >= k.session.messageOffsets.size()) {
    return nullptr;
  }
  platform::LineReader& pad = k.padFiles.pad.lines();
  // A failed seek counts as no such message.
  return pad.seek(k.session.messageOffsets[static_cast<std::size_t>(n)]) ? &pad : nullptr;
}

std::optional<grammar::OmenFirstLine> omenFirstLine(Kavrik& k, platform::LineReader& pad) {
  std::string line;
  // Everything up to and including the '#' is skipped, and the rest of that line is the first
  // line.
  if (!padtext::readPast(pad, '#') || !pad.readLine(line, kPadLineBuffer)) return std::nullopt;
  // The introCompat option changes how the first line is split.
  return grammar::splitOmenFirstLine(line, k.config.on(cfg::introCompat));
}

}  // namespace
}  // namespace kavrik

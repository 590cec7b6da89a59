// The quoted text of the answered message, written into the editor file before the editor
// starts.
#include <cstdint>
#include <string>

#include "common/text_conversions.h"
#include "reader/kavrik.h"
#include "reader/pad/omen_files.h"
#include "reader/replies/compose_steps.h"
#include "reader/replies/print_text.h"
#include "reader/replies/quoting.h"

namespace kavrik::compose {
namespace {

// Message lines are quoted in pieces of at most 119 characters.
constexpr std::size_t kQuoteLineBuffer = 120;
constexpr char kSkippedLineMark = 0x03;

// Passes over the rest of a pad header: up to the "========" line after "Subject:" and the
// line after it. False at the end of the pad.
bool skipPadHeader(platform::LineReader& pad);

}  // namespace

bool writeQuote(Kavrik& k, int n, std::string_view author) {
  const platform::FilePtr file = platform::openFile(kEditorFileName, "wb");
  if (!file) {
    printText(k, "\nCould not open KAVRIK.MSG for writing.\n");
    printText(k, "Message aborted.\n");
    return false;
  }
  platform::TextWriter writer(file.get());
  if (n < 0 || n >= k.session.messageCount || !k.padFiles.pad.isOpen()) return true;
  platform::LineReader& pad = k.padFiles.pad.lines();
  // The header read leaves an OMEN message at its first text byte and a pad message at its
  // second header line.
  const MessageHeader answered = k.header;
  const bool atText = readHeader(k, pad, k.session.messageOffsets[static_cast<std::size_t>(n)]) ==
                          HeaderResult::Ok &&
                      (k.session.isOmen || skipPadHeader(pad));
  k.header = answered;
  if (!atText) return true;

  const std::string prefix = quotePrefix(k.config.get(cfg::quoteChars), author);
  const bool drawLeft = k.config.on(cfg::drawLeft);
  const std::uint8_t conversion = k.config.get(cfg::incomingConversion);
  // A line count larger than the text must not pull the next message's header in.
  const auto next = static_cast<std::size_t>(n) + 1;
  const std::uint64_t end = next < static_cast<std::size_t>(k.session.messageCount)
                                ? k.session.messageOffsets[next]
                                : UINT64_MAX;
  std::string line;
  for (int count = 0;
       count < answered.lineCount && pad.tell() < end && pad.readLine(line, kQuoteLineBuffer);
       ++count) {
    if (k.session.isOmen && isOmenHeaderLine(line)) break;
    if (line.front() == kSkippedLineMark) continue;
    common::convertCharset(line, conversion);
    writer.write(quotedWithoutPrefix(line) ? line : prefix + quoteLine(line, drawLeft));
  }
  return true;
}

namespace {

bool skipPadHeader(platform::LineReader& pad) {
  std::string line;
  bool subjectSeen = false;
  while (pad.readLine(line, kQuoteLineBuffer)) {
    if (!subjectSeen) {
      subjectSeen = line.starts_with("Subject:");
    } else if (line.starts_with("========")) {
      return pad.skipLine(kQuoteLineBuffer);
    }
  }
  return false;
}

}  // namespace
}  // namespace kavrik::compose

/*
 * Turns the editor file into a reply file with three parts. First comes an optional written line,
 * expanded from the configuration and followed by a blank line. Then the editor text is copied in
 * pieces through the outgoing charset conversion, and an optional signature ends it. The clock is
 * read once and that time goes to both templates, so the written line and the signature agree. A
 * reply file that fails to write or close is removed, so only a whole reply stays on disk.
 * editorChecksum reads the editor file in the same pieces, so a caller can compare its value from
 * before and after editing.
 */
#include "reader/replies/save_reply.h"

#include <cstdio>
#include <optional>
#include <string>

#include "common/text_conversions.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/replies/print_text.h"
#include "reader/replies/signature.h"

namespace kavrik {
namespace {

// The editor file is copied in pieces of at most 99 characters.
constexpr std::size_t kMessageLineBuffer = 100;

// The signature expanded and converted; nullopt when there is none to write.
std::optional<std::string> signatureText(Kavrik& k, const platform::DateTime& now);

}  // namespace

std::uint32_t editorChecksum(std::string_view fileName) {
  const platform::FilePtr file = platform::openFile(fileName, "rb");
  if (!file) return 0;
  platform::LineReader lines(file.get(), platform::LineReader::Mode::Text);
  std::uint32_t value = 0;
  std::string piece;
  while (lines.readLine(piece, kMessageLineBuffer)) {
    for (const char ch : piece) {
      const auto c = static_cast<std::uint8_t>(ch);
      // Each byte folds into the running value: for "A" (65) from 0, 0 + 130 is 130, XOR 67 gives
      // 193, and XOR 3 gives 194.
      value = ((value + 2u * c) ^ (c + 2u)) ^ 3u;
    }
  }
  return value;
}

SaveResult saveReply(Kavrik& k, std::string_view editorFile, std::string_view replyPath) {
  const platform::FilePtr editor = platform::openFile(editorFile, "rb");
  if (!editor) return SaveResult::EditorFileNotOpened;
  platform::FilePtr reply = platform::openFile(replyPath, "wb");
  if (!reply) return SaveResult::ReplyFileNotWritten;

  // The date and time are those of the save, taken once.
  const platform::DateTime now = k.clock.localTime();
  platform::TextWriter writer(reply.get());
  const std::string writtenLine = k.config.get(cfg::writtenLine);
  if (!writtenLine.empty()) writer.write(expandWrittenLine(writtenLine, now) + "\n\n");

  platform::LineReader lines(editor.get(), platform::LineReader::Mode::Text);
  const std::uint8_t conversion = k.config.get(cfg::outgoingConversion);
  bool endsWithEmptyLine = false;
  std::string line;
  while (lines.readLine(line, kMessageLineBuffer)) {
    // Only the last piece counts: a piece that is only a line end means the text already ends with
    // an empty line, so the signature needs no separating newline.
    endsWithEmptyLine = line.front() == '\n';
    common::convertCharset(line, conversion);
    writer.write(line);
  }

  if (const std::optional<std::string> signature = signatureText(k, now)) {
    writer.write(endsWithEmptyLine ? *signature : "\n" + *signature);
  }
  // release hands the stream to fclose so it is not closed twice, and a failed close, where
  // buffered text is flushed, counts as a failed write.
  const bool written = writer.ok() && std::fclose(reply.release()) == 0;
  if (!written) {
    // A reply cut short by a full disk must not go to the BBS as if it were whole.
    platform::removeFile(replyPath);
    return SaveResult::ReplyFileNotWritten;
  }
  return SaveResult::Saved;
}

namespace {

std::optional<std::string> signatureText(Kavrik& k, const platform::DateTime& now) {
  const std::string signature = k.config.get(cfg::signature);
  if (signature.empty()) return std::nullopt;
  std::string text;
  if (signature.front() == '@') {
    const std::string fileName = signature.substr(1);
    const std::optional<std::string> picked = pickSignatureLine(fileName, k.random);
    if (!picked) {
      printText(k, "\nCould not open signature file " + common::upperCase(fileName) + ".\n");
      printText(k, "Signature insertion aborted.");
      return std::nullopt;
    }
    text = expandWrittenLine(*picked, now);
  } else {
    text = expandWrittenLine(signature, now);
  }
  common::convertCharset(text, k.config.get(cfg::outgoingConversion));
  return text;
}

}  // namespace
}  // namespace kavrik

// PADBASE.REP: the replies of a QWK session as PADBASE.MSG, packed with the configured
// archiver. The reply files stay until the archive is safely written, so a packer that
// fails, or a disk that fills, loses no reply: the next session packs them again.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/packets/qwk_control_file.h"
#include "reader/packets/qwk_reply_blocks.h"
#include "reader/packets/qwke_lines.h"
#include "reader/packets/return_packet_steps.h"
#include "reader/packets/return_packets.h"
#include "reader/replies/reply_index.h"
#include "reader/ui/colors.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"

namespace kavrik {

namespace {

constexpr int kNeededDelayMs = 800;

// Writes PADBASE.MSG; the reply files that went into it are added to packed. False after a
// failure, which has been shown.
bool writeReplyMessages(Kavrik& k, std::string_view msgPath, std::string_view padBase,
                        std::string_view yourName, std::vector<std::string>& packed);
bool writeOneReply(Kavrik& k, const ReplyRecord& record, QwkControlFile& control,
                   std::string_view yourName, bool qwke, std::FILE* packet);

}  // namespace

void buildQwkReply(Kavrik& k, std::string_view uploadDir, std::string_view padBase,
                   std::string_view yourName, ArchiveKind archiveKind, bool /*swapping*/) {
  messageBox(k, "Building replypacket");
  if (!platform::fileExists(replyIndexName(padBase))) {
    messageBox(k, "No replypacket needed", {.delayMs = kNeededDelayMs});
    return;
  }
  const std::string msgPath = platform::joinPath(uploadDir, std::string(padBase) + ".MSG");
  std::vector<std::string> packed;
  if (!writeReplyMessages(k, msgPath, padBase, yourName, packed)) return;

  const ArchiveKind kind = chooseArchiveKind(k, archiveKind);
  if (kind == ArchiveKind::None) return;
  const std::string archivePath = platform::joinPath(uploadDir, std::string(padBase) + ".REP");
  if (!packReturnArchive(k, kind, archivePath, {msgPath})) return;

  platform::removeFile(msgPath);
  // Only what went into the packet goes: a reply file without a record (one an analysis
  // that failed brought back, say) is still the only copy of its text.
  for (const std::string& replyFile : packed) platform::removeFile(replyFile);
}

namespace {

bool writeReplyMessages(Kavrik& k, std::string_view msgPath, std::string_view padBase,
                        std::string_view yourName, std::vector<std::string>& packed) {
  const std::string controlName = std::string(padBase) + ".CTL";
  QwkControlFile control(controlName);
  if (!control.isOpen()) {
    messageBoxThenKey(k, "Could not open " + controlName + " for reading");
    return false;
  }
  platform::FilePtr packet = platform::openFile(msgPath, "wb");
  if (!packet) {
    messageBoxThenKey(k, "Could not open " + std::string(msgPath) + " for writing");
    return false;
  }
  const std::string first = qwkReplyFirstBlock(control.bbsIdLine());
  bool written = std::fwrite(first.data(), 1, first.size(), packet.get()) == first.size();

  // Whole subjects and receivers go as QWKE lines only to a BBS whose packet showed that
  // it reads them; any other would show them as text.
  const bool qwke = platform::fileExists(qwkeNoteName(padBase));
  ReplyIndexReader index(replyIndexName(padBase));
  ReplyRecord record;
  for (ReadRecordResult read; written && (read = index.next(record)) != ReadRecordResult::End;) {
    const bool replyOrEntry = read == ReadRecordResult::Record &&
                              (record.lines[0] == "** ENTER\n" || record.lines[0] == "** REPLY\n");
    if (!replyOrEntry) {
      // A join or resign among the replies (the BBS is told of those by other means), or an
      // index in disorder: nothing is packed, and every reply file stays.
      // On the reading screen, where the cursor stands: held for the user's terminal it
      // would only turn up after the program has ended, run into the farewell.
      k.screen().writeText("Error in .IDR file");
      messageBoxThenKey(k, "Error in .IDR file. Header mismatch");
      return false;
    }
    if (!writeOneReply(k, record, control, yourName, qwke, packet.get())) return false;
    packed.push_back(record.filePath);
  }
  // A full disk often shows only when the buffers go out.
  written = written && std::fclose(packet.release()) == 0;
  if (!written) {
    messageBoxThenKey(k, "Could not write to .MSG file");
    return false;
  }
  return true;
}

bool writeOneReply(Kavrik& k, const ReplyRecord& record, QwkControlFile& control,
                   std::string_view yourName, bool qwke, std::FILE* packet) {
  const std::optional<std::string> conference = control.conferenceNumberLine(record.conference);
  if (!conference) {
    messageBoxThenKey(k, "Error in .CTL file. Conference " + record.conference + " not found");
    return false;
  }
  const std::string lead = qwke ? qwkeReplyLines(record.receiver, record.subject) : "";
  const std::optional<std::uint64_t> textLength = qwkReplyTextLength(record.filePath, lead);
  if (!textLength) {
    messageBoxThenKey(k, "Could not open " + record.filePath + " for reading");
    return false;
  }
  QwkReplyHeader header;
  header.isPrivate = record.isPrivate();
  header.conferenceText = *conference;
  header.receiver = record.receiver;
  header.sender = yourName;
  header.subject = record.subject;
  header.reference = record.messageNumber;
  header.blocks = qwkReplyBlockCount(*textLength);
  const std::string block = qwkReplyHeaderBlock(header);
  if (std::fwrite(block.data(), 1, block.size(), packet) != block.size() ||
      !writeQwkReplyText(record.filePath, lead, packet)) {
    messageBoxThenKey(k, "Could not write to .MSG file");
    return false;
  }
  return true;
}

}  // namespace

}  // namespace kavrik

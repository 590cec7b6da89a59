/*
 * Holds the helpers the old-packet analyses share: failing with a box and a key, unpacking a file
 * only when its first bytes mark an archive, and keeping the upload directory current for the life
 * of one object.
 */
#include "reader/session/old_packet_analysis.h"

#include <array>
#include <cstdio>
#include <string>

#include "platform/dos_file.h"
#include "platform/host.h"
#include "reader/kavrik.h"
#include "reader/session/unpack.h"
#include "reader/ui/colors.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"

namespace kavrik::analysis {

AnalysisResult fail(Kavrik& k, std::string_view text) {
  messageBoxThenKey(k, text);
  return AnalysisResult::Failed;
}

AnalysisResult failCutShort(Kavrik& k, std::size_t message, std::string_view fileName) {
  return fail(
      k, "Message " + std::to_string(message) + " in " + std::string(fileName) + " is cut short");
}

bool unpackOldPacket(Kavrik& k, std::string_view packetName) {
  const platform::FilePtr file = platform::openFile(packetName, "rb");
  if (!file) return false;
  std::array<char, 8> head{};
  const std::size_t got = std::fread(head.data(), 1, head.size(), file.get());
  // Only the first eight bytes are tried; a shorter file is judged on what was read.
  if (archiveKindOf(std::string_view(head.data(), got)) == ArchiveKind::None) return false;
  return unpackPacket(k, packetName) == UnpackResult::Done;
}

InUploadDirectory::InUploadDirectory(std::string_view uploadDir)
    : noted_(platform::currentDirectory()),
      entered_(platform::changeDirectory(std::string(uploadDir))) {}

InUploadDirectory::~InUploadDirectory() {
  platform::changeDirectory(noted_);
}

}  // namespace kavrik::analysis

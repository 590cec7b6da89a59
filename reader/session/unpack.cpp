/*
 * Gets a packet into the current directory as a pad: unpackPacket reads the first bytes,
 * archiveKindOf names the archive type from them, and the matching unpack command from the
 * configuration runs with the packet's absolute host path in place of "@p". A file with no known
 * signature is taken as an already unpacked pad and copied by copyPlainPad under the packet's name
 * without extension. The archive kind is kept in the session, where building the return packet
 * reuses it.
 */
#include "reader/session/unpack.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "common/text_conversions.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "platform/file_name.h"
#include "platform/replace_file.h"
#include "reader/kavrik.h"
#include "reader/session/archive_unpack.h"
#include "reader/ui/colors.h"
#include "reader/ui/message_box.h"
#include "reader/ui/run_program.h"
#include "reader/ui/status_line.h"

namespace kavrik {

namespace {

constexpr int kColumns = platform::Screen::kColumns;
constexpr int kRows = platform::Screen::kRows;
// Enough for every signature: "-lh" ends at byte 4.
constexpr std::size_t kSignatureBytes = 5;
constexpr std::size_t kCopyPiece = 4096;

std::string unpackCommand(const Kavrik& k, ArchiveKind kind);
std::string padNameOf(std::string_view packetPath);
std::string absoluteHostPath(std::string_view dosPath);

}  // namespace

UnpackResult unpackPacket(Kavrik& k, std::string_view packetPath) {
  platform::Screen& screen = k.screen();
  // Reset first, so a failure before detection leaves no kind from an earlier session.
  k.session.archiveKind = ArchiveKind::None;

  std::string firstBytes;
  {
    platform::FilePtr packet = platform::openFile(packetPath, "rb");
    if (!packet) {
      messageBoxThenKey(k, "Could not open " + common::upperCase(packetPath) + " for reading");
      screen.setWindow(1, 1, kColumns, kRows);
      screen.clearWindow();
      return UnpackResult::Failed;
    }
    firstBytes.resize(kSignatureBytes);
    // A file shorter than five bytes leaves a shorter string; archiveKindOf checks lengths, so it
    // still gets None or a match.
    firstBytes.resize(std::fread(firstBytes.data(), 1, kSignatureBytes, packet.get()));
  }

  setColors(k, colour::lightGrey, colour::black);
  const ArchiveKind kind = archiveKindOf(firstBytes);
  if (kind == ArchiveKind::None) {
    screen.setCursorShape(platform::CursorShape::Hidden);
    messageBox(k, "Unpacked pad");
    return copyPlainPad(packetPath, padNameOf(packetPath));
  }

  k.session.archiveKind = kind;
  // The unpacker gets the path as the host names the file, whatever case the user typed,
  // and whole, since it runs in a directory of its own.
  ProgramCall call = splitProgramArgs(unpackCommand(k, kind));
  substitutePlaceholder(call, "@p", {absoluteHostPath(packetPath)});
  const ArchiveUnpack unpacked = unpackArchive(k, std::move(call), k.session.padBase);
  if (!unpacked.error.empty()) {
    // Without a notStarted text the error box waits for a key; with one, the error is shown and
    // then notStarted as the key prompt.
    if (unpacked.notStarted.empty()) {
      messageBoxThenKey(k, unpacked.error);
    } else {
      messageBox(k, unpacked.error);
      pressAnyKey(k, unpacked.notStarted);
    }
    return UnpackResult::Failed;
  }
  // Files the unpacker refused are reported, but the unpack still counts as done.
  reportRefusedFiles(k, unpacked.refused);
  return UnpackResult::Done;
}

ArchiveKind archiveKindOf(std::string_view firstBytes) {
  // Comparison is on upper case and the first match in order wins: bytes "ab-lh" become "AB-LH",
  // fail the checks at offset 0 and match "-LH" at offset 2, giving Lzh.
  const std::string bytes = common::upperCase(firstBytes);
  const auto at = [&](std::size_t offset, std::string_view signature) {
    return bytes.size() >= offset + signature.size() &&
           std::string_view(bytes).substr(offset, signature.size()) == signature;
  };
  if (at(0, std::string_view("PK\x03\x04", 4))) return ArchiveKind::Zip;
  if (at(0, "\x60\xEA")) return ArchiveKind::Arj;
  if (at(2, "-LH")) return ArchiveKind::Lzh;
  if (at(0, "ZOO")) return ArchiveKind::Zoo;
  if (at(0, "\x1A")) return ArchiveKind::Arc;
  return ArchiveKind::None;
}

UnpackResult copyPlainPad(std::string_view packetPath, std::string_view padName) {
  // Picked from the current directory, a pad without extension is its own copy: opening
  // it for writing would empty it.
  if (sameFile(packetPath, padName))
    return platform::fileExists(packetPath) ? UnpackResult::Done : UnpackResult::Failed;

  platform::FilePtr packet = platform::openFile(packetPath, "rb");
  // A packet that cannot be opened gives Failed; a pad that cannot be written gives PadNotCreated.
  if (!packet) return UnpackResult::Failed;
  // A pad cut short would be indexed as if it were whole: it takes its name only when whole.
  platform::FileReplacement pad(padName);
  if (pad.file() == nullptr) return UnpackResult::PadNotCreated;

  platform::LineReader lines(packet.get(), platform::LineReader::Mode::Text);
  platform::TextWriter writer(pad.file());
  std::string piece;
  // Lines are copied in pieces of at most kCopyPiece bytes until the end or the first failed
  // write.
  while (lines.readLine(piece, kCopyPiece) && writer.write(piece)) {
  }
  // Done needs all three: no write error, no read error on the packet, and the replacement taking
  // the pad's name.
  return writer.ok() && !std::ferror(packet.get()) && pad.commit() ? UnpackResult::Done
                                                                   : UnpackResult::PadNotCreated;
}

bool sameFile(std::string_view a, std::string_view b) {
  return platform::sameHostFile(platform::hostPath(a), platform::hostPath(b));
}

namespace {

std::string unpackCommand(const Kavrik& k, ArchiveKind kind) {
  switch (kind) {
    case ArchiveKind::Zip:
      return k.config.get(cfg::unpackZip);
    case ArchiveKind::Arj:
      return k.config.get(cfg::unpackArj);
    case ArchiveKind::Lzh:
      return k.config.get(cfg::unpackLzh);
    case ArchiveKind::Zoo:
      return k.config.get(cfg::unpackZoo);
    case ArchiveKind::Arc:
      return k.config.get(cfg::unpackArc);
    case ArchiveKind::None:
      break;
  }
  // ArchiveKind::None gives an empty command; unpackPacket deals with None before asking.
  return {};
}

// The name part of the packet path without its extension.
std::string padNameOf(std::string_view packetPath) {
  // For "ABC.QWK" this gives "ABC".
  return std::string(platform::namePartOf(platform::baseName(packetPath)));
}

std::string absoluteHostPath(std::string_view dosPath) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(platform::hostPath(dosPath), error);
  // When the absolute path cannot be formed, the host path goes through fileArgument as it stands.
  return error ? fileArgument(platform::hostPath(dosPath)) : path.string();
}

}  // namespace

}  // namespace kavrik

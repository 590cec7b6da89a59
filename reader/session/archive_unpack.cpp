#include "reader/session/archive_unpack.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/conference_file.h"
#include "common/text_conversions.h"
#include "platform/dos_path.h"
#include "platform/file_name.h"
#include "platform/private_directory.h"
#include "reader/config/data_files.h"
#include "reader/packets/qwke_lines.h"
#include "reader/replies/reply_index.h"
#include "reader/session/packet_intake.h"
#include "reader/ui/colors.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"
#include "reader/ui/ui_context.h"

namespace kavrik {

namespace {

// Recognisable, so that what a killed run left behind is known for ours and cleared.
constexpr std::string_view kUnpackDirectoryPrefix = ".kavrik-unpack";
// The widest text a message box holds on the 80-column screen.
constexpr std::size_t kNoticeWidth = 72;
constexpr std::filesystem::perms kProgramBits =
    std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
    std::filesystem::perms::others_exec | std::filesystem::perms::set_uid |
    std::filesystem::perms::set_gid | std::filesystem::perms::sticky_bit;

// Configurations, reply indexes, a converted QWK pad with its kept control file and the
// import's note, reply packets.
constexpr std::array<std::string_view, 6> kOwnExtensions = {
    ".CFG", ".IDR", ".QWP", ".CTL", qwkeNoteExtension, ".REP"};

bool hasDosNameCharactersOnly(std::string_view name);
bool isSignatureFile(const ConfigRecord& config, std::string_view name);
bool isKavriksOwnFile(std::string_view upperName, std::string_view upperPadBase);
bool isUsersFileWhenThere(std::string_view upperName, std::string_view upperPadBase);
bool isIndexFileOfPad(std::string_view upperName, std::string_view upperPadBase);
bool isOmenFileOfAnotherPacket(std::string_view upperName, std::string_view upperPadBase);

}  // namespace

ArchiveUnpack unpackArchive(UiContext& k, ProgramCall call, std::string_view padBase) {
  ArchiveUnpack result;
  platform::PrivateDirectory::clearStale(".", kUnpackDirectoryPrefix);
  const platform::PrivateDirectory privateDirectory(".", kUnpackDirectoryPrefix);
  if (!privateDirectory.made()) {
    result.error = "Could not create a directory to unpack into";
    return result;
  }
  call.workingDirectory = privateDirectory.path();
  result.error = runWithScreenSaved(k, call);
  if (!result.error.empty()) {
    result.notStarted = notStartedText(call);
    return result;
  }

  for (const platform::DirectoryEntry& entry : platform::listDirectory(privateDirectory.path())) {
    const std::filesystem::path from = std::filesystem::path(privateDirectory.path()) / entry.name;
    // The name holds no separator (checked first), so the lookup stays in this directory
    // and finds an old file of another case, which the new one replaces.
    std::error_code error;
    if (entry.plainFile && mayComeFromPacket(entry.name, padBase) &&
        !isSignatureFile(k.config, entry.name) && !platform::directoryExists(entry.name)) {
      // Nothing a packet brings is a program, whatever mode its archive gave it.
      std::filesystem::permissions(from, kProgramBits, std::filesystem::perm_options::remove,
                                   error);
      if (!error) std::filesystem::rename(from, platform::hostPath(entry.name), error);
    } else {
      error = std::make_error_code(std::errc::operation_not_permitted);
    }
    if (error) result.refused.push_back(entry.name);
  }
  return result;
}

bool mayComeFromPacket(std::string_view name, std::string_view padBase) {
  if (!hasDosNameCharactersOnly(name)) return false;
  const std::string upper = common::upperCase(name);
  const std::string base = common::upperCase(padBase);
  if (isKavriksOwnFile(upper, base)) return false;
  return !(platform::fileExists(upper) && isUsersFileWhenThere(upper, base));
}

void reportRefusedFiles(UiContext& k, const std::vector<std::string>& refused) {
  if (refused.empty()) return;
  std::string text = "Not unpacked:";
  for (std::size_t i = 0; i < refused.size(); ++i) {
    const std::string more = " and " + std::to_string(refused.size() - i) + " more";
    const std::string next = (i == 0 ? " " : ", ") + refused[i];
    const bool last = i + 1 == refused.size();
    if (text.size() + next.size() + (last ? 0 : more.size()) > kNoticeWidth) {
      text += more;
      break;
    }
    text += next;
  }
  messageBoxThenKey(k, text);
}

namespace {

// Letters, digits and the marks a DOS name may hold, not beginning with a dot: nothing that
// a path lookup could take for a separator or a drive, and no hidden file of the home.
bool hasDosNameCharactersOnly(std::string_view name) {
  constexpr std::string_view kMarks = "!#$%&'()-@^_`{}~.";
  if (name.empty() || name.front() == '.') return false;
  for (const char c : name) {
    const bool letterOrDigit =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && kMarks.find(c) == std::string_view::npos) return false;
  }
  return true;
}

// The signature file of the configuration ("@NAME"), when it lies here: its lines end every
// reply the user sends.
bool isSignatureFile(const ConfigRecord& config, std::string_view name) {
  const std::string signature = config.get(cfg::signature);
  if (!signature.starts_with('@')) return false;
  const std::string_view fileName = std::string_view(signature).substr(1);
  if (common::upperCase(fileName) == common::upperCase(name)) return true;
  return platform::sameHostFile(platform::hostPath(fileName), platform::hostPath(name));
}

// Files that Kavrik writes or reads as its own and no packet of any kind carries: the
// configurations, reply indexes, the pad a QWK packet is converted into with the control file
// and the import's note kept beside it, reply packets, the editor's and the rewrites' work files,
// the help screens and script templates (one here is found before the installed one), the index
// files of a pad, and the reply files of this packet's pad (when an old return packet is unpacked
// in the upload directory, where they hold the replies' only copy).
bool isKavriksOwnFile(std::string_view upperName, std::string_view upperPadBase) {
  const std::string_view extension = platform::extensionOf(upperName);
  if (std::ranges::find(kOwnExtensions, extension) != kOwnExtensions.end()) return true;
  if (upperName == kEditorFileName || upperName == common::kMembershipTempName) return true;
  if (isDataFileName(upperName)) return true;
  if (isReplyFileName(upperName, upperPadBase)) return true;
  return isIndexFileOfPad(upperName, upperPadBase);
}

// Files a packet may bring new but must not replace: a conference file already made,
// another BBS's pad (a GRAB pad with its index, or the message, names and rights files of
// another OMEN packet), and a return packet waiting in the upload directory. The pad of this
// packet's own base is what a packet is for and replaces the old one; a file without
// extension that no index names is no pad yet, and may be a file each packet brings anew.
bool isUsersFileWhenThere(std::string_view upperName, std::string_view upperPadBase) {
  const std::string_view extension = platform::extensionOf(upperName);
  if (extension == ".CNF") return true;
  if (extension.empty()) {
    const std::string name(upperName);
    return upperName != upperPadBase &&
           (platform::fileExists(name + ".IDX") || platform::fileExists(name + ".NDX"));
  }
  if (upperName.starts_with("RETURN")) return true;
  return isOmenFileOfAnotherPacket(upperName, upperPadBase);
}

// PADBASE.IDX and .NDX carry read flags and offsets: those of the pad this packet becomes,
// and those of any pad already here (a GRAB pad, a converted QWK pad, an OMEN message file).
bool isIndexFileOfPad(std::string_view upperName, std::string_view upperPadBase) {
  const std::string_view extension = platform::extensionOf(upperName);
  if (extension != ".IDX" && extension != ".NDX") return false;
  const std::string base(platform::namePartOf(upperName));
  if (base == upperPadBase) return true;
  if (platform::fileExists(base) || platform::fileExists(base + ".QWP")) return true;
  return base.starts_with("NEWMSG") && platform::fileExists(base + ".TXT");
}

// The OMEN files Kavrik reads, NEWMSGxy.TXT, BNAMESxy.BBS and SYSTEMxy.BBS, of an identifier
// other than this packet's (every identifier, when this is no OMEN packet).
bool isOmenFileOfAnotherPacket(std::string_view upperName, std::string_view upperPadBase) {
  constexpr std::string_view kMessageFile = "NEWMSG";
  const std::string_view ownId =
      upperPadBase.starts_with(kMessageFile) ? upperPadBase.substr(kMessageFile.size()) : "";
  const std::string_view extension = platform::extensionOf(upperName);
  const std::string_view namePart = platform::namePartOf(upperName);
  for (const std::string_view prefix : {"NEWMSG", "BNAMES", "SYSTEM"}) {
    if (!namePart.starts_with(prefix) || extension != (prefix == kMessageFile ? ".TXT" : ".BBS")) {
      continue;
    }
    return ownId.empty() || namePart.substr(prefix.size()) != ownId;
  }
  return false;
}

}  // namespace

}  // namespace kavrik

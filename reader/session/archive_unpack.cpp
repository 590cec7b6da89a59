#include "reader/session/archive_unpack.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "common/text_conversions.h"
#include "platform/dos_path.h"
#include "platform/private_directory.h"
#include "reader/packets/qwke_lines.h"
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

bool hasDosNameCharactersOnly(std::string_view name);
bool isIndexFileOfPad(std::string_view upperName, std::string_view padBase);
std::string_view extensionOf(std::string_view name);
std::string_view namePartOf(std::string_view name);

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
        !platform::directoryExists(entry.name)) {
      std::filesystem::rename(from, platform::hostPath(entry.name), error);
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
  const std::string_view extension = extensionOf(upper);
  // The user's own state: configurations, reply indexes, the import's notes and a
  // conference file already made.
  if (extension == ".CFG" || extension == ".IDR" || extension == qwkeNoteExtension) return false;
  if (extension == ".CNF" && platform::fileExists(upper)) return false;
  return !isIndexFileOfPad(upper, padBase);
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

// PADBASE.IDX and .NDX carry read flags and offsets: those of the pad this packet becomes,
// and those of any pad already here (a GRAB pad, a converted QWK pad, an OMEN message file).
bool isIndexFileOfPad(std::string_view upperName, std::string_view padBase) {
  const std::string_view extension = extensionOf(upperName);
  if (extension != ".IDX" && extension != ".NDX") return false;
  const std::string base(namePartOf(upperName));
  if (base == common::upperCase(padBase)) return true;
  if (platform::fileExists(base) || platform::fileExists(base + ".QWP")) return true;
  return base.starts_with("NEWMSG") && platform::fileExists(base + ".TXT");
}

std::string_view extensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string_view namePartOf(std::string_view name) {
  return name.substr(0, name.rfind('.'));
}

}  // namespace

}  // namespace kavrik

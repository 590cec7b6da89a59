#include "reader/packets/return_packet_steps.h"

#include <array>

#include "platform/dos_path.h"
#include "platform/private_directory.h"
#include "reader/kavrik.h"
#include "reader/ui/keys.h"
#include "reader/ui/menu.h"
#include "reader/ui/message_box.h"
#include "reader/ui/run_program.h"
#include "reader/ui/status_line.h"

namespace kavrik {

namespace {

constexpr int kAbortItem = 6;
constexpr int kLastNumber = 999;
constexpr int kMissesInARow = 40;
constexpr std::string_view kPackDirectoryPrefix = ".kavrik-pack";

struct PackKind {
  std::string_view extension;
  TextField command;
};
constexpr std::array<PackKind, 5> kPackKinds = {{
    {"ZIP", cfg::packZip},
    {"ARJ", cfg::packArj},
    {"LZH", cfg::packLzh},
    {"ZOO", cfg::packZoo},
    {"ARC", cfg::packArc},
}};

// The pack table follows ArchiveKind's order from Zip on.
bool knownKind(ArchiveKind kind) {
  const auto number = static_cast<std::size_t>(kind);
  return number >= 1 && number <= kPackKinds.size();
}

const PackKind& packKindOf(ArchiveKind kind) {
  return kPackKinds[static_cast<std::size_t>(kind) - 1];
}

}  // namespace

void builderAbort(Kavrik& k, std::string_view text) {
  messageBox(k, text);
  showStatus(k, pressToAbortText);
  waitKey(k);
}

ArchiveKind chooseArchiveKind(Kavrik& k, ArchiveKind archiveKind) {
  if (knownKind(archiveKind)) return archiveKind;
  const std::vector<MenuItem> items = {
      {" 1. ZIP     ", "Use ZIP format for packing return packet"},
      {" 2. ARJ     ", "Use ARJ format for packing return packet"},
      {" 3. LZH     ", "Use LZH format for packing return packet"},
      {" 4. ZOO     ", "Use ZOO format for packing return packet"},
      {" 5. ARC     ", "Use ARC format for packing return packet"},
      {" 6. Abort   ", "Abort packing (not recommended)"},
  };
  const int choice = showMenu(k, "Choose", items, 1);
  // The items stand in ArchiveKind's order; Esc (0) and Abort both give None.
  return choice == kAbortItem ? ArchiveKind::None : static_cast<ArchiveKind>(choice);
}

std::string_view archiveExtension(ArchiveKind kind) {
  return knownKind(kind) ? packKindOf(kind).extension : std::string_view();
}

bool packReturnArchive(Kavrik& k, ArchiveKind kind, std::string_view archivePath,
                       const std::vector<std::string>& files) {
  showStatus(k, "Packing messages...");
  const std::string command =
      knownKind(kind) ? k.config.get(packKindOf(kind).command) : std::string();
  // Packers add to an archive that is there already, so a packet left from an earlier
  // session would carry its old replies along. The new one is made in a directory of its
  // own and takes the archive's name only once it is written.
  const std::string_view archiveName = platform::baseName(archivePath);
  const std::string uploadDir(archivePath.substr(0, archivePath.size() - archiveName.size()));
  const std::string_view parent = uploadDir.empty() ? std::string_view(".") : uploadDir;
  platform::PrivateDirectory::clearStale(parent, kPackDirectoryPrefix);
  const platform::PrivateDirectory fresh(parent, kPackDirectoryPrefix);
  if (!fresh.made()) {
    messageBoxThenKey(k, "Could not open " + std::string(archivePath) + " for writing");
    return false;
  }
  const std::string newArchive = fresh.path() + "/" + std::string(archiveName);
  // Words first, then the names: a blank or a shell character in a directory stays inside
  // its argument. The packer gets the names as the host spells them.
  ProgramCall call = splitProgramArgs(command);
  substitutePlaceholder(call, "@p", {fileArgument(newArchive)});
  std::vector<std::string> names;
  for (const std::string& file : files) {
    // A wildcard is matched by the expansion, which finds the names without regard to case.
    const std::string_view name = platform::baseName(file);
    const bool wildcard = name.find_first_of("*?") != std::string_view::npos;
    const std::string hostName =
        wildcard
            ? platform::joinPath(
                  platform::hostPath(std::string_view(file).substr(0, file.size() - name.size())),
                  name)
            : platform::hostPath(file);
    names.push_back(fileArgument(hostName));
  }
  substitutePlaceholder(call, "@f", names);

  const StartResult result = runProgramScreenSaved(k, call);
  std::string failure = execErrorText(result);
  if (failure.empty() && result.exitStatus != 0) {
    failure = "Packer ended with exit status " + std::to_string(result.exitStatus);
  }
  if (failure.empty()) {
    const std::optional<platform::FileInfo> archive = platform::fileInfo(newArchive);
    if (!archive || archive->size == 0 || platform::renameFile(newArchive, archivePath) != 0)
      failure = "Archive " + std::string(archivePath) + " not written";
  }
  if (failure.empty()) return true;
  messageBoxThenKey(k, failure);
  return false;
}

void deleteNumberedFiles(const std::function<std::string(int)>& nameOf) {
  int misses = 0;
  for (int n = 0; n <= kLastNumber && misses < kMissesInARow; ++n) {
    if (platform::removeFile(nameOf(n)) == 0) {
      misses = 0;
    } else {
      ++misses;
    }
  }
}

}  // namespace kavrik

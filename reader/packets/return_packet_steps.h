// The steps that the return-packet builders share: their boxes, the choice of the archive
// kind, packing with the configured archiver, and clearing up after a safe pack.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/packets/archive_kind.h"

namespace kavrik {

struct Kavrik;

inline constexpr std::string_view pressToAbortText = "Press any key to abort...";

// The box at row 12, "Press any key to abort..." on the status line and a key wait; a
// builder gives up with it where going on would send something wrong.
void builderAbort(Kavrik& k, std::string_view text);

// The archive kind to pack with: the packet's own when known, else the user's choice from the
// "Choose" menu; None when the user aborts.
[[nodiscard]] ArchiveKind chooseArchiveKind(Kavrik& k, ArchiveKind archiveKind);

// "ZIP", "ARJ", "LZH", "ZOO" or "ARC".
std::string_view archiveExtension(ArchiveKind kind);

// Packs the files (DOS paths; a name may hold wildcards) into a new archive with the kind's
// pack command, which then replaces any archive of that name. True only when the packer
// ran, ended with status 0 and left a non-empty archive that took the name: only then may
// the inputs go. Every other outcome is shown to the user, and an old archive stays.
bool packReturnArchive(Kavrik& k, ArchiveKind kind, std::string_view archivePath,
                       const std::vector<std::string>& files);

// Deletes the files nameOf(0), nameOf(1), ... up to nameOf(999), stopping after 40 names in
// a row that do not exist.
void deleteNumberedFiles(const std::function<std::string(int)>& nameOf);

}  // namespace kavrik

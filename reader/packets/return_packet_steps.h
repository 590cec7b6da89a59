// The steps that the return-packet builders share: their boxes, the choice of the archive
// kind, packing with the configured archiver, and clearing up after a safe pack.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kavrik {

struct Kavrik;

inline constexpr std::string_view pressToAbortText = "Press any key to abort...";

// The box at row 12, the status line text and a key wait.
void builderFailure(Kavrik& k, std::string_view text, std::string_view statusText);

// The archive kind to pack with (1 ZIP, 2 ARJ, 3 LZH, 4 ZOO, 5 ARC): the packet's own when
// known, else the user's choice from the "Choose" menu; 0 when the user aborts.
int chooseArchiveKind(Kavrik& k, std::uint8_t archiveKind);

// "ZIP", "ARJ", "LZH", "ZOO" or "ARC".
std::string_view archiveExtension(int kind);

// Packs the files (DOS paths; a name may hold wildcards) into a new archive with the kind's
// pack command, which then replaces any archive of that name. True only when the packer
// ran, ended with status 0 and left a non-empty archive that took the name: only then may
// the inputs go. Every other outcome is shown to the user, and an old archive stays.
bool packReturnArchive(Kavrik& k, int kind, std::string_view archivePath,
                       const std::vector<std::string>& files);

// Deletes the files nameOf(0), nameOf(1), ... up to nameOf(999), stopping after 40 names in
// a row that do not exist.
void deleteNumberedFiles(const std::function<std::string(int)>& nameOf);

}  // namespace kavrik

// Choosing a file of one directory: by typing its name, or from a sorted list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
struct FileInfo;
}

namespace kavrik {

struct UiContext;

enum class PickResult { Chosen = 0, GaveUp = 1 };

// Asks for a name in directory; an empty name or a wildcard lists the files matching the
// masks (mask2 and mask3 may be empty). On Chosen, name holds the bare file name (no
// directory) as it stands on disk or as typed; otherwise name is left alone.
[[nodiscard]] PickResult pickFile(UiContext& k, std::string& name, std::string_view directory,
                                  std::string_view mask1, std::string_view mask2,
                                  std::string_view mask3);

// The text or number the list is sorted by, for the configured sortMethod (0 name,
// 1 extension, 2 date/time, 3 size).
struct SortKey {
  std::string text;
  std::uint64_t size = 0;
  bool bySize = false;
};
SortKey sortKey(const platform::FileInfo& file, int sortMethod);

// Negative, zero or positive as a orders before, with or after b in ascending order;
// texts compare without regard to the case of A to Z.
int compareKeys(const SortKey& a, const SortKey& b);

}  // namespace kavrik

#include "reader/reading/text_search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/folding.h"
#include "platform/dos_file.h"
#include "reader/kavrik.h"
#include "reader/reading/read_mode_commands.h"

namespace kavrik {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
constexpr char kCtrlZ = '\x1a';
constexpr std::uint64_t kToTheEnd = UINT64_MAX;

using FoldTable = std::array<char, 256>;
const FoldTable& foldTable();

// The offset of the first place in [begin, end) of the file where needle stands; nullopt
// when it stands nowhere. A text file ends at a Ctrl-Z byte.
std::optional<std::uint64_t> scan(std::FILE* file, std::uint64_t begin, std::uint64_t end,
                                  std::string_view needle);
// Folds bytes in place: A-Z always, the rest of the table when one is given.
void foldBlock(char* bytes, std::size_t size, const FoldTable* table);

}  // namespace

std::string foldedText(std::string_view text) {
  const FoldTable& fold = foldTable();
  std::string out(text);
  for (char& c : out) c = fold[static_cast<unsigned char>(c)];
  return out;
}

bool containsFolded(std::string_view text, std::string_view foldedNeedle) {
  return foldedText(text).find(foldedNeedle) != std::string::npos;
}

std::optional<int> findInPad(const Kavrik& k, std::string_view padFileName,
                             std::string_view foldedNeedle, int after) {
  const int count = k.session.messageCount;
  if (foldedNeedle.empty() || count <= 0) return std::nullopt;
  const platform::FilePtr file = platform::openFile(padFileName, "rb");
  if (!file) return std::nullopt;

  const std::uint32_t* offsets = k.session.messageOffsets.data();
  const int start = std::clamp(after + 1, 0, count);
  const auto offsetOf = [&](int n) { return n < count ? offsets[n] : kToTheEnd; };
  // A needle never holds a line end, so no match reaches from one message into the next.
  std::optional<std::uint64_t> hit = scan(file.get(), offsetOf(start), kToTheEnd, foldedNeedle);
  if (!hit && start > 0) hit = scan(file.get(), offsets[0], offsetOf(start), foldedNeedle);
  if (!hit) return std::nullopt;
  const std::uint32_t* holder = std::upper_bound(offsets, offsets + count, *hit);
  return static_cast<int>(holder - offsets) - 1;
}

namespace readmode {

void findCommand(Kavrik& k) {
  ReadModeState& state = k.readMode;
  // The text is the rest of the line, blanks and all.
  const std::size_t blank = state.line.find(' ');
  if (blank != std::string::npos && blank + 1 < state.line.size()) {
    state.lastSearch = foldedText(std::string_view(state.line).substr(blank + 1));
  }
  const std::optional<int> found =
      findInPad(k, state.padFileName, state.lastSearch, state.currentMessage);
  if (!found) {
    say(k, "\nNot found.\n");
    return;
  }
  state.currentConference = k.header.conference;
  state.searchFloor = 0;
  state.shownMessage = *found;
  state.jumped = true;
  state.awaitingNextConference = false;
  showAndCheck(k, state.lastSearch);
}

}  // namespace readmode

namespace {

const FoldTable& foldTable() {
  static const FoldTable table = [] {
    FoldTable t{};
    for (std::size_t c = 0; c < t.size(); ++c) {
      t[c] = static_cast<char>(common::foldNational(static_cast<unsigned char>(c)));
    }
    return t;
  }();
  return table;
}

std::optional<std::uint64_t> scan(std::FILE* file, std::uint64_t begin, std::uint64_t end,
                                  std::string_view needle) {
  if (begin >= end || std::fseek(file, static_cast<long>(begin), SEEK_SET) != 0) {
    return std::nullopt;
  }
  const FoldTable& fold = foldTable();
  // Only a needle with a national letter can meet a folded national capital; without one
  // the block needs only A-Z folded, which the compiler does many bytes at a time.
  const bool national = std::any_of(needle.begin(), needle.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  const std::size_t overlap = needle.size() - 1;
  std::vector<char> buffer(overlap + kBlockSize);
  // buffer[0, kept) is the tail of the block before, which a match may begin in.
  std::size_t kept = 0;
  std::uint64_t position = begin;  // the file offset of buffer[kept]
  while (position < end) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, end - position));
    char* fresh = buffer.data() + kept;
    std::size_t got = std::fread(fresh, 1, want, file);
    if (got == 0) break;
    const void* ctrlZ = std::memchr(fresh, kCtrlZ, got);
    if (ctrlZ) got = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - fresh);
    foldBlock(fresh, got, national ? &fold : nullptr);

    const std::size_t match = std::string_view(buffer.data(), kept + got).find(needle);
    if (match != std::string_view::npos) return position - kept + match;
    if (ctrlZ) break;
    const std::size_t total = kept + got;
    const std::size_t carry = std::min(overlap, total);
    std::memmove(buffer.data(), buffer.data() + total - carry, carry);
    kept = carry;
    position += got;
  }
  return std::nullopt;
}

void foldBlock(char* bytes, std::size_t size, const FoldTable* table) {
  if (table) {
    for (std::size_t i = 0; i < size; ++i)
      bytes[i] = (*table)[static_cast<unsigned char>(bytes[i])];
    return;
  }
  for (std::size_t i = 0; i < size; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    bytes[i] = static_cast<char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 'a' - 'A' : 0));
  }
}

}  // namespace
}  // namespace kavrik

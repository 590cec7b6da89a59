// QWK packets come from strangers: whatever CONTROL.DAT, MESSAGES.DAT, HEADERS.DAT and the
// conference index files hold, the import must end, stay inside its directory and never
// crash.
//
// The input is a packet directory image: a header of nine bytes (the length of CONTROL.DAT
// in two bytes, the records of the two index files, their names, flags that leave out
// CONTROL.DAT or MESSAGES.DAT or put a conference file there first, and the length of
// HEADERS.DAT in two bytes, none when 0), then CONTROL.DAT, HEADERS.DAT, the two index
// files, and the rest is MESSAGES.DAT.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"
#include "reader/config/config_file.h"
#include "reader/kavrik.h"
#include "reader/packets/qwk_import.h"
#include "tests/fuzz/fuzz_console.h"
#include "tests/support/index_snapshot.h"

namespace {

constexpr std::array<const char*, 8> kIndexNames = {
    "000.NDX", "005.NDX", "1001.ndx", "10001.NDX", "PERSONAL.NDX", "12.NDX", "0x1.NDX", "007.ndx"};

void writeFile(const char* name, std::string_view bytes) {
  if (std::FILE* file = std::fopen(name, "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
}

// One working directory for the whole run, emptied after every input.
const std::filesystem::path& workDirectory() {
  static const std::filesystem::path directory = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kavrik-fuzz-qwk-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::filesystem::current_path(pattern);
    return std::filesystem::path(pattern);
  }();
  return directory;
}

void emptyDirectory(const std::filesystem::path& directory) {
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    std::filesystem::remove_all(entry.path());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = 9;
  if (size < kHeader) return 0;
  const std::filesystem::path& directory = workDirectory();
  std::string_view rest(reinterpret_cast<const char*>(data) + kHeader, size - kHeader);
  const auto take = [&rest](std::size_t wanted) {
    const std::string_view part = rest.substr(0, std::min(wanted, rest.size()));
    rest.remove_prefix(part.size());
    return part;
  };
  const std::string_view control = take(data[0] | (data[1] << 8));
  const std::string_view headers = take(data[7] | (data[8] << 8));
  const std::string_view firstIndex = take(data[2] * 5u);
  const std::string_view secondIndex = take(data[3] * 5u);
  const std::string_view messages = rest;
  const std::uint8_t flags = data[6];

  if (!(flags & 1)) writeFile("CONTROL.DAT", control);
  if (!(flags & 2)) writeFile("MESSAGES.DAT", messages);
  writeFile(kIndexNames[data[4] % kIndexNames.size()], firstIndex);
  writeFile(kIndexNames[data[5] % kIndexNames.size()], secondIndex);
  if (flags & 4) writeFile("FUZZ.CNF", "Kept\r\n");
  if (!headers.empty()) writeFile("HEADERS.DAT", headers);

  {
    platform::FixedClock clock;
    kavrik::fuzz::FuzzConsole console(' ');
    kavrik::Kavrik k(console, clock);
    kavrik::applyDefaultConfig(k);
    k.session.padBase = "FUZZ";
    k.session.padFile = "FUZZ.QWP";
    k.session.isQwk = true;
    // Any result will do: the target looks for crashes and writes outside the directory,
    // and for an index taken down during the conversion that differs from the scan's.
    static_cast<void>(kavrik::convertQwk(k, "FUZZ.QWP"));
    if (k.session.recordedIndex) {
      const auto [recorded, scanned] = kavrik::test::recordedAndScannedIndex(k);
      if (!recorded.opened || recorded != scanned) std::abort();
    }
  }

  // Everything the import wrote lies in the working directory, which is still current.
  if (std::filesystem::current_path() != directory) std::abort();
  emptyDirectory(directory);
  return 0;
}

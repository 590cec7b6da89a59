// CONTROL.DAT of any content through the writer of the QWK conference file; what it writes
// must read back as a conference file with the QWK flags.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "common/conference_file.h"
#include "common/qwk_conference_file.h"

namespace {

std::string workDirectory() {
  char pattern[] = "/tmp/kavrik-fuzz-control-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) std::abort();
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string directory = workDirectory();
  const std::string control = directory + "/CONTROL.DAT";
  const std::string cnfPath = directory + "/PAD.CNF";
  {
    std::ofstream out(control, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::remove(cnfPath.c_str());
  if (common::writeQwkConferenceFile(control, cnfPath) !=
      common::QwkConferenceFileResult::Written) {
    std::abort();
  }
  common::ConferenceFileReader reader(cnfPath);
  common::ConferenceEntry entry;
  while (reader.next(entry)) {
    if (entry.flags != "+---+--") std::abort();
  }
  std::remove(control.c_str());
  std::remove(cnfPath.c_str());
  return 0;
}

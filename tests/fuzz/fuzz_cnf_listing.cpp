// The conference-file creator over a listing of any content; what it writes must read back
// as a conference file.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "cnf/cnf_creator.h"
#include "common/conference_file.h"

namespace {

// mkdtemp makes a private directory once per process. If it fails, the run stops.
std::string workDirectory() {
  char pattern[] = "/tmp/kavrik-fuzz-listing-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) std::abort();
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string directory = workDirectory();
  const std::string listing = directory + "/LIST.TXT";
  const std::string cnfPath = directory + "/OUT.CNF";
  {
    std::ofstream out(listing, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::ostringstream console;
  // The creator must return 0 for any listing. Its console output is gathered in a string so the
  // last line can be checked.
  if (cnf::runCnfCreator({listing, cnfPath, "Fuzz BBS"}, console) != 0) std::abort();

  const std::string shown = console.str();
  // The written file is checked only when the output ends in "Done.\n". Otherwise nothing more is
  // checked.
  const bool done = shown.size() >= 6 && shown.compare(shown.size() - 6, 6, "Done.\n") == 0;
  if (done) {
    if (common::readBbsName(cnfPath, "OUT") != "Fuzz BBS") std::abort();
    common::ConferenceFileReader reader(cnfPath);
    common::ConferenceEntry entry;
    while (reader.next(entry)) {
      // Each entry must carry exactly seven flags, each '+' or '-'.
      if (entry.flags.size() != 7 || entry.flags.find_first_not_of("+-") != std::string::npos) {
        std::abort();
      }
    }
  }
  std::remove(listing.c_str());
  std::remove(cnfPath.c_str());
  return 0;
}

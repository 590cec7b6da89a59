// A conference file of any content through every reader of the format and the membership
// rewrite.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/conference_file.h"

namespace {

// mkdtemp makes a fresh directory for this process. Without it no file can be written, so the run
// stops.
std::string workDirectory() {
  char pattern[] = "/tmp/kavrik-fuzz-cnf-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) std::abort();
  return made;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Reads every entry of the file and aborts on limits that any entry must keep: a name no longer
// than kCnfLineChars and without a NUL, and at most seven flag characters.
std::vector<common::ConferenceEntry> entries(const std::string& path) {
  std::vector<common::ConferenceEntry> result;
  common::ConferenceFileReader reader(path);
  common::ConferenceEntry entry;
  while (reader.next(entry)) {
    if (entry.name.size() > common::kCnfLineChars || entry.flags.size() > 7) std::abort();
    if (entry.name.find('\0') != std::string::npos) std::abort();
    result.push_back(entry);
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The directory is made once per process. Each input then overwrites the same file, because the
  // stream is opened with trunc.
  static const std::string directory = workDirectory();
  const std::string path = directory + "/PAD.CNF";
  writeFile(path, data, size);

  const std::string bbsName = common::readBbsName(path, "PAD");
  if (bbsName.size() > common::kBbsNameChars) std::abort();

  const auto before = entries(path);
  // Look up a name taken from the input itself, so that lookups also succeed.
  const std::string wanted = before.empty() ? "x" : before.back().name.substr(0, 3);
  common::ConferenceEntry found;
  const auto result = common::findConference(path, wanted, found);
  // The file was written just above, so a failed open is treated as a fault.
  if (result == common::FindResult::FileNotOpened) std::abort();
  // A found entry must pass the same name matcher the lookup was asked with.
  if (result == common::FindResult::Found && !common::conferenceNameMatches(found.name, wanted)) {
    std::abort();
  }

  // Joining changes memberships only: the names and every other flag stay.
  if (common::setMembership(path, wanted, true) != common::MembershipResult::Updated) std::abort();
  const auto after = entries(path);
  // The membership rewrite must keep every entry, so the count before and after must agree.
  if (after.size() != before.size()) std::abort();
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (after[i].name != before[i].name) std::abort();
    const bool matched = common::conferenceNameMatches(before[i].name, wanted);
    if (matched && !after[i].isSet(common::ConferenceFlag::Member)) std::abort();
    const std::string& was = before[i].flags;
    const std::string& is = after[i].flags;
    if (!matched && is != was) std::abort();
    // For a matching entry that had flags, only the first flag character may change. The rest must
    // read as before.
    if (matched && !was.empty() && is.substr(1) != was.substr(1)) std::abort();
  }
  // The pad file is removed after each input.
  std::remove(path.c_str());
  return 0;
}

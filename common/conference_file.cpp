#include "common/conference_file.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "common/folding.h"
#include "platform/dos_file.h"

namespace common {

namespace {

constexpr std::size_t kFlagCount = 7;

// A C string ends at its NUL: what follows a NUL in a line was never part of the text.
void cutAtNul(std::string& text) {
  const auto nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
}

void stripTrailingChar(std::string& text, char c) {
  while (!text.empty() && text.back() == c) text.pop_back();
}

// One line of the file as the lookups see it.
std::string cleanLine(std::string line) {
  cutAtNul(line);
  stripTrailingChar(line, '\r');
  return line;
}

// Copies the bytes of `from` up to the offset `until` into `to`.
bool copyUpTo(std::FILE* from, std::uint64_t& position, std::uint64_t until, std::FILE* to) {
  std::array<char, 8192> buffer;
  while (position < until) {
    const auto wanted = static_cast<std::size_t>(until - position < buffer.size() ? until - position
                                                                                  : buffer.size());
    const std::size_t got = std::fread(buffer.data(), 1, wanted, from);
    if (got == 0) return false;
    if (std::fwrite(buffer.data(), 1, got, to) != got) return false;
    position += got;
  }
  return true;
}

bool copyRest(std::FILE* from, std::FILE* to) {
  std::array<char, 8192> buffer;
  std::size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), from)) > 0) {
    if (std::fwrite(buffer.data(), 1, got, to) != got) return false;
  }
  return !std::ferror(from);
}

// Writes the new conference file into `out`: the bytes of the old one, with the first flag
// character of every matching entry changed. An empty flag line gets the character in
// front of its line end rather than in place of it, so that no line end is lost.
bool copyWithMembership(const std::string& cnfPath, std::string_view wantedName, bool joined,
                        const NameConversion& convert, std::FILE* out) {
  DosTextReader lines(cnfPath);
  platform::FilePtr raw(std::fopen(cnfPath.c_str(), "rb"));
  if (!lines.isOpen() || !raw) return false;
  const char flag = joined ? '+' : '-';
  std::uint64_t position = 0;
  std::string name, flags;
  lines.readLine(name, 0);
  while (lines.readLine(name, kCnfLineChars) && lines.readLine(flags, kCnfLineChars)) {
    name = cleanLine(name);
    if (convert) convert(name);
    if (!conferenceNameMatches(name, wantedName)) continue;
    if (!copyUpTo(raw.get(), position, lines.lineStart(), out)) return false;
    if (std::fputc(flag, out) == EOF) return false;
    if (!flags.empty()) {
      if (std::fgetc(raw.get()) == EOF) return false;
      ++position;
    }
  }
  return copyRest(raw.get(), out);
}

}  // namespace

bool conferenceNameMatches(std::string_view nameLine, std::string_view wantedName) {
  return foldedCompare(nameLine, wantedName, wantedName.size()) == 0;
}

std::string readBbsName(const std::string& cnfPath, std::string_view padBase) {
  DosTextReader lines(cnfPath);
  std::string name;
  if (!lines.readLine(name, kBbsNameChars)) return std::string(padBase);
  return cleanLine(name);
}

ConferenceFileReader::ConferenceFileReader(const std::string& cnfPath) : lines_(cnfPath) {
  std::string bbsName;
  lines_.readLine(bbsName, 0);
}

bool ConferenceFileReader::next(ConferenceEntry& entry) {
  std::string name, flags;
  if (!lines_.readLine(name, kCnfLineChars) || !lines_.readLine(flags, kCnfLineChars)) {
    return false;
  }
  entry.name = cleanLine(std::move(name));
  cutAtNul(flags);
  if (flags.size() > kFlagCount) flags.resize(kFlagCount);
  entry.flags = std::move(flags);
  return true;
}

FindResult findConference(const std::string& cnfPath, std::string_view wantedName,
                          ConferenceEntry& entry, const NameConversion& convert) {
  ConferenceFileReader reader(cnfPath);
  if (!reader.isOpen()) return FindResult::FileNotOpened;
  ConferenceEntry candidate;
  while (reader.next(candidate)) {
    if (convert) convert(candidate.name);
    if (conferenceNameMatches(candidate.name, wantedName)) {
      entry = std::move(candidate);
      return FindResult::Found;
    }
  }
  return FindResult::NotFound;
}

MembershipResult setMembership(const std::string& cnfPath, std::string_view wantedName, bool joined,
                               const NameConversion& convert) {
  const MembershipResult written = writeMembership(cnfPath, wantedName, joined, convert);
  if (written != MembershipResult::Updated) return written;
  return replaceConferenceFile(cnfPath) ? MembershipResult::Updated : MembershipResult::NotReplaced;
}

MembershipResult writeMembership(const std::string& cnfPath, std::string_view wantedName,
                                 bool joined, const NameConversion& convert) {
  const std::string tempPath = membershipTempPath(cnfPath);
  // A KAVRIK.TMP left over (or planted as a link by an archive) goes first; the new one is
  // created exclusively, so nothing is ever written through a link.
  std::remove(tempPath.c_str());
  platform::FilePtr out(std::fopen(tempPath.c_str(), "wbx"));
  if (!out) return MembershipResult::TempNotCreated;
  {
    // Only to learn whether the file can be read before anything is decided.
    platform::FilePtr probe(std::fopen(cnfPath.c_str(), "rb"));
    if (!probe) {
      out.reset();
      std::remove(tempPath.c_str());
      return MembershipResult::FileNotOpened;
    }
  }
  const bool copied = copyWithMembership(cnfPath, wantedName, joined, convert, out.get());
  const bool flushed = std::fflush(out.get()) == 0 && !std::ferror(out.get());
  const bool closed = std::fclose(out.release()) == 0;
  if (!copied || !flushed || !closed) {
    std::remove(tempPath.c_str());
    return MembershipResult::WriteFailed;
  }
  // The new file takes the old one's permissions along with its name.
  std::error_code ignored;
  const auto status = std::filesystem::status(cnfPath, ignored);
  if (!ignored) std::filesystem::permissions(tempPath, status.permissions(), ignored);
  return MembershipResult::Updated;
}

bool replaceConferenceFile(const std::string& cnfPath) {
  const std::string tempPath = membershipTempPath(cnfPath);
  // rename(2) replaces the old file in one step: there is no moment without a .CNF.
  if (std::rename(tempPath.c_str(), cnfPath.c_str()) == 0) return true;
  std::remove(tempPath.c_str());
  return false;
}

std::string membershipTempPath(const std::string& cnfPath) {
  const auto slash = cnfPath.find_last_of('/');
  const std::string directory = slash == std::string::npos ? "" : cnfPath.substr(0, slash + 1);
  return directory + std::string(kMembershipTempName);
}

}  // namespace common

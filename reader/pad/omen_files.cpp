/*
 * Builds the names of an unpacked OMEN packet's files from its identifier and parses the records
 * of its conference-names and rights files. Each name is a fixed prefix, the identifier and a
 * suffix; the two deletion lists reuse those names in a fixed order. findOmenRights opens the
 * rights file, skips its head, and scans fixed-size records through parseOmenRightsRecord until
 * the conference matches.
 */
#include "reader/pad/omen_files.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/dos_file.h"

namespace kavrik {
namespace {

// Trailing LFs go first, then trailing CRs, so "x\r\n" and "x\n" both give "x".
std::string_view stripLineEnd(std::string_view line) {
  while (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string named(std::string_view prefix, std::string_view omenId, std::string_view suffix) {
  std::string name(prefix);
  name += omenId;
  name += suffix;
  return name;
}

}  // namespace

OmenFileNames omenFileNames(std::string_view omenId) {
  return {named("NEWMSG", omenId, ".TXT"), named("NEWMSG", omenId, ".NDX"),
          named("BNAMES", omenId, ".BBS"), named("SYSTEM", omenId, ".BBS"),
          named("INFO", omenId, ".BBS"),   named("BULLET", omenId, ".BBS"),
          named("NFILE", omenId, ".BBS"),  named("OMEN", omenId, ".IDX")};
}

std::string omenReturnTextName(std::string_view omenId, int n) {
  // Counts from zero, padded to two digits: for identifier "AB", n = 1 gives MSGAB00.TXT and n =
  // 12 gives MSGAB11.TXT; n = 101 gives an unpadded "100".
  std::string nn = std::to_string(n - 1);
  if (nn.size() < 2) nn.insert(0, 2 - nn.size(), '0');
  return named("MSG", omenId, nn + ".TXT");
}

std::vector<std::string> omenFilesOfOldSession(std::string_view omenId, bool deleteOmenNames) {
  OmenFileNames n = omenFileNames(omenId);
  // This list leaves out the summary file but ends with the OMEN index; the ended-session list
  // does the opposite.
  std::vector<std::string> files = {n.messages, n.newFiles, n.bulletins};
  if (deleteOmenNames) {
    files.push_back(n.conferenceNames);
    files.push_back(n.rights);
  }
  files.push_back(n.info);
  files.push_back(n.omenIndex);
  return files;
}

std::vector<std::string> omenFilesOfEndedSession(std::string_view omenId, bool deleteOmenNames) {
  OmenFileNames n = omenFileNames(omenId);
  std::vector<std::string> files = {n.messages, n.summary, n.newFiles, n.bulletins};
  if (deleteOmenNames) {
    files.push_back(n.conferenceNames);
    files.push_back(n.rights);
  }
  files.push_back(n.info);
  return files;
}

bool isOmenHeaderLine(std::string_view line) {
  // Only the presence of the three characters is checked, not their order or position.
  return line.find('\x01') != std::string_view::npos && line.find('#') != std::string_view::npos &&
         line.find(':') != std::string_view::npos;
}

std::int16_t ConferenceNameLine::number() const {
  std::size_t i = 0;
  while (i < numberText.size() && (numberText[i] == ' ' || numberText[i] == '\t')) ++i;
  bool negative = false;
  if (i < numberText.size() && (numberText[i] == '-' || numberText[i] == '+')) {
    negative = numberText[i++] == '-';
  }
  std::uint16_t value = 0;
  for (; i < numberText.size() && numberText[i] >= '0' && numberText[i] <= '9'; ++i) {
    value = static_cast<std::uint16_t>(value * 10 + (numberText[i] - '0'));
  }
  if (negative) value = static_cast<std::uint16_t>(-value);
  return static_cast<std::int16_t>(value);
}

std::optional<ConferenceNameLine> parseConferenceNameLine(std::string_view line,
                                                          std::size_t colonWithin) {
  line = stripLineEnd(line);
  // Only the first colonWithin characters are searched: with the default 81, a first ':' at index
  // 81 rejects the line.
  const std::size_t colon = line.substr(0, colonWithin).find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view name = line.substr(colon + 1);
  // Only one blank after the colon is dropped; further blanks stay in the name.
  if (name.starts_with(' ')) name.remove_prefix(1);
  return ConferenceNameLine{std::string(line.substr(0, colon)), std::string(name)};
}

std::string omenBbsName(std::string_view head, std::size_t maxLength) {
  if (head.empty()) return {};
  const auto length = static_cast<unsigned char>(head[0]);
  const std::size_t nameArea = omenSystemHeadSize - 1;
  // The length byte is read unsigned, so 200 stays 200; with length 12 and maxLength 30 the name
  // is 12 characters. substr also stops at the end of head.
  return std::string(head.substr(1, std::min({std::size_t{length}, maxLength, nameArea})));
}

std::optional<OmenRights> parseOmenRightsRecord(std::string_view record) {
  if (record.size() < 2) return std::nullopt;
  // Only the first two bytes count: the conference byte and bit 0 of the second.
  return OmenRights{static_cast<std::uint8_t>(record[0]), (record[1] & 1) != 0};
}

OmenRightsResult findOmenRights(std::string_view systemFile, std::uint8_t conference) {
  platform::FilePtr file = platform::openFile(systemFile, "rb");
  // An unopenable file gives NoFile, the result's default; a failed seek or no matching record
  // gives NotFound.
  if (!file) return {};
  if (std::fseek(file.get(), static_cast<long>(omenSystemHeadSize), SEEK_SET) != 0) {
    return {RightsLookup::NotFound, {}};
  }
  std::array<char, omenRightsRecordSize> record;
  // Whole records only: a short tail is not a record.
  while (std::fread(record.data(), 1, record.size(), file.get()) == record.size()) {
    const std::optional<OmenRights> rights =
        parseOmenRightsRecord(std::string_view(record.data(), record.size()));
    if (rights && rights->conference == conference) return {RightsLookup::Found, *rights};
  }
  return {RightsLookup::NotFound, {}};
}

}  // namespace kavrik

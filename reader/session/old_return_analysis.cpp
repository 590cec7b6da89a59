// An OMEN return packet RETURNxy.* back into reply files and a reply index.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/dos_text_reader.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "platform/replace_file.h"
#include "reader/kavrik.h"
#include "reader/pad/omen_files.h"
#include "reader/replies/reply_index.h"
#include "reader/session/old_packet_analysis.h"
#include "reader/ui/colors.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"

namespace kavrik {
namespace {

constexpr int kTextNumbers = 100;
// Message texts tried in a row without one before the renaming gives up.
constexpr int kMissesEndingRename = 31;
constexpr std::size_t kNamesLineChars = 119;
constexpr std::size_t kColonWithin = 31;

using Record = std::array<unsigned char, omen_header::recordSize>;

// A length-prefixed name: its length byte, never past the field.
std::string lengthField(const Record& record, std::size_t lengthAt, std::size_t width) {
  const std::size_t length = std::min<std::size_t>(record[lengthAt], width);
  return {reinterpret_cast<const char*>(record.data()) + lengthAt + 1, length};
}

enum class NameLookup { Found, NoColon, NotFound };

NameLookup conferenceName(const std::string& namesPath, int number, std::string& name) {
  common::DosTextReader names(namesPath);
  std::string line;
  while (names.readLine(line, kNamesLineChars)) {
    const std::optional<ConferenceNameLine> parsed = parseConferenceNameLine(line, kColonWithin);
    if (!parsed) return NameLookup::NoColon;
    // Compared as 16-bit values, as the 8-bit number of the header record was written.
    if (static_cast<std::uint16_t>(parsed->number()) != number) continue;
    name = parsed->name;
    return NameLookup::Found;
  }
  return NameLookup::NotFound;
}

}  // namespace

AnalysisResult analyseOldReturn(Kavrik& k, std::string_view returnFile, std::string_view omenId,
                                std::string_view uploadDir) {
  messageBox(k, "Analyzing old return packet");
  showStatus(k, "Please wait...");
  const std::string id(omenId);
  const std::string padBase = "NEWMSG" + id;
  analysis::InUploadDirectory inUpload(uploadDir);
  k.screen().moveCursor(1, 5);
  if (!inUpload.entered() || !analysis::unpackOldPacket(k, returnFile)) {
    return analysis::fail(k, "Could not unpack " + std::string(returnFile));
  }
  k.screen().setWindow(1, 4, 80, 25);
  setColors(k, colour::lightGrey, colour::black);
  k.screen().clearWindow();

  // Each text keeps its reply number, so that the header records, written in the order of
  // the numbers, find their own texts even when a killed reply left a gap.
  std::vector<int> numbers;
  for (int nn = 0, misses = 0; nn < kTextNumbers && misses < kMissesEndingRename; ++nn) {
    const std::string text = omenReturnTextName(id, nn + 1);
    if (!platform::fileExists(text)) {
      ++misses;
      continue;
    }
    misses = 0;
    const std::string reply = padBase + "." + std::to_string(nn + 1);
    // A reply file already there belongs to the user and is never replaced.
    if (platform::fileExists(reply) || platform::renameFile(text, reply) != 0) {
      return analysis::fail(
          k, "Could not open " + replyFilePath(uploadDir, padBase, nn + 1) + " for writing");
    }
    numbers.push_back(nn + 1);
  }

  const std::string& session = inUpload.sessionDirectory();
  const std::string indexName = platform::joinPath(session, replyIndexName(padBase));
  // The index takes its place only when whole: a packet that fails halfway costs the user
  // no index that was there before.
  platform::FileReplacement index(indexName);
  if (!index.file()) return analysis::fail(k, "Could not open " + indexName + " for writing");
  const std::string headerName = "HEADER" + id + ".BBS";
  const platform::FilePtr header = platform::openFile(headerName, "rb");
  if (!header) return analysis::fail(k, "Could not open " + headerName + " for reading");
  const std::string namesName = platform::joinPath(session, "BNAMES" + id + ".BBS");
  if (!common::DosTextReader(namesName).isOpen()) {
    return analysis::fail(k, "Could not open " + namesName + " for reading");
  }

  platform::TextWriter writer(index.file());
  Record record{};
  for (std::size_t j = 1;; ++j) {
    const std::size_t got = std::fread(record.data(), 1, record.size(), header.get());
    if (got == 0) break;
    if (got < omen_header::recordSize) return analysis::failCutShort(k, j, headerName);
    const int conference = record[omen_header::conference];
    const int answered = record[omen_header::answered] | (record[omen_header::answered + 1] << 8);
    std::string name;
    switch (conferenceName(namesName, conference, name)) {
      case NameLookup::NoColon:
        return analysis::fail(k, "Error in BNAMES" + id + ".BBS. Target ':' not found");
      case NameLookup::NotFound:
        return analysis::fail(k, "Error in " + namesName + ". Conference number " +
                                     std::to_string(conference) + " not found");
      case NameLookup::Found:
        break;
    }
    // A header without a text of its own (the packet was cut) takes the next free number.
    const int n = j <= numbers.size() ? numbers[j - 1]
                                      : (numbers.empty() ? 0 : numbers.back()) +
                                            static_cast<int>(j - numbers.size());
    const std::string receiver =
        lengthField(record, omen_header::receiverLength, omen_header::receiverWidth);
    std::string text = answered == 0 ? "** ENTER\n" : "** REPLY\n";
    text += name + "\n" + replyFilePath(uploadDir, padBase, n) + "\n";
    text += (answered == 0 ? receiver : std::to_string(answered) + " " + receiver) + "\n";
    text += lengthField(record, omen_header::subjectLength, omen_header::subjectWidth) + "\n";
    text += (record[omen_header::flags] & omen_header::flagPrivate) != 0 ? "y\n" : "n\n";
    writer.write(text);
  }
  if (!writer.ok() || !index.commit()) {
    return analysis::fail(k, "Could not open " + indexName + " for writing");
  }
  for (const platform::FileInfo& file : platform::findFiles(".", "RETURN" + id + ".*")) {
    platform::removeFile(file.name);
  }
  platform::removeFile(headerName);
  return AnalysisResult::Analysed;
}

}  // namespace kavrik

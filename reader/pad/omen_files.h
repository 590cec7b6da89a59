// The files of an unpacked OMEN packet, all named after the packet identifier xy: the message
// file NEWMSGxy.TXT, the conference names BNAMESxy.BBS, the rights SYSTEMxy.BBS, and
// companion files that are only ever deleted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavrik {

struct OmenFileNames {
  std::string messages;         // NEWMSGxy.TXT
  std::string summary;          // NEWMSGxy.NDX, the summary file of its index
  std::string conferenceNames;  // BNAMESxy.BBS
  std::string rights;           // SYSTEMxy.BBS
  std::string info;             // INFOxy.BBS
  std::string bulletins;        // BULLETxy.BBS
  std::string newFiles;         // NFILExy.BBS
  std::string omenIndex;        // OMENxy.IDX
};

OmenFileNames omenFileNames(std::string_view omenId);

// The n-th message text of a return packet, MSGxyNN.TXT with n - 1 in two digits: the
// builder writes it and the analysis of an old packet finds it by this name, whatever the
// length of the identifier.
std::string omenReturnTextName(std::string_view omenId, int n);

// What the "Old OMEN files exist" question deletes, in order; the names and rights files
// only with deleteOmenNames.
std::vector<std::string> omenFilesOfOldSession(std::string_view omenId, bool deleteOmenNames);
// What "Delete files?" at the end of a session deletes, in order.
std::vector<std::string> omenFilesOfEndedSession(std::string_view omenId, bool deleteOmenNames);

// A first header line of the message file: it holds a byte 01h, a "#" and a ":".
bool isOmenHeaderLine(std::string_view line);

// One line of BNAMESxy.BBS: the conference number, ":", an optional blank and the name.
struct ConferenceNameLine {
  std::string numberText;  // the text before the ":"
  std::string name;        // after the ":" and one blank, without the line end
  // The number as the 16-bit C library reads it (digits up to the first other character).
  std::int16_t number() const;
};

// The ":" must stand among the first colonWithin characters (81 for most readers); nullopt
// for a line without it, the error every reader reports.
std::optional<ConferenceNameLine> parseConferenceNameLine(std::string_view line,
                                                          std::size_t colonWithin = 81);

// SYSTEMxy.BBS: a 41-byte head (a length byte and a 40-byte name area), then 20-byte
// conference records to the end of the file.
inline constexpr std::size_t omenSystemHeadSize = 41;
inline constexpr std::size_t omenRightsRecordSize = 20;

struct OmenRights {
  std::uint8_t conference = 0;  // the low 8 bits of the number in BNAMESxy.BBS
  bool mayWrite = false;        // bit 0 of the record's second byte
};

// The BBS name of a head: its first n characters (n from the length byte), at most
// maxLength of them and never past the bytes given.
std::string omenBbsName(std::string_view head, std::size_t maxLength);
// A rights record from its bytes; nullopt for fewer than two.
std::optional<OmenRights> parseOmenRightsRecord(std::string_view record);

// HEADERxy.BBS of a return packet: one record per reply, its fields at these offsets. The
// numbers are 16-bit little-endian; a name is a length byte followed by its characters.
namespace omen_header {
inline constexpr std::size_t recordSize = 150;
inline constexpr std::size_t flags = 0;
inline constexpr std::size_t conference = 1;
inline constexpr std::size_t answered = 3;  // 0 for a new message
inline constexpr std::size_t receiverLength = 5;
inline constexpr std::size_t receiverWidth = 35;
inline constexpr std::size_t subjectLength = 41;
inline constexpr std::size_t subjectWidth = 72;
inline constexpr unsigned char flagMessage = 0x01;
inline constexpr unsigned char flagPrivate = 0x10;
}  // namespace omen_header

enum class RightsLookup { Found, NotFound, NoFile };
struct OmenRightsResult {
  RightsLookup lookup = RightsLookup::NoFile;
  OmenRights rights;
};
// The first record of the rights file whose conference byte is conference.
OmenRightsResult findOmenRights(std::string_view systemFile, std::uint8_t conference);

}  // namespace kavrik

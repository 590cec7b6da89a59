// The conference file PADBASE.CNF: the BBS name on the first line, then a name line and a
// line of seven flags ("+" or "-") for each conference, in the order of the BBS's listing.
// Lines end with CR LF or LF; the last line may have no line end. Only the first 79
// characters of a line count.
//
// The functions take host paths: callers find the file without regard to case first.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "common/dos_text_reader.h"

namespace common {

inline constexpr std::size_t kCnfLineChars = 79;
inline constexpr std::size_t kBbsNameChars = 39;
inline constexpr std::string_view kMembershipTempName = "KAVRIK.TMP";

enum class ConferenceFlag {
  Member,
  Obligatory,
  ReadOnly,
  Mail,
  PrivateAllowed,
  AliasAllowed,
  NoReply,
};

struct ConferenceEntry {
  std::string name;   // as the file spells it, line end removed (converted, if asked)
  std::string flags;  // the first seven characters of the flag line

  // A flag is "+" or "-"; a flag the line lacks, or an entry that was never found, is
  // neither, so both tests fail.
  bool isSet(ConferenceFlag flag) const { return flagIs(flag, '+'); }
  bool isClear(ConferenceFlag flag) const { return flagIs(flag, '-'); }

 private:
  bool flagIs(ConferenceFlag flag, char c) const {
    const auto position = static_cast<std::size_t>(flag);
    return position < flags.size() && flags[position] == c;
  }
};

// Applied to each name line before it is compared, e.g. the incoming charset conversion.
using NameConversion = std::function<void(std::string&)>;

// A name line matches when it agrees with the whole wanted name, letters compared with
// national case folding; so a wanted name matches every name that begins with it.
bool conferenceNameMatches(std::string_view nameLine, std::string_view wantedName);

// The BBS name for the prompt line: the first line of the file, at most 39 characters.
// When the file cannot be opened or is empty, the pad's base name stands in.
std::string readBbsName(const std::string& cnfPath, std::string_view padBase);

// Walks the entries of a conference file in file order, for the conference lists and for
// callers that decide entry by entry.
class ConferenceFileReader {
 public:
  // Opens the file and passes over the BBS name line.
  explicit ConferenceFileReader(const std::string& cnfPath);
  bool isOpen() const { return lines_.isOpen(); }
  // The next entry; false at the end of the file. A name line without a flag line after
  // it is not an entry.
  bool next(ConferenceEntry& entry);

 private:
  DosTextReader lines_;
};

enum class FindResult { Found, NotFound, FileNotOpened };

// The first entry whose name matches the wanted name. The conversion, when given, is
// applied to each name line before the comparison, and the entry keeps the converted name.
FindResult findConference(const std::string& cnfPath, std::string_view wantedName,
                          ConferenceEntry& entry, const NameConversion& convert = {});

enum class MembershipResult {
  Updated,         // the file now carries the new membership
  TempNotCreated,  // KAVRIK.TMP could not be created; the file is unchanged
  FileNotOpened,   // the conference file could not be read; the file is unchanged
  WriteFailed,     // KAVRIK.TMP could not be written completely; the file is unchanged
  NotReplaced,     // KAVRIK.TMP is complete but could not take the file's place
};

// Joins (member flag "+") or resigns ("-") every entry whose name matches the wanted name;
// all other bytes stay as they are, line ends included. Writes KAVRIK.TMP beside the file
// and then puts it in the file's place with one rename, so the file is never missing.
MembershipResult setMembership(const std::string& cnfPath, std::string_view wantedName, bool joined,
                               const NameConversion& convert = {});

// The two halves of setMembership, for a caller that does something between them (the
// join and resign commands append to the reply index first). writeMembership leaves the
// new file in KAVRIK.TMP beside cnfPath (and removes it again when it fails);
// replaceConferenceFile puts it in the file's place.
MembershipResult writeMembership(const std::string& cnfPath, std::string_view wantedName,
                                 bool joined, const NameConversion& convert = {});
bool replaceConferenceFile(const std::string& cnfPath);

// KAVRIK.TMP in the directory of cnfPath.
std::string membershipTempPath(const std::string& cnfPath);

}  // namespace common

// The reply index PADBASE.IDR and the reply files it lists: everything written in a session
// that must go back to the BBS. The index is a DOS text file of six-line records, one per
// new message, reply, join and resign, in the order they were made; the reply files lie in
// the upload directory as PADBASE.1, PADBASE.2, ...
//
// The functions take DOS paths (found without regard to case); none prints anything, so
// that replies mode and the return-packet builders can word their own failures.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_file.h"

namespace kavrik {

enum class ReplyRecordKind { Enter, Reply, Join, Resign };

struct ReplyRecord {
  ReplyRecordKind kind = ReplyRecordKind::Enter;
  std::string conference;
  std::string filePath;       // the reply file; "DO" for a join or resign
  std::string messageNumber;  // the answered message's number; a reply's only
  std::string receiver;
  std::string subject;
  char privateFlag = 'n';  // "y"/"n" as written by entry, "Y"/"N" by the modify command

  bool isPrivate() const { return privateFlag == 'y' || privateFlag == 'Y'; }

  // The six lines as they were read, each with its line end; a rewrite copies an unchanged
  // record from them. Empty for a record that was never read.
  std::array<std::string, 6> lines;
};

// A join or resign record with its four filler lines.
ReplyRecord membershipRecord(ReplyRecordKind kind, std::string_view conference);

inline constexpr int kOmenReplyLimit = 99;
inline constexpr int kReplyLimit = 999;
inline constexpr std::string_view kEditorFileName = "KAVRIK.MSG";

// "PADBASE.IDR", in the current directory.
std::string replyIndexName(std::string_view padBase);

// Reply file n: the upload directory joined with "PADBASE.n".
std::string replyFilePath(std::string_view uploadDir, std::string_view padBase, int n);

// The lowest number from 1 whose reply file does not exist; nullopt when every number up
// to limit (99 for OMEN, 999 otherwise) is taken.
std::optional<int> allocateReplyNumber(std::string_view uploadDir, std::string_view padBase,
                                       int limit);

// Appends the record's six lines with CR LF, creating the index when absent. False when
// the index cannot be opened or written.
bool appendReplyRecord(std::string_view indexPath, const ReplyRecord& record);

enum class ReadRecordResult { Record, End, Disorder };

// Walks an index record by record.
class ReplyIndexReader {
 public:
  explicit ReplyIndexReader(std::string_view indexPath);
  bool isOpen() const { return file_ != nullptr; }
  // A first line that is not a record marker is disorder, and so is a record cut short by
  // the end of the file; the end of the file on the first line ends the walk. Lines are read
  // whole, however long.
  ReadRecordResult next(ReplyRecord& record);

 private:
  platform::FilePtr file_;
  std::optional<platform::LineReader> lines_;
};

// The first record whose file line ends with "PADBASE.n" (without regard to case), so that
// reply 1 is never taken for reply 13. nullopt when none does, the index is missing or in
// disorder before a match.
std::optional<ReplyRecord> findReplyRecord(std::string_view indexPath, std::string_view padBase,
                                           int n);

// Whether the record's file line ends with "PADBASE.n", the test findReplyRecord uses.
bool isRecordOfReply(const ReplyRecord& record, std::string_view padBase, int n);

enum class FindRecordResult { Found, NotFound, IndexNotOpened, Disorder };

// The same search, telling a missing index and one in disorder apart from a record that
// is not there.
FindRecordResult findReplyRecord(std::string_view indexPath, std::string_view padBase, int n,
                                 ReplyRecord& record);

// What a rewrite does with one record. Changed writes the record from its fields.
enum class RecordAction { Keep, Changed, Drop, Refuse };
using ReplyTransform = std::function<RecordAction(ReplyRecord& record)>;

enum class RewriteResult {
  Rewritten,
  IndexNotOpened,  // "\nCould not open %s for reading.\n"
  TempNotCreated,  // "\nCould not open KAVRIK.TMP for writing.\n"
  Disorder,        // "\nIndex file in disorder.\n"
  Refused,         // the transform refused; nothing changed
  WriteFailed,     // KAVRIK.TMP could not be written completely; nothing changed
  NotReplaced,     // KAVRIK.TMP is complete but could not take the index's place
};

// Passes every record through the transform into KAVRIK.TMP beside the index, then puts
// KAVRIK.TMP in the index's place with one rename, so that the old or the new index is on
// disk at every moment. On any failure the index stays as it was and KAVRIK.TMP is removed.
[[nodiscard]] RewriteResult rewriteReplyIndex(std::string_view indexPath,
                                              const ReplyTransform& transform);

// The text a rewrite failure is reported with; empty for Rewritten and Refused.
std::string rewriteFailureText(RewriteResult result, std::string_view indexName);

}  // namespace kavrik

/*
 * Reads, writes and rewrites the reply index (padBase.IDR), where each reply or membership request
 * is a record of six lines: a "** " marker, the conference, the reply file path, the receiver
 * (preceded by the message number for a reply), the subject and a private flag. Records are
 * appended one at a time, read back in order by ReplyIndexReader, and rewritten whole through a
 * temporary file by rewriteReplyIndex, whose transform decides for each record. Reply files are
 * named padBase.n, and a record belongs to reply n when its file path ends with that name.
 */
#include "reader/replies/reply_index.h"

#include <cstdio>
#include <string>

#include "common/conference_file.h"
#include "common/folding.h"
#include "platform/dos_path.h"

namespace kavrik {
namespace {

// Index lines are read whole, in pieces of this size. The writers of DOS kept them within
// 78 characters, but a pad name is not held to eight characters here and a conference name
// from a names file can be long: a line read in 78-character pieces would shift every
// record after it.
constexpr std::size_t kIndexLinePiece = 256;
// The answered message's number ends at the first blank among the first 11 characters.
constexpr std::size_t kNumberBlankWithin = 11;

// Pairs each record kind with the marker of its first line.
struct Marker {
  std::string_view text;
  ReplyRecordKind kind;
};
// No marker is a prefix of another, so the prefix lookup in kindOfMarker cannot confuse two kinds.
constexpr std::array<Marker, 4> kMarkers = {{
    {"** ENTER", ReplyRecordKind::Enter},
    {"** REPLY", ReplyRecordKind::Reply},
    {"** JOIN", ReplyRecordKind::Join},
    {"** RESIGN", ReplyRecordKind::Resign},
}};

std::string_view markerOf(ReplyRecordKind kind);
std::optional<ReplyRecordKind> kindOfMarker(std::string_view line);
std::string withoutLineEnd(std::string_view line);
bool readIndexLine(platform::LineReader& lines, std::string& line);
void takeFieldsFromLines(ReplyRecord& record);
// The six lines of the record from its fields, each followed by "\n".
std::string recordText(const ReplyRecord& record);
bool endsWithIgnoringCase(std::string_view text, std::string_view end);

}  // namespace

// A join or resign record carries fixed filler in its file, receiver and subject lines, and
// recordText writes "**" in place of its private flag.
ReplyRecord membershipRecord(ReplyRecordKind kind, std::string_view conference) {
  ReplyRecord record;
  record.kind = kind;
  record.conference = conference;
  record.filePath = "DO";
  record.receiver = "NOT";
  record.subject = "DELETE";
  return record;
}

std::string replyIndexName(std::string_view padBase) {
  return std::string(padBase) + ".IDR";
}

// For pad base "PAD" and n 3 the file name is "PAD.3", joined to the upload directory.
std::string replyFilePath(std::string_view uploadDir, std::string_view padBase, int n) {
  return platform::joinPath(uploadDir, std::string(padBase) + "." + std::to_string(n));
}

// Returns the lowest number from 1 to limit whose reply file does not exist, so gaps left by
// removed replies are used first. Returns nullopt when every name exists or limit is below 1.
std::optional<int> allocateReplyNumber(std::string_view uploadDir, std::string_view padBase,
                                       int limit) {
  for (int n = 1; n <= limit; ++n) {
    if (!platform::fileExists(replyFilePath(uploadDir, padBase, n))) return n;
  }
  return std::nullopt;
}

// Append mode keeps earlier records. Success needs both the writer's state and a successful flush,
// so a write error is reported before the file is closed.
bool appendReplyRecord(std::string_view indexPath, const ReplyRecord& record) {
  const platform::FilePtr file = platform::openFile(indexPath, "ab");
  if (!file) return false;
  platform::TextWriter writer(file.get());
  writer.write(recordText(record));
  return writer.ok() && std::fflush(file.get()) == 0;
}

// An index that cannot be opened leaves lines_ empty, and next then returns End at once.
ReplyIndexReader::ReplyIndexReader(std::string_view indexPath)
    : file_(platform::openFile(indexPath, "rb")) {
  if (file_) lines_.emplace(file_.get(), platform::LineReader::Mode::Text);
}

// Reads one record per call and returns End at a clean end of the index. It returns Disorder when
// the first line has no marker or the index ends inside a record. The raw lines keep their line
// ends, so a kept record can be copied unchanged.
ReadRecordResult ReplyIndexReader::next(ReplyRecord& record) {
  if (!lines_) return ReadRecordResult::End;
  record = ReplyRecord{};
  if (!readIndexLine(*lines_, record.lines[0])) return ReadRecordResult::End;
  const std::optional<ReplyRecordKind> kind = kindOfMarker(record.lines[0]);
  if (!kind) return ReadRecordResult::Disorder;
  record.kind = *kind;
  for (std::size_t i = 1; i < record.lines.size(); ++i) {
    // A record cut short by the end of the index has lost what its last lines said.
    if (!readIndexLine(*lines_, record.lines[i])) return ReadRecordResult::Disorder;
  }
  takeFieldsFromLines(record);
  return ReadRecordResult::Record;
}

bool isRecordOfReply(const ReplyRecord& record, std::string_view padBase, int n) {
  // The filler "DO" of a join or resign can never end with a reply file's name.
  return endsWithIgnoringCase(record.filePath, std::string(padBase) + "." + std::to_string(n));
}

// Scans from the start and stops at the first match. A disordered index ends the search even if
// the record lies after the damage.
FindRecordResult findReplyRecord(std::string_view indexPath, std::string_view padBase, int n,
                                 ReplyRecord& record) {
  ReplyIndexReader reader(indexPath);
  if (!reader.isOpen()) return FindRecordResult::IndexNotOpened;
  for (;;) {
    switch (reader.next(record)) {
      case ReadRecordResult::Record:
        if (isRecordOfReply(record, padBase, n)) return FindRecordResult::Found;
        break;
      case ReadRecordResult::End:
        return FindRecordResult::NotFound;
      case ReadRecordResult::Disorder:
        return FindRecordResult::Disorder;
    }
  }
}

// Every outcome other than Found, including an unopened or disordered index, becomes nullopt.
std::optional<ReplyRecord> findReplyRecord(std::string_view indexPath, std::string_view padBase,
                                           int n) {
  ReplyRecord record;
  if (findReplyRecord(indexPath, padBase, n, record) != FindRecordResult::Found) {
    return std::nullopt;
  }
  return record;
}

RewriteResult rewriteReplyIndex(std::string_view indexPath, const ReplyTransform& transform) {
  ReplyIndexReader reader(indexPath);
  if (!reader.isOpen()) return RewriteResult::IndexNotOpened;
  // The conference file is rewritten through the same KAVRIK.TMP.
  const std::string tempPath = common::membershipTempPath(std::string(indexPath));
  // Opened with "wb", so a temporary file left from before is truncated.
  platform::FilePtr temp = platform::openFile(tempPath, "wb");
  if (!temp) return RewriteResult::TempNotCreated;

  platform::TextWriter writer(temp.get());
  RewriteResult result = RewriteResult::Rewritten;
  ReplyRecord record;
  // Records are handled in order. Disorder or Refuse stops the loop, and the old index is then
  // left as it was.
  for (ReadRecordResult read; (read = reader.next(record)) != ReadRecordResult::End;) {
    if (read == ReadRecordResult::Disorder) {
      result = RewriteResult::Disorder;
      break;
    }
    const RecordAction action = transform(record);
    if (action == RecordAction::Refuse) {
      result = RewriteResult::Refused;
      break;
    }
    if (action == RecordAction::Keep) {
      // A kept record is copied from its raw lines, line ends included. Any other action than Keep
      // or Changed writes nothing, which leaves the record out.
      for (const std::string& line : record.lines) writer.write(line);
    } else if (action == RecordAction::Changed) {
      writer.write(recordText(record));
    }
  }
  // release hands the handle to fclose so that FilePtr does not close it again. A close error
  // becomes WriteFailed only when nothing else failed first.
  const bool written = writer.ok() && std::fclose(temp.release()) == 0;
  if (result == RewriteResult::Rewritten && !written) result = RewriteResult::WriteFailed;
  // A plain rename replaces the old index in one step: there is no moment without one.
  if (result == RewriteResult::Rewritten && platform::renameFile(tempPath, indexPath) != 0) {
    result = RewriteResult::NotReplaced;
  }
  // After any failure the temporary file is removed and the index stays as it was.
  if (result != RewriteResult::Rewritten) platform::removeFile(tempPath);
  return result;
}

// Rewritten and Refused give an empty text, so nothing is printed for them here.
std::string rewriteFailureText(RewriteResult result, std::string_view indexName) {
  switch (result) {
    case RewriteResult::IndexNotOpened:
      return "\nCould not open " + std::string(indexName) + " for reading.\n";
    case RewriteResult::TempNotCreated:
    case RewriteResult::WriteFailed:
    case RewriteResult::NotReplaced:
      return "\nCould not open KAVRIK.TMP for writing.\n";
    case RewriteResult::Disorder:
      return "\nIndex file in disorder.\n";
    case RewriteResult::Rewritten:
    case RewriteResult::Refused:
      break;
  }
  return {};
}

namespace {

// A kind without a marker falls back to the ENTER marker.
std::string_view markerOf(ReplyRecordKind kind) {
  for (const Marker& marker : kMarkers) {
    if (marker.kind == kind) return marker.text;
  }
  return kMarkers[0].text;
}

// Compares only the marker's length with case folding, so "** reply" and "** REPLY 12" both match.
std::optional<ReplyRecordKind> kindOfMarker(std::string_view line) {
  for (const Marker& marker : kMarkers) {
    if (line.size() >= marker.text.size() &&
        common::foldedCompare(line, marker.text, marker.text.size()) == 0) {
      return marker.kind;
    }
  }
  return std::nullopt;
}

std::string withoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return std::string(line);
}

// Appends 256-character pieces until one ends in a line feed or the file ends, so a long line
// still counts as one index line. A last line without a line feed is accepted.
bool readIndexLine(platform::LineReader& lines, std::string& line) {
  if (!lines.readLine(line, kIndexLinePiece)) return false;
  std::string piece;
  while (line.back() != '\n' && lines.readLine(piece, kIndexLinePiece)) line += piece;
  return true;
}

// An empty flag line reads as 'n'. Only a reply has a number in front of its receiver: for "1234
// John Smith" the number is "1234" and the receiver "John Smith". When no blank lies within the
// first 11 characters, the whole line stays the receiver and no number is taken.
void takeFieldsFromLines(ReplyRecord& record) {
  record.conference = withoutLineEnd(record.lines[1]);
  record.filePath = withoutLineEnd(record.lines[2]);
  record.receiver = withoutLineEnd(record.lines[3]);
  record.subject = withoutLineEnd(record.lines[4]);
  const std::string flag = withoutLineEnd(record.lines[5]);
  record.privateFlag = flag.empty() ? 'n' : flag.front();
  if (record.kind != ReplyRecordKind::Reply) return;
  const std::size_t blank =
      std::string_view(record.receiver).substr(0, kNumberBlankWithin).find(' ');
  if (blank == std::string::npos) return;
  record.messageNumber = record.receiver.substr(0, blank);
  record.receiver.erase(0, blank + 1);
}

// The inverse of takeFieldsFromLines: the number and a blank go before the receiver only for a
// reply, and a join or resign ends with "**".
std::string recordText(const ReplyRecord& record) {
  std::string text(markerOf(record.kind));
  text += "\n" + record.conference + "\n" + record.filePath + "\n";
  if (record.kind == ReplyRecordKind::Reply) text += record.messageNumber + " ";
  text += record.receiver + "\n" + record.subject + "\n";
  const bool membership =
      record.kind == ReplyRecordKind::Join || record.kind == ReplyRecordKind::Resign;
  text += membership ? std::string("**") : std::string(1, record.privateFlag);
  text += "\n";
  return text;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         common::foldedCompare(text.substr(text.size() - end.size()), end) == 0;
}

}  // namespace
}  // namespace kavrik

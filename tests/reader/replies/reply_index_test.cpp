/*
 * Tests the reply index, the .IDR file of six-line records with CR LF ends, each starting with a
 * "**" marker line. appendReplyRecord adds records, ReplyIndexReader::next returns them one at a
 * time until End or Disorder, and findReplyRecord and isRecordOfReply match records by the reply
 * file named on their third line. allocateReplyNumber picks the lowest free reply file number
 * under a limit. rewriteReplyIndex passes each record to a callback that keeps, changes, drops or
 * refuses it, and writes through KAVRIK.TMP beside the index. Relative names such as PAD.IDR
 * resolve inside the TempDir, as dir.read shows.
 */
#include "reader/replies/reply_index.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kavrik::test {
namespace {

ReplyRecord newMessage(std::string_view path, std::string_view subject) {
  ReplyRecord record;
  record.kind = ReplyRecordKind::Enter;
  record.conference = "General";
  record.filePath = path;
  record.receiver = "All";
  record.subject = subject;
  return record;
}

// A reply differs from a new message in its kind, its message number and its private flag. The
// number is written in front of the receiver on one line, "101 Ann Author".
ReplyRecord reply(std::string_view path, std::string_view number) {
  ReplyRecord record = newMessage(path, "Re: Welcome");
  record.kind = ReplyRecordKind::Reply;
  record.messageNumber = number;
  record.receiver = "Ann Author";
  record.privateFlag = 'y';
  return record;
}

// Collects records until the first result other than Record. That result is handed back through
// last, so callers can tell a clean End from Disorder.
std::vector<ReplyRecord> walk(std::string_view indexPath, ReadRecordResult& last) {
  std::vector<ReplyRecord> records;
  ReplyIndexReader reader(indexPath);
  ReplyRecord record;
  while ((last = reader.next(record)) == ReadRecordResult::Record) records.push_back(record);
  return records;
}

TEST(ReplyIndex, AppendsSixLineRecordsWithDosLineEnds) {
  TempDir dir;
  // A membership record carries the filler lines "DO", "NOT", "DELETE" and "**" where a message
  // record has its file, receiver, subject and privacy.
  ASSERT_TRUE(appendReplyRecord("PAD.IDR", membershipRecord(ReplyRecordKind::Join, "Tech")));
  ASSERT_TRUE(appendReplyRecord("PAD.IDR", reply("/up/PAD.1", "101")));
  // Written as "pad.idr" but read back as PAD.IDR, so the name matches the existing file without
  // regard to case.
  ASSERT_TRUE(appendReplyRecord("pad.idr", newMessage("/up/PAD.2", "Hi")));
  EXPECT_EQ(dir.read("PAD.IDR"),
            "** JOIN\r\nTech\r\nDO\r\nNOT\r\nDELETE\r\n**\r\n"
            "** REPLY\r\nGeneral\r\n/up/PAD.1\r\n101 Ann Author\r\nRe: Welcome\r\ny\r\n"
            "** ENTER\r\nGeneral\r\n/up/PAD.2\r\nAll\r\nHi\r\nn\r\n");

  ReadRecordResult last{};
  const std::vector<ReplyRecord> records = walk("PAD.IDR", last);
  EXPECT_EQ(last, ReadRecordResult::End);
  ASSERT_EQ(records.size(), 3U);
  EXPECT_EQ(records[0].kind, ReplyRecordKind::Join);
  EXPECT_EQ(records[1].kind, ReplyRecordKind::Reply);
  EXPECT_EQ(records[1].messageNumber, "101");
  EXPECT_EQ(records[1].receiver, "Ann Author");
  EXPECT_TRUE(records[1].isPrivate());
  EXPECT_EQ(records[2].kind, ReplyRecordKind::Enter);
  EXPECT_EQ(records[2].filePath, "/up/PAD.2");
  EXPECT_EQ(records[2].receiver, "All");
  EXPECT_FALSE(records[2].isPrivate());
}

TEST(ReplyIndex, ReadsMarkersInAnyCaseAndStopsAtDisorder) {
  TempDir dir;
  dir.write("PAD.IDR",
            "** reply\r\nGeneral\r\n/up/PAD.1\r\n12345678 Bob\r\nRe: x\r\nY\r\n"
            "garbage\r\n");
  // A lowercase marker and a capital Y are both accepted. The "garbage" line after the record is
  // not a marker, so reading ends with Disorder after one record.
  ReadRecordResult last{};
  const std::vector<ReplyRecord> records = walk("PAD.IDR", last);
  EXPECT_EQ(last, ReadRecordResult::Disorder);
  ASSERT_EQ(records.size(), 1U);
  EXPECT_EQ(records[0].messageNumber, "12345678");
  EXPECT_TRUE(records[0].isPrivate()) << "the modify command writes a capital Y";

  ReadRecordResult missing{};
  // A missing index reads as an empty one: End with no records, not Disorder.
  EXPECT_TRUE(walk("NONE.IDR", missing).empty());
  EXPECT_EQ(missing, ReadRecordResult::End);

  // A record cut short by the end of the file lost its subject and privacy.
  dir.write("CUT.IDR",
            "** ENTER\r\nGeneral\r\n/up/PAD.1\r\nAll\r\nHi\r\nn\r\n"
            "** ENTER\r\nGeneral\r\n/up/PAD.2\r\nAll\r\n");
  ReadRecordResult cut{};
  EXPECT_EQ(walk("CUT.IDR", cut).size(), 1U);
  EXPECT_EQ(cut, ReadRecordResult::Disorder);
}

// Names longer than DOS allowed make lines longer than 78 characters; each is read whole.
TEST(ReplyIndex, ReadsLongLinesWhole) {
  TempDir dir;
  const std::string conference(300, 'C');
  const std::string path = "/home/someone/kavrik/upload/" + std::string(60, 'P') + ".1";
  const std::string subject(100, 'S');
  ReplyRecord record = newMessage(path, subject);
  record.conference = conference;
  ASSERT_TRUE(appendReplyRecord("PAD.IDR", record));
  ASSERT_TRUE(appendReplyRecord("PAD.IDR", newMessage("/up/PAD.2", "Short")));
  ReadRecordResult last{};
  const std::vector<ReplyRecord> records = walk("PAD.IDR", last);
  EXPECT_EQ(last, ReadRecordResult::End);
  ASSERT_EQ(records.size(), 2U);
  EXPECT_EQ(records[0].conference, conference);
  EXPECT_EQ(records[0].filePath, path);
  EXPECT_EQ(records[0].subject, subject);
  EXPECT_EQ(records[1].subject, "Short");
  // The file path ends in the 60-character base followed by ".1", so it matches reply number 1 of
  // that base.
  EXPECT_TRUE(isRecordOfReply(records[0], std::string(60, 'P'), 1));
}

TEST(ReplyIndex, FindsAReplyByTheEndOfItsFileLine) {
  TempDir dir;
  appendReplyRecord("PAD.IDR", membershipRecord(ReplyRecordKind::Resign, "PAD.1"));
  appendReplyRecord("PAD.IDR", newMessage("/up/PAD.13", "thirteen"));
  appendReplyRecord("PAD.IDR", newMessage("/up/pad.1", "one"));
  appendReplyRecord("PAD.IDR", newMessage("/up/PAD.1", "one again"));

  // The Resign record's second line is "PAD.1" but its third line is not a reply file, so it does
  // not match. "/up/PAD.13" does not match number 1. The first match wins, and case does not
  // matter, which is why the subject is "one" and not "one again".
  const std::optional<ReplyRecord> one = findReplyRecord("PAD.IDR", "PAD", 1);
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->subject, "one");
  ASSERT_TRUE(findReplyRecord("PAD.IDR", "PAD", 13).has_value());
  EXPECT_EQ(findReplyRecord("PAD.IDR", "PAD", 13)->subject, "thirteen");
  EXPECT_FALSE(findReplyRecord("PAD.IDR", "PAD", 3).has_value());
  EXPECT_FALSE(findReplyRecord("NONE.IDR", "PAD", 1).has_value());
}

TEST(ReplyIndex, AllocatesTheLowestFreeNumberUpToTheLimit) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "up");
  const std::string up = dir.file("up");
  EXPECT_EQ(replyFilePath(up, "PAD", 7), up + "/PAD.7");
  EXPECT_EQ(allocateReplyNumber(up, "PAD", kReplyLimit), 1);
  for (const int n : {1, 2, 4}) dir.write("up/PAD." + std::to_string(n), "x");
  // Files 1, 2 and 4 exist, so the lowest free number is 3.
  EXPECT_EQ(allocateReplyNumber(up, "PAD", kReplyLimit), 3);

  // Lowercase "pad." files count as taken, so 1 to 98 are used and 99 is the last number under the
  // Omen limit. Once 99 is taken, the Omen limit leaves nothing, while kReplyLimit still allows
  // 100.
  for (int n = 3; n <= 98; ++n) dir.write("up/pad." + std::to_string(n), "x");
  EXPECT_EQ(allocateReplyNumber(up, "PAD", kOmenReplyLimit), 99);
  dir.write("up/PAD.99", "x");
  EXPECT_EQ(allocateReplyNumber(up, "PAD", kOmenReplyLimit), std::nullopt);
  EXPECT_EQ(allocateReplyNumber(up, "PAD", kReplyLimit), 100);
}

TEST(ReplyIndex, RewriteKeepsChangesAndDropsRecordsInOrder) {
  TempDir dir;
  // This record has LF ends and the marker "Enter" in mixed case. The rewrite keeps the marker as
  // it was but writes CR LF ends.
  const std::string keptBytes = "** Enter\nGeneral\n/up/PAD.1\nAll\nHi\nn\n";
  dir.write("PAD.IDR", keptBytes);
  appendReplyRecord("PAD.IDR", reply("/up/PAD.2", "7"));
  appendReplyRecord("PAD.IDR", newMessage("/up/PAD.3", "gone"));

  const RewriteResult result = rewriteReplyIndex("PAD.IDR", [](ReplyRecord& record) {
    if (record.subject == "gone") return RecordAction::Drop;
    if (record.kind != ReplyRecordKind::Reply) return RecordAction::Keep;
    record.privateFlag = 'N';
    record.conference = "Tech";
    return RecordAction::Changed;
  });
  // The dropped record is gone, the changed one is written with its new conference and flag, and
  // KAVRIK.TMP is removed once it has replaced the index.
  EXPECT_EQ(result, RewriteResult::Rewritten);
  EXPECT_EQ(dir.read("PAD.IDR"),
            "** Enter\r\nGeneral\r\n/up/PAD.1\r\nAll\r\nHi\r\nn\r\n"
            "** REPLY\r\nTech\r\n/up/PAD.2\r\n7 Ann Author\r\nRe: Welcome\r\nN\r\n");
  EXPECT_FALSE(dir.exists("KAVRIK.TMP"));
}

TEST(ReplyIndex, AFailedRewriteLeavesTheIndexAsItWas) {
  TempDir dir;
  const std::string index = "** ENTER\r\nGeneral\r\n/up/PAD.1\r\nAll\r\nHi\r\nn\r\n** NONSENSE\r\n";
  dir.write("PAD.IDR", index);
  const auto keepAll = [](ReplyRecord&) { return RecordAction::Keep; };
  // The "** NONSENSE" marker gives Disorder, and a Refuse from the callback gives Refused. In both
  // cases the index bytes must stay as they were and no temporary file may remain.
  EXPECT_EQ(rewriteReplyIndex("PAD.IDR", keepAll), RewriteResult::Disorder);
  EXPECT_EQ(rewriteReplyIndex("PAD.IDR", [](ReplyRecord&) { return RecordAction::Refuse; }),
            RewriteResult::Refused);
  EXPECT_EQ(dir.read("PAD.IDR"), index);
  EXPECT_FALSE(dir.exists("KAVRIK.TMP"));

  EXPECT_EQ(rewriteReplyIndex("NONE.IDR", keepAll), RewriteResult::IndexNotOpened);
  EXPECT_EQ(rewriteFailureText(RewriteResult::IndexNotOpened, "NONE.IDR"),
            "\nCould not open NONE.IDR for reading.\n");

  // KAVRIK.TMP cannot take the index's place (a directory stands in its way): the old
  // index must still be there.
  dir.write("GOOD.IDR", "** ENTER\r\nGeneral\r\n/up/GOOD.1\r\nAll\r\nHi\r\nn\r\n");
  std::filesystem::create_directory(dir.path() / "sub");
  std::filesystem::copy_file(dir.path() / "GOOD.IDR", dir.path() / "sub" / "GOOD.IDR");
  // The rewrite places KAVRIK.TMP beside the index, in "sub". A directory of that name there makes
  // the rewrite fail with TempNotCreated, and the index must keep its bytes, which the copy in the
  // parent directory lets the test compare.
  std::filesystem::create_directory(dir.path() / "sub" / "KAVRIK.TMP");
  EXPECT_EQ(rewriteReplyIndex(dir.file("sub/GOOD.IDR"), keepAll), RewriteResult::TempNotCreated);
  EXPECT_EQ(dir.read("sub/GOOD.IDR"), dir.read("GOOD.IDR"));
}

}  // namespace
}  // namespace kavrik::test

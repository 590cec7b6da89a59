// A reply index of any content through the record walk, the lookup by reply number and a
// rewrite that keeps every record.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "reader/replies/reply_index.h"

namespace {

// Makes one new directory under /tmp; mkdtemp fills in the six X characters of the pattern in
// place, and if it fails the run aborts.
std::string workDirectory() {
  char pattern[] = "/tmp/kavrik-fuzz-idr-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) std::abort();
  return made;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
}

struct Walk {
  std::vector<kavrik::ReplyRecord> records;
  // Holds the result that ended the walk, so a caller can tell a clean End from Disorder.
  kavrik::ReadRecordResult last = kavrik::ReadRecordResult::End;
};

Walk walk(const std::string& path) {
  Walk result;
  kavrik::ReplyIndexReader reader(path);
  kavrik::ReplyRecord record;
  // Reading stops at the first result other than Record; each field of every record read must have
  // no line feed and be at most 79 characters long.
  while ((result.last = reader.next(record)) == kavrik::ReadRecordResult::Record) {
    for (const std::string* field : {&record.conference, &record.filePath, &record.receiver,
                                     &record.subject, &record.messageNumber}) {
      if (field->find('\n') != std::string::npos || field->size() > 79) std::abort();
    }
    result.records.push_back(record);
  }
  return result;
}

bool sameFields(const kavrik::ReplyRecord& a, const kavrik::ReplyRecord& b) {
  return a.kind == b.kind && a.conference == b.conference && a.filePath == b.filePath &&
         a.messageNumber == b.messageNumber && a.receiver == b.receiver && a.subject == b.subject &&
         a.privateFlag == b.privateFlag;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so the directory is made once per process and reused for every input.
  static const std::string directory = workDirectory();
  const std::string path = directory + "/PAD.IDR";
  writeFile(path, data, size);

  // The lookup that follows has its result dropped: for any content, it only has to return.
  const Walk before = walk(path);
  (void)kavrik::findReplyRecord(path, "PAD", 1);

  const kavrik::RewriteResult result = kavrik::rewriteReplyIndex(
      path, [](kavrik::ReplyRecord&) { return kavrik::RecordAction::Keep; });
  // A rewrite that keeps every record must report Disorder exactly when the walk stopped on
  // Disorder, and Rewritten in every other case.
  if (before.last == kavrik::ReadRecordResult::Disorder) {
    if (result != kavrik::RewriteResult::Disorder) std::abort();
  } else {
    // Kept records read back exactly as they were.
    if (result != kavrik::RewriteResult::Rewritten) std::abort();
    const Walk after = walk(path);
    // Count and order must both hold: the i-th record after the rewrite is compared field by field
    // with the i-th record before it.
    if (after.records.size() != before.records.size()) std::abort();
    for (std::size_t i = 0; i < before.records.size(); ++i) {
      if (!sameFields(after.records[i], before.records[i])) std::abort();
    }
  }
  std::remove(path.c_str());
  return 0;
}

// What opening a pad's index leaves behind: the session's offset table, read flags and
// shared header, and the bytes of PADBASE.IDX and PADBASE.NDX. The index taken down during a
// QWK conversion must leave exactly what the scan of the finished pad leaves.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/pad/index_file.h"
#include "reader/pad/pad_index.h"

namespace kavrik::test {

struct IndexSnapshot {
  bool opened = false;
  int messageCount = 0;
  std::vector<std::uint32_t> offsets;
  ReadFlags readFlags;
  MessageHeader header;
  std::string idx;
  std::string ndx;

  bool operator==(const IndexSnapshot&) const = default;
};

inline std::string fileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opens the index of the session's pad as a new session does.
inline IndexSnapshot openIndexSnapshot(Kavrik& k) {
  IndexSnapshot snapshot;
  snapshot.opened = openPadIndex(k);
  snapshot.messageCount = k.session.messageCount;
  snapshot.offsets = k.session.messageOffsets;
  snapshot.readFlags = k.session.readFlags;
  snapshot.header = k.header;
  snapshot.idx = fileBytes(indexFileName(k.session));
  snapshot.ndx = fileBytes(summaryFileName(k.session));
  return snapshot;
}

// The index as the recording of the conversion gives it, then as the scan of the pad gives
// it; the caller compares the two. Right after convertQwk.
inline std::pair<IndexSnapshot, IndexSnapshot> recordedAndScannedIndex(Kavrik& k) {
  IndexSnapshot recorded = openIndexSnapshot(k);
  platform::removeFile(indexFileName(k.session));
  platform::removeFile(summaryFileName(k.session));
  k.header = MessageHeader{};
  k.session.messageOffsets.clear();
  return {std::move(recorded), openIndexSnapshot(k)};
}

}  // namespace kavrik::test

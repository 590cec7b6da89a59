// The index of a pad taken down while the pad is written, for a writer that knows where each
// message starts: the same offset table, read flags and PADBASE.NDX that the scan of the
// finished pad gives, without reading the pad back. Each message is checked against what
// the scan would make of its bytes; where the scan could read a pad differently (a line of
// a message that looks like a first header line, a header that does not end inside its
// message), the recorder gives up and the scan builds the index as for any other pad.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reader/pad/message_header.h"
#include "reader/pad/pad_header_lines.h"
#include "reader/pad/summary_writer.h"

namespace kavrik {

struct Kavrik;

class PadIndexRecorder {
 public:
  // For the pad padName of the session in k, with its grammar and, when indexOnDisk is set,
  // its PADBASE.NDX.
  PadIndexRecorder(Kavrik& k, std::string_view padName);

  // One message as it was written to the pad at offset: its bytes from the first header
  // line to the blank lines after its text, of which the writer knows that at least
  // lineFeeds (1 at least) are line feeds.
  void add(std::uint64_t offset, std::string_view bytes, std::size_t lineFeeds);
  // The same for a message whose header lines were written from fields (writePadHeaderLines)
  // as its first headerBytes bytes: where the scan surely reads the fields back, the lines
  // are not read again, only the text after them.
  void add(std::uint64_t offset, std::string_view bytes, std::size_t lineFeeds,
           const PadHeaderFields& fields, std::size_t headerBytes);
  // Something was written that the recorder cannot follow.
  void giveUp();
  // The pad is complete: PADBASE.NDX is put in place (an index build writes it anew
  // whenever the recording cannot serve).
  void finish();
  // Whether the recording can serve: a pad without a message is not recognised as a pad
  // at all, and the scan asks the user what to do.
  bool usable() const { return usable_ && !offsets_.empty(); }

  // Whether the recording can stand in for the scan of padName in the session as it stands
  // now (the configuration may have changed since the pad was written).
  bool fitsSession(const Kavrik& k, std::string_view padName) const;
  // Stands in for buildIndex: the message count, with the offset table, read flags and the
  // shared header as the scan leaves them.
  int take(Kavrik& k);

 private:
  bool fits(std::uint64_t offset, std::string_view bytes, std::size_t lineFeeds);
  bool startsHere(std::uint64_t offset) const;
  // The message whose header_ was read from bytes up to textStart, when no line after that
  // could be taken for another message's first.
  bool take(std::uint64_t offset, std::string_view bytes, std::size_t textStart);

  std::string padName_;
  HeaderGrammar grammar_;
  bool withSummary_;
  bool usable_ = true;
  std::uint64_t end_ = 0;  // where the next message must start
  std::vector<std::uint32_t> offsets_;
  SummaryWriter summary_;
  MessageHeader header_;
};

}  // namespace kavrik

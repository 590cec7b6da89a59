// The pad and summary file that read mode holds open while the user reads; the summary and
// thread readers work on them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_file.h"

namespace kavrik {

// The base name that the pad's own files take: no directory, no extension, upper case.
std::string padBaseNameOf(std::string_view padFileName);

// A pad opened for line-by-line reading at known offsets.
class PadReader {
 public:
  bool open(std::string_view name, platform::LineReader::Mode mode);
  void close();
  bool isOpen() const { return lines_.has_value(); }
  // Only while open.
  platform::LineReader& lines() { return *lines_; }

 private:
  platform::FilePtr file_;
  std::optional<platform::LineReader> lines_;
};

struct PadFiles {
  PadReader pad;
  platform::FilePtr summary;  // PADBASE.NDX, when indexOnDisk is set

  void close() {
    pad.close();
    summary.reset();
  }
};

}  // namespace kavrik

/*
 * Derives a pad's base name and opens a pad for line reading. PadReader keeps the file and the
 * line reader over it together; open closes any earlier pad first, and close drops the line reader
 * before the file it reads.
 */
#include "reader/pad/pad_files.h"

#include "common/text_conversions.h"
#include "platform/dos_path.h"
#include "platform/file_name.h"

namespace kavrik {

std::string padBaseNameOf(std::string_view padFileName) {
  return common::upperCase(platform::namePartOf(platform::baseName(padFileName)));
}

bool PadReader::open(std::string_view name, platform::LineReader::Mode mode) {
  close();
  file_ = platform::openFile(name, "rb");
  if (!file_) return false;
  lines_.emplace(file_.get(), mode);
  return true;
}

void PadReader::close() {
  lines_.reset();
  file_.reset();
}

}  // namespace kavrik

#include "reader/pad/pad_files.h"

namespace kavrik {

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

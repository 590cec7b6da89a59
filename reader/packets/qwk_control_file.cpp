#include "reader/packets/qwk_control_file.h"

#include <algorithm>

#include "reader/packets/qwk_message.h"

namespace kavrik {

namespace {

constexpr int kLinesBeforeList = 11;
constexpr int kBbsIdLine = 5;
// Lines are read into 80-byte buffers: 79 characters and the terminating NUL.
constexpr std::size_t kLineBuffer = 80;

}  // namespace

QwkControlFile::QwkControlFile(std::string_view fileName)
    : file_(platform::openFile(fileName, "rb")) {
  if (!file_) return;
  reader_.emplace(file_.get(), platform::LineReader::Mode::Text);
  std::string line;
  for (int i = 1; i <= kLinesBeforeList && nextLine(line); ++i) {
    if (i == kBbsIdLine) bbsIdLine_ = line;
  }
  listStart_ = reader_->tell();
}

void QwkControlFile::close() {
  reader_.reset();
  file_.reset();
}

std::optional<std::string> QwkControlFile::conferenceName(std::uint32_t number) {
  if (!reader_ || !reader_->seek(listStart_)) return std::nullopt;
  std::string numberLine;
  std::string name;
  while (nextLine(numberLine)) {
    const bool match = leadingNumber(numberLine) == static_cast<long long>(number);
    // A matching number on the last line still names its conference, without a name.
    if (!nextLine(name)) name.clear();
    if (match) {
      // The name is text: a NUL ends it, as it ends the name in the conference file.
      name.resize(std::min(name.find('\0'), name.size()));
      return name;
    }
  }
  return std::nullopt;
}

std::optional<std::string> QwkControlFile::conferenceNumberLine(std::string_view name) {
  if (!reader_ || !reader_->seek(listStart_)) return std::nullopt;
  std::string numberLine;
  std::string nameLine;
  while (nextLine(numberLine) && nextLine(nameLine)) {
    if (nameLine == name) return numberLine;
  }
  return std::nullopt;
}

bool QwkControlFile::nextLine(std::string& line) {
  if (!reader_->readLine(line, kLineBuffer)) return false;
  if (!line.empty() && line.back() == '\n') {
    line.pop_back();
    return true;
  }
  std::string rest;
  while (reader_->readLine(rest, kLineBuffer)) {
    if (!rest.empty() && rest.back() == '\n') break;
  }
  return true;
}

}  // namespace kavrik

#include "reader/packets/qwk_control_file.h"

#include <algorithm>
#include <cstdint>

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
  if (!reader_) return std::nullopt;
  if (!listed_) listConferences();
  const auto found = std::lower_bound(
      nameLines_.begin(), nameLines_.end(), number,
      [](const NameLine& entry, std::uint32_t wanted) { return entry.number < wanted; });
  if (found == nameLines_.end() || found->number != number) return std::nullopt;
  // A matching number on the last line still names its conference, without a name.
  std::string name;
  if (found->offset == noNameLine) return name;
  if (!reader_->seek(found->offset)) return std::nullopt;
  if (!nextLine(name)) name.clear();
  // The name is text: a NUL ends it, as it ends the name in the conference file.
  name.resize(std::min(name.find('\0'), name.size()));
  return name;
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

// The list as pairs of a number line and a name line, as a search from its start would
// take them.
void QwkControlFile::listConferences() {
  listed_ = true;
  if (!reader_->seek(listStart_)) return;
  std::string numberLine;
  std::string name;
  while (nextLine(numberLine)) {
    const long long value = leadingNumber(numberLine);
    const std::uint64_t nameOffset = reader_->tell();
    const bool named = nextLine(name);
    if (value >= 0 && value <= UINT32_MAX) {
      nameLines_.push_back({static_cast<std::uint32_t>(value), named ? nameOffset : noNameLine});
    }
    if (!named) break;
  }
  // The first line of each number wins, as it would in a search from the start.
  std::stable_sort(nameLines_.begin(), nameLines_.end(),
                   [](const NameLine& a, const NameLine& b) { return a.number < b.number; });
  nameLines_.erase(
      std::unique(nameLines_.begin(), nameLines_.end(),
                  [](const NameLine& a, const NameLine& b) { return a.number == b.number; }),
      nameLines_.end());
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

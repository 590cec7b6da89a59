#include "reader/packets/qwk_headers_file.h"

#include <algorithm>

#include "reader/pad/header_text.h"

namespace kavrik {

namespace {

// Lines are read in pieces of this size; a longer line (a value of a megabyte) comes in
// several, and only its first piece can start a section or a key.
constexpr std::size_t kPiece = 1024;
constexpr std::size_t kValueLimit = 256;
// An honest section is a few kilobytes; reading stops here, so that a damaged file whose
// section is named by many index records cannot make the import read it without end.
constexpr std::uint64_t kSectionLimit = 64 * 1024;
constexpr std::size_t kMaxHexDigits = 16;

bool endsLine(std::string_view piece) {
  return !piece.empty() && piece.back() == '\n';
}

std::string_view withoutLineEnd(std::string_view piece) {
  while (!piece.empty() && (piece.back() == '\n' || piece.back() == '\r')) piece.remove_suffix(1);
  return piece;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (isBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// "[80]": the offset a section line names, or nothing for any other line.
std::optional<std::uint64_t> sectionOffset(std::string_view line) {
  line = trimmed(withoutLineEnd(line));
  if (line.size() < 3 || line.front() != '[' || line.back() != ']') return std::nullopt;
  const std::string_view digits = line.substr(1, line.size() - 2);
  if (digits.size() > kMaxHexDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + static_cast<std::uint64_t>(digit);
  }
  return value;
}

void appendCapped(std::string& value, std::string_view more) {
  value.append(more.substr(0, kValueLimit - std::min(kValueLimit, value.size())));
}

// The field a key line fills, with the value that starts on the line: "Key: value" or
// "Key = value".
std::string* keyField(std::string_view line, QwkHeadersSection& section, bool& utf8Line,
                      std::string_view& value) {
  // Not find_first_of, which searches the two separators once for every character.
  const auto colonOrEquals =
      std::ranges::find_if(line, [](char c) { return c == ':' || c == '='; });
  if (colonOrEquals == line.end()) return nullptr;
  const auto separator = static_cast<std::size_t>(colonOrEquals - line.begin());
  const std::string_view key = trimmed(line.substr(0, separator));
  value = trimmed(line.substr(separator + 1));
  const auto is = [&](std::string_view name) {
    return key.size() == name.size() && padtext::startsWithIgnoringCase(key, name);
  };
  utf8Line = is("Utf8");
  if (is("Subject")) return &section.subject;
  if (is("To")) return &section.to;
  if (is("Sender")) return &section.sender;
  return nullptr;
}

}  // namespace

QwkHeadersFile::QwkHeadersFile(std::string_view name)
    : file_(platform::openFile(name, "rb")),
      lines_(file_.get(), platform::LineReader::Mode::Binary) {}

bool QwkHeadersFile::section(std::uint64_t headerOffset, QwkHeadersSection& section) {
  if (!file_) return false;
  // Once sections came out of order, the one asked for may lie anywhere behind: the file
  // is listed to its end and the list sorted, after which every section is one seek away.
  if (!inOrder_ && !complete_) readUpTo(std::nullopt);
  if (const std::optional<std::uint64_t> at = passed(headerOffset)) {
    // The section that ended the last one read needs no seek: its name line was just read.
    if (*at != heldName_ && (!lines_.seek(*at) || !readPiece(true))) return false;
    readSection(section);
    return true;
  }
  if (complete_ || !readUpTo(headerOffset)) return false;
  readSection(section);
  return true;
}

std::optional<std::uint64_t> QwkHeadersFile::passed(std::uint64_t headerOffset) const {
  // In the order of the file, of sections named twice the first comes first; the sort
  // that follows a complete listing keeps it so.
  const auto found = std::lower_bound(
      sections_.begin(), sections_.end(), headerOffset,
      [](const auto& entry, std::uint64_t offset) { return entry.first < offset; });
  if (found == sections_.end() || found->first != headerOffset) return std::nullopt;
  return found->second;
}

bool QwkHeadersFile::readUpTo(std::optional<std::uint64_t> headerOffset) {
  // A file that cannot be read on ends there.
  const bool atFrontier = lines_.tell() == frontier_ || lines_.seek(frontier_);
  for (bool lineStart = frontierLineStart_; atFrontier; lineStart = endsLine(piece_)) {
    const std::size_t listed = sections_.size();
    if (!readPiece(lineStart)) break;
    if (headerOffset && sections_.size() > listed && sections_.back().first == *headerOffset) {
      return true;
    }
  }
  complete_ = true;
  const auto byOffset = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (!inOrder_) std::stable_sort(sections_.begin(), sections_.end(), byOffset);
  return false;
}

bool QwkHeadersFile::readPiece(bool lineStart) {
  heldName_ = kNoPosition;
  const std::uint64_t at = lines_.tell();
  if (!lines_.readLine(piece_, kPiece)) return false;
  if (at < frontier_) return true;
  if (lineStart) {
    if (const std::optional<std::uint64_t> offset = sectionOffset(piece_)) {
      if (!sections_.empty() && *offset < sections_.back().first) inOrder_ = false;
      sections_.emplace_back(*offset, at);
    }
  }
  frontier_ = lines_.tell();
  frontierLineStart_ = endsLine(piece_);
  return true;
}

void QwkHeadersFile::readSection(QwkHeadersSection& section) {
  section.subject.clear();
  section.to.clear();
  section.sender.clear();
  section.utf8 = false;
  bool lineStart = endsLine(piece_);
  // The rest of the name line, however long.
  while (!lineStart && readPiece(false)) lineStart = endsLine(piece_);
  std::string* value = nullptr;  // the field the current line goes on
  for (std::uint64_t read = 0; read < kSectionLimit; read += piece_.size()) {
    const std::uint64_t at = lines_.tell();
    if (!readPiece(lineStart)) break;
    const std::string_view line = withoutLineEnd(piece_);
    if (!lineStart) {
      if (value) appendCapped(*value, line);
    } else if (!line.empty() && line.front() == '[') {
      heldName_ = at;
      break;
    } else if (!line.empty() && isBlank(line.front())) {
      // A continuation line goes on the value above it.
      if (value && !trimmed(line).empty()) {
        appendCapped(*value, " ");
        appendCapped(*value, trimmed(line));
      }
    } else {
      bool utf8Line = false;
      std::string_view start;
      value = keyField(line, section, utf8Line, start);
      if (utf8Line)
        section.utf8 = padtext::startsWithIgnoringCase(start, "true") && start.size() == 4;
      if (value) {
        value->clear();
        appendCapped(*value, start);
      }
    }
    lineStart = endsLine(piece_);
  }
  // In place: a copy would cost an allocation per field and message.
  for (std::string* field : {&section.subject, &section.to, &section.sender}) {
    const std::string_view kept = trimmed(*field);
    field->resize(static_cast<std::size_t>(kept.data() - field->data()) + kept.size());
    field->erase(0, static_cast<std::size_t>(kept.data() - field->data()));
  }
}

}  // namespace kavrik

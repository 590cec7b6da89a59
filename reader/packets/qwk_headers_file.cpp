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
  const std::size_t separator = line.find_first_of(":=");
  if (separator == std::string_view::npos) return nullptr;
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
      lines_(file_.get(), platform::LineReader::Mode::Binary) {
  if (!file_) return;
  std::string piece;
  bool lineStart = true;
  for (std::uint64_t at = lines_.tell(); lines_.readLine(piece, kPiece); at = lines_.tell()) {
    if (lineStart) {
      if (const std::optional<std::uint64_t> offset = sectionOffset(piece)) {
        sections_.emplace_back(*offset, at);
      }
    }
    lineStart = endsLine(piece);
  }
  const auto byOffset = [](const auto& a, const auto& b) { return a.first < b.first; };
  // BBSes write the sections in the order of their messages; sorting is for the others.
  if (!std::is_sorted(sections_.begin(), sections_.end(), byOffset)) {
    std::stable_sort(sections_.begin(), sections_.end(), byOffset);
  }
  sections_.erase(std::unique(sections_.begin(), sections_.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  sections_.end());
}

std::optional<QwkHeadersSection> QwkHeadersFile::section(std::uint64_t headerOffset) {
  const auto found = std::lower_bound(
      sections_.begin(), sections_.end(), headerOffset,
      [](const auto& entry, std::uint64_t offset) { return entry.first < offset; });
  if (found == sections_.end() || found->first != headerOffset) return std::nullopt;
  if (!lines_.seek(found->second)) return std::nullopt;

  QwkHeadersSection section;
  std::string piece;
  // The name line, however long.
  while (lines_.readLine(piece, kPiece) && !endsLine(piece)) {
  }
  std::string* value = nullptr;  // the field the current line goes on
  bool lineStart = true;
  for (std::uint64_t read = 0; read < kSectionLimit && lines_.readLine(piece, kPiece);
       read += piece.size()) {
    const std::string_view line = withoutLineEnd(piece);
    if (!lineStart) {
      if (value) appendCapped(*value, line);
    } else if (!line.empty() && line.front() == '[') {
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
    lineStart = endsLine(piece);
  }
  for (std::string* field : {&section.subject, &section.to, &section.sender}) {
    *field = std::string(trimmed(*field));
  }
  return section;
}

}  // namespace kavrik

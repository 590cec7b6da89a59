/*
 * Translates a file opened in binary into the characters a DOS text-mode read would give, through
 * next, with peek holding back at most one character. readPiece and readLine build on these two
 * and set lineStart_ from position, the disk offset of the first character not yet taken, which a
 * peeked character does not move.
 */
#include "common/dos_text_reader.h"

#include <sys/stat.h>

namespace common {

namespace {
constexpr int kCtrlZ = 0x1A;
// Below EOF (-1) and below every byte getc returns, so it is never mistaken for a character.
constexpr int kNone = -2;
}  // namespace

DosTextReader::DosTextReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {
  // Only a plain file is read: a directory reads as empty, and a device such as /dev/zero
  // never ends.
  struct stat status {};
  if (file_ && (fstat(fileno(file_.get()), &status) != 0 || !S_ISREG(status.st_mode))) {
    file_.reset();
  }
}

bool DosTextReader::readPiece(std::string& piece, std::size_t maxChars) {
  piece.clear();
  lineStart_ = position();
  while (piece.size() < maxChars) {
    const int c = next();
    if (c == EOF) return !piece.empty();
    piece.push_back(static_cast<char>(c));
    if (c == '\n') return true;
  }
  if (peek() == '\n') piece.push_back(static_cast<char>(next()));
  return true;
}

bool DosTextReader::readLine(std::string& line, std::size_t maxChars) {
  line.clear();
  lineStart_ = position();
  bool readAny = false;
  for (;;) {
    const int c = next();
    if (c == EOF) return readAny;
    readAny = true;
    if (c == '\n') return true;
    if (line.size() < maxChars) line.push_back(static_cast<char>(c));
  }
}

int DosTextReader::peek() {
  if (pending_ == kNone) {
    pendingStart_ = offset_;
    pending_ = next();
  }
  return pending_;
}

std::uint64_t DosTextReader::position() const {
  return pending_ != kNone ? pendingStart_ : offset_;
}

// One character of the text view; offset_ counts the bytes on disk behind it.
int DosTextReader::next() {
  if (pending_ != kNone) {
    const int c = pending_;
    pending_ = kNone;
    return c;
  }
  if (ended_ || !file_) return EOF;
  int c = std::getc(file_.get());
  // A Ctrl-Z ends the text for good: ended_ stops every later read, even when bytes follow it on
  // disk.
  if (c == EOF || c == kCtrlZ) {
    ended_ = true;
    return EOF;
  }
  ++offset_;
  // A CR not followed by LF stays a CR and the byte after it is pushed back; a CR LF counts both
  // bytes in offset_, e.g. "ab\r\n" leaves offset_ at 4 after three characters.
  if (c == '\r') {
    const int following = std::getc(file_.get());
    if (following == '\n') {
      ++offset_;
      return '\n';
    }
    if (following != EOF) std::ungetc(following, file_.get());
  }
  return c;
}

}  // namespace common

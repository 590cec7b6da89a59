// Files opened the DOS way: binary mode is untouched, text mode turns CR LF into LF and
// stops at Ctrl-Z when reading, and turns LF into CR LF when writing. Offsets are always
// byte offsets of the file as it lies on disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file) std::fclose(file);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// fopen with the DOS path rules of dos_path.h ("rb", "wb", "ab", "r+b", ...).
FilePtr openFile(std::string_view dosPath, const char* mode);

// Reads a file line by line exactly like fgets into a buffer of bufferSize bytes: a line
// of more than bufferSize - 1 bytes arrives in pieces, and the line end is part of the
// piece that holds it. Buffered, so a pad of many megabytes streams through.
class LineReader {
 public:
  enum class Mode { Text, Binary };

  LineReader(std::FILE* file, Mode mode);

  // The next piece into line (without NUL). False at the end of the file (in text mode:
  // at a Ctrl-Z byte too) when nothing was read, and always for a bufferSize below 2. A NUL
  // byte in the file is delivered like any other byte.
  bool readLine(std::string& line, std::size_t bufferSize);
  // Passes over the piece that readLine would deliver, without copying it.
  bool skipLine(std::size_t bufferSize);
  // Offset on disk of the next byte that readLine would deliver.
  std::uint64_t tell() const { return bufferStart_ + position_; }
  // Goes to a byte offset on disk.
  bool seek(std::uint64_t offset);
  bool atEnd();

 private:
  bool refill();
  // readLine into line, or skipLine when line is null.
  bool readPiece(std::string* line, std::size_t bufferSize);

  std::FILE* file_;
  Mode mode_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  std::uint64_t bufferStart_ = 0;
  bool sawCtrlZ_ = false;
};

// Writes text with LF turned into CR LF.
class TextWriter {
 public:
  explicit TextWriter(std::FILE* file) : file_(file) {}
  bool write(std::string_view text);
  bool ok() const { return ok_; }

 private:
  std::FILE* file_;
  bool ok_ = true;
};

// Whole small files (configuration, help screens); false on failure. A file written whole
// replaces the old one only when complete (replace_file.h).
bool readWholeFile(std::string_view dosPath, std::string& content);
bool writeWholeFile(std::string_view dosPath, std::string_view content);

}  // namespace platform

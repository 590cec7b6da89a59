// Reads a DOS text file the way a DOS program opened in text mode sees it: CR LF arrives
// as LF and a Ctrl-Z byte ends the text. The file itself is read in binary, so the reader
// also knows where each line lies on disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace common {

class DosTextReader {
 public:
  explicit DosTextReader(const std::string& path);

  // False when the file could not be opened or is no plain file.
  bool isOpen() const { return file_ != nullptr; }

  // The next piece of at most maxChars characters, like fgets: a longer line arrives in
  // pieces and the LF belongs to the piece that holds it. A line of exactly maxChars
  // characters still arrives whole with its LF, so its line end never becomes a line of
  // its own. False at the end of the text when nothing was read.
  bool readPiece(std::string& piece, std::size_t maxChars);

  // The next whole line without its line end; only its first maxChars characters are
  // kept and the rest of a longer line is passed over, so that a long line never shifts
  // the lines after it. False at the end of the text when nothing was read.
  bool readLine(std::string& line, std::size_t maxChars);

  // Where on disk the text of the last piece or line began.
  std::uint64_t lineStart() const { return lineStart_; }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  int next();
  int peek();
  std::uint64_t position() const;

  std::unique_ptr<std::FILE, Closer> file_;
  std::uint64_t offset_ = 0;
  std::uint64_t lineStart_ = 0;
  int pending_ = -2;  // a character looked at but not taken; -2 when there is none
  std::uint64_t pendingStart_ = 0;
  bool ended_ = false;
};

}  // namespace common

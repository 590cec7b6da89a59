// Files rewritten whole are written beside the old one and renamed over it only once they
// are complete, so that a full disk or a program ended midway never leaves the old file cut
// short or gone: either the old file stays or the whole new one is there.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class FileReplacement {
 public:
  // Creates the new file for binary writing beside the one named, as "NAME.new". file() is
  // null when it cannot be created, or when what stands under the name is no plain file.
  explicit FileReplacement(std::string_view dosPath);
  // A new file that was not committed is removed.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  std::FILE* file() const { return file_; }
  // Writes to file() gather in a buffer of bytes before they reach the system, for a large
  // file written in small pieces; stdio's own buffer is a few KiB whatever size it is told.
  // Before the first write only.
  void bufferWrites(std::size_t bytes);
  // A large file tells what it has written to file(): every few MiB the system is asked to
  // start writing it to the disk, without waiting, so that the flush of commit finds most of
  // it there already instead of waiting for all of it at the end.
  void wrote(std::size_t bytes);
  // Flushes the new file to the disk, closes it and renames it over the old one (whose
  // permissions it takes). False when any of it failed: the old file is then unchanged.
  bool commit();

 private:
  void discard();

  std::string target_;
  std::string temporary_;
  std::unique_ptr<char[]> buffer_;  // outlives file_, which is closed before it goes
  std::FILE* file_ = nullptr;
  std::size_t sinceWriteback_ = 0;
  int slot_ = -1;  // of the signal handler's list of files being written
};

// The whole content as the file's new content, the same way.
bool replaceFile(std::string_view dosPath, std::string_view content);

// Removes the new files being written, if any, with async-signal-safe calls only: for a
// signal that ends the program in the middle of a write.
void discardUnfinishedReplacement();

}  // namespace platform

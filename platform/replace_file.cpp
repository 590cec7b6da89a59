#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

#include "platform/dos_path.h"

namespace platform {

namespace {

constexpr std::string_view kSuffix = ".new";
constexpr std::size_t kWritebackStep = 4 * 1024 * 1024;

// The paths of the new files being written, for a signal handler: fixed buffers, each valid
// while its unfinishedArmed is set. A few files may be written side by side (a pad and the
// summary of its index).
constexpr int kUnfinishedSlots = 4;
char unfinishedPath[kUnfinishedSlots][4096];
volatile std::sig_atomic_t unfinishedArmed[kUnfinishedSlots] = {};

int armUnfinished(const std::string& path);
void disarmUnfinished(int& slot);

}  // namespace

FileReplacement::FileReplacement(std::string_view dosPath)
    : target_(hostPath(dosPath)), temporary_(target_ + std::string(kSuffix)) {
  if (target_.empty()) return;
  struct stat old {};
  const bool haveOld = lstat(target_.c_str(), &old) == 0;
  if (haveOld && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) return;
  slot_ = armUnfinished(temporary_);
  const int fd =
      ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    disarmUnfinished(slot_);
    return;
  }
  // The replacement keeps what the user allowed of the old file.
  if (haveOld && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 07777);
  file_ = ::fdopen(fd, "wb");
  if (file_ == nullptr) {
    ::close(fd);
    discard();
  }
}

FileReplacement::~FileReplacement() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
    discard();
  }
}

void FileReplacement::bufferWrites(std::size_t bytes) {
  if (file_ == nullptr) return;
  buffer_ = std::make_unique_for_overwrite<char[]>(bytes);
  std::setvbuf(file_, buffer_.get(), _IOFBF, bytes);
}

void FileReplacement::wrote(std::size_t bytes) {
  sinceWriteback_ += bytes;
  if (sinceWriteback_ < kWritebackStep || file_ == nullptr) return;
  sinceWriteback_ = 0;
  if (std::fflush(file_) != 0) return;
  // Only a hint: where the system cannot do it, commit's fsync does all the work.
  sync_file_range(fileno(file_), 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool FileReplacement::commit() {
  if (file_ == nullptr) return false;
  bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0 && fsync(fileno(file_)) == 0;
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (ok && std::rename(temporary_.c_str(), target_.c_str()) == 0) {
    disarmUnfinished(slot_);
    return true;
  }
  discard();
  return false;
}

void FileReplacement::discard() {
  ::unlink(temporary_.c_str());
  disarmUnfinished(slot_);
}

bool replaceFile(std::string_view dosPath, std::string_view content) {
  FileReplacement replacement(dosPath);
  if (replacement.file() == nullptr) return false;
  const bool written =
      std::fwrite(content.data(), 1, content.size(), replacement.file()) == content.size();
  return written && replacement.commit();
}

void discardUnfinishedReplacement() {
  for (int slot = 0; slot < kUnfinishedSlots; ++slot) {
    if (unfinishedArmed[slot] != 0) ::unlink(unfinishedPath[slot]);
  }
}

namespace {

// The slot armed with path, or -1 when none is free or the path does not fit.
int armUnfinished(const std::string& path) {
  if (path.size() >= sizeof unfinishedPath[0]) return -1;
  for (int slot = 0; slot < kUnfinishedSlots; ++slot) {
    if (unfinishedArmed[slot] != 0) continue;
    std::memcpy(unfinishedPath[slot], path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    unfinishedArmed[slot] = 1;
    return slot;
  }
  return -1;
}

void disarmUnfinished(int& slot) {
  if (slot >= 0) unfinishedArmed[slot] = 0;
  slot = -1;
}

}  // namespace

}  // namespace platform

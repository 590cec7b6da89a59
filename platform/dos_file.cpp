#include "platform/dos_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstring>

#include "platform/dos_path.h"
#include "platform/replace_file.h"

namespace platform {

namespace {

constexpr std::size_t kReadBufferSize = 64 * 1024;
constexpr char kCtrlZ = 0x1A;

}  // namespace

FilePtr openFile(std::string_view dosPath, const char* mode) {
  const std::string path = hostPath(dosPath);
  if (path.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  const std::string_view how(mode);
  const bool reading = how.find('r') != std::string_view::npos;
  const bool update = how.find('+') != std::string_view::npos;
  // Close-on-exec, so that the archivers and editors we start never inherit our files.
  int flags = O_CLOEXEC;
  if (reading && !update) {
    // Not blocking, so that a FIFO under a packet file's name cannot hold the open up.
    flags |= O_RDONLY | O_NONBLOCK;
  } else {
    // A file written is never reached through a symbolic link: an archive from a BBS can
    // carry links named like the files we write (PADBASE.IDX -> somewhere in the home).
    flags |= O_NOFOLLOW | O_CREAT | (update ? O_RDWR : O_WRONLY);
    if (how.find('w') != std::string_view::npos) flags |= O_TRUNC;
    if (how.find('a') != std::string_view::npos) flags |= O_APPEND;
    if (reading) flags &= ~O_CREAT;
  }
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  // Only a plain file is read: a directory reads as empty, and a device such as /dev/zero
  // never ends.
  struct stat status {};
  if (reading && (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
    ::close(fd);
    errno = EINVAL;
    return nullptr;
  }
  if ((flags & O_NONBLOCK) != 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, mode);
  if (!file) ::close(fd);
  return FilePtr(file);
}

LineReader::LineReader(std::FILE* file, Mode mode)
    : file_(file), mode_(mode), buffer_(kReadBufferSize) {
  const off_t start = file_ ? ftello(file_) : -1;
  bufferStart_ = start > 0 ? static_cast<std::uint64_t>(start) : 0;
}

// Copies straight out of the buffer: one memchr finds the line end, and in text mode a
// second one over the same bytes finds a Ctrl-Z. The only byte held back across a refill
// is a CR at the end of the buffer, whose fate depends on the byte after it.
bool LineReader::readLine(std::string& line, std::size_t bufferSize) {
  line.clear();
  return readPiece(&line, bufferSize);
}

bool LineReader::skipLine(std::size_t bufferSize) {
  return readPiece(nullptr, bufferSize);
}

bool LineReader::readPiece(std::string* line, std::size_t bufferSize) {
  if (bufferSize < 2 || sawCtrlZ_) return false;
  const std::size_t capacity = bufferSize - 1;
  const bool text = mode_ == Mode::Text;
  std::size_t delivered = 0;
  const auto deliver = [&](const char* bytes, std::size_t count) {
    if (line) line->append(bytes, count);
    delivered += count;
  };
  const auto deliverLineFeed = [&] {
    if (line) line->push_back('\n');
    ++delivered;
  };
  while (delivered < capacity) {
    if (position_ == length_ && !refill()) break;
    const char* const data = buffer_.data() + position_;
    const std::size_t available = length_ - position_;
    std::size_t take = std::min(available, capacity - delivered);

    const auto* newline = static_cast<const char*>(std::memchr(data, '\n', take));
    if (text) {
      const std::size_t scanned = newline ? static_cast<std::size_t>(newline - data) : take;
      if (const void* stop = std::memchr(data, kCtrlZ, scanned)) {
        take = static_cast<std::size_t>(static_cast<const char*>(stop) - data);
        newline = nullptr;
        sawCtrlZ_ = true;
      }
    }

    if (newline) {
      const auto lineEnd = static_cast<std::size_t>(newline - data);
      const bool crlf = text && lineEnd > 0 && data[lineEnd - 1] == '\r';
      deliver(data, crlf ? lineEnd - 1 : lineEnd);
      deliverLineFeed();
      position_ += lineEnd + 1;
      return true;
    }

    if (text && take > 0 && data[take - 1] == '\r') {
      if (take < available) {
        // The byte after the CR is here: a LF makes the pair one line end.
        if (data[take] == '\n') {
          deliver(data, take - 1);
          deliverLineFeed();
          position_ += take + 1;
          return true;
        }
      } else if (!sawCtrlZ_) {
        deliver(data, take - 1);
        position_ += take - 1;
        if (refill()) continue;
        // Nothing follows the CR: it stays a CR.
        deliver("\r", 1);
        ++position_;
        break;
      }
    }
    deliver(data, take);
    position_ += take;
    if (sawCtrlZ_) break;
  }
  return delivered > 0;
}

bool LineReader::seek(std::uint64_t offset) {
  sawCtrlZ_ = false;
  if (offset >= bufferStart_ && offset <= bufferStart_ + length_) {
    position_ = static_cast<std::size_t>(offset - bufferStart_);
    return true;
  }
  position_ = length_ = 0;
  if (!file_ || fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  bufferStart_ = offset;
  return true;
}

bool LineReader::atEnd() {
  if (sawCtrlZ_) return true;
  if (position_ == length_ && !refill()) return true;
  if (mode_ == Mode::Text && buffer_[position_] == kCtrlZ) {
    sawCtrlZ_ = true;
    return true;
  }
  return false;
}

// Moves what is left unread to the front of the buffer and reads behind it. True when
// new bytes arrived.
bool LineReader::refill() {
  if (!file_) return false;
  const std::size_t kept = length_ - position_;
  if (kept > 0 && position_ > 0) std::memmove(buffer_.data(), buffer_.data() + position_, kept);
  bufferStart_ += position_;
  position_ = 0;
  length_ = kept;
  const std::size_t got = std::fread(buffer_.data() + length_, 1, buffer_.size() - length_, file_);
  length_ += got;
  return got > 0;
}

bool TextWriter::write(std::string_view text) {
  if (!ok_) return false;
  while (!text.empty()) {
    const void* newline = std::memchr(text.data(), '\n', text.size());
    const std::size_t run =
        newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - text.data())
                : text.size();
    if (run > 0 && std::fwrite(text.data(), 1, run, file_) != run) ok_ = false;
    if (newline && std::fwrite("\r\n", 1, 2, file_) != 2) ok_ = false;
    if (!ok_) return false;
    text.remove_prefix(newline ? run + 1 : run);
  }
  return true;
}

bool readWholeFile(std::string_view dosPath, std::string& content) {
  content.clear();
  FilePtr file = openFile(dosPath, "rb");
  if (!file) return false;
  char chunk[16 * 1024];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) content.append(chunk, got);
  return std::ferror(file.get()) == 0;
}

bool writeWholeFile(std::string_view dosPath, std::string_view content) {
  return replaceFile(dosPath, content);
}

}  // namespace platform

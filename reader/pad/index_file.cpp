#include "reader/pad/index_file.h"

#include <algorithm>
#include <cstdio>

#include "platform/dos_path.h"
#include "reader/pad/read_flags.h"

namespace kavrik {

bool writeIndexFile(platform::FilePtr file, std::string_view path, std::uint16_t stamp,
                    const SessionState& session, bool withFlags) {
  std::string text = std::to_string(stamp);
  text.push_back('\n');
  const int count =
      std::min<int>(session.messageCount, static_cast<int>(session.messageOffsets.size()));
  text.reserve(static_cast<std::size_t>(count) * 12 + 8);
  for (int i = 0; i < count; ++i) {
    text.push_back(withFlags && isRead(session.readFlags, i) ? '1' : '0');
    text += std::to_string(session.messageOffsets[static_cast<std::size_t>(i)]);
    text.push_back('\n');
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  const bool closed = std::fclose(file.release()) == 0;
  if (written && closed) return true;
  platform::removeFile(path);
  return false;
}

std::string indexFileName(const SessionState& session) {
  return session.padBase + ".IDX";
}

std::string summaryFileName(const SessionState& session) {
  return session.padBase + ".NDX";
}

}  // namespace kavrik

#include "common/qwk_conference_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>

#include "common/conference_file.h"
#include "common/dos_text_reader.h"
#include "platform/dos_file.h"

namespace common {

namespace {

// Lines 2 to 12 of CONTROL.DAT describe the packet; the 12th is the first conference's
// number.
constexpr int kLinesBeforeFirstName = 11;
constexpr std::string_view kQwkFlags = "+---+--";

// The value a number line starts with, read the way atoi reads it.
long leadingNumber(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  long value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9' && value < 100000; ++i) {
    value = value * 10 + (line[i] - '0');
  }
  return negative ? -value : value;
}

bool writeLine(std::FILE* out, std::string line) {
  const auto nul = line.find('\0');
  if (nul != std::string::npos) line.resize(nul);
  line += "\r\n";
  return std::fwrite(line.data(), 1, line.size(), out) == line.size();
}

}  // namespace

QwkConferenceFileResult writeQwkConferenceFile(const std::string& controlDatPath,
                                               const std::string& cnfPath) {
  DosTextReader control(controlDatPath);
  if (!control.isOpen()) return QwkConferenceFileResult::ControlNotOpened;
  // Exclusive creation: a conference file the user has edited is never overwritten.
  platform::FilePtr out(std::fopen(cnfPath.c_str(), "wbx"));
  if (!out) {
    return errno == EEXIST ? QwkConferenceFileResult::AlreadyExists
                           : QwkConferenceFileResult::NotCreated;
  }
  bool ok = true;
  std::string line;
  if (control.readLine(line, kCnfLineChars)) {
    ok = writeLine(out.get(), line);
    for (int i = 0; i < kLinesBeforeFirstName && control.readLine(line, 0); ++i) {
    }
    while (ok && control.readLine(line, kCnfLineChars)) {
      ok = writeLine(out.get(), line) && writeLine(out.get(), std::string(kQwkFlags));
      // Conference numbers are whatever the BBS uses; only a line that reads as 0 (or no
      // number at all) ends the list.
      if (!control.readLine(line, kCnfLineChars) || leadingNumber(line) == 0) break;
    }
  }
  ok = ok && std::fflush(out.get()) == 0 && !std::ferror(out.get());
  ok = std::fclose(out.release()) == 0 && ok;
  if (ok) return QwkConferenceFileResult::Written;
  // A half-written file would stand in the way of the next try.
  std::remove(cnfPath.c_str());
  return QwkConferenceFileResult::WriteFailed;
}

}  // namespace common

#include "reader/replies/bbs_name.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "common/conference_file.h"
#include "common/text_conversions.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/pad/omen_files.h"
#include "reader/pad/pad_files.h"

namespace kavrik {
namespace {

// What is read of the head of SYSTEMxy.BBS: the length byte and at most 38 bytes of the
// name.
constexpr std::size_t kOmenHead = 39;

std::string padBaseOf(const SessionState& session);
std::optional<std::string> omenBbsNameOf(const SessionState& session);

}  // namespace

std::string lookupBbsName(Kavrik& k) {
  const std::string padBase = padBaseOf(k.session);
  if (k.session.isOmen) return omenBbsNameOf(k.session).value_or(padBase);
  return common::readBbsName(platform::hostPath(padBase + ".CNF"), padBase);
}

namespace {

std::string padBaseOf(const SessionState& session) {
  if (!session.padBase.empty()) return session.padBase;
  return padBaseNameOf(session.isOmen ? session.omenPadFile : session.padFile);
}

std::optional<std::string> omenBbsNameOf(const SessionState& session) {
  const platform::FilePtr file = platform::openFile(omenFileNames(session.omenId).rights, "rb");
  if (!file) return std::nullopt;
  char head[kOmenHead];
  const std::size_t got = std::fread(head, 1, sizeof head, file.get());
  if (got == 0) return std::nullopt;
  std::string name = omenBbsName(std::string_view(head, got), kOmenHead - 1);
  // Read as a text line, a length byte of 10 would have ended the line before the name;
  // a line end (CR LF, as a text read sees it, or LF) or NUL inside the name still ends it.
  const std::size_t end = name.find_first_of(std::string_view("\n\0", 2));
  if (end != std::string::npos) {
    const bool crLf = name[end] == '\n' && end > 0 && name[end - 1] == '\r';
    name.resize(crLf ? end - 1 : end);
  }
  return name;
}

}  // namespace
}  // namespace kavrik

// Taking up a return packet that an earlier session built but never sent: the packet is
// unpacked in the upload directory and its replies become reply files and a reply index
// again, to be read, changed and sent in this session. Each reports its own problems in a
// message box; after a failure whatever was done stays, and the packet too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavrik {

struct Kavrik;

enum class AnalysisResult {
  Analysed,  // the replies are reply files and a reply index again; the packet is gone
  Failed,    // reported to the user already
};

// An OMEN RETURNxy.* archive (its bare name in uploadDir).
[[nodiscard]] AnalysisResult analyseOldReturn(Kavrik& k, std::string_view returnFile,
                                              std::string_view omenId, std::string_view uploadDir);

// A QWK reply packet PADBASE.REP in uploadDir.
[[nodiscard]] AnalysisResult analyseOldReplyPacket(Kavrik& k, std::string_view padBase,
                                                   std::string_view uploadDir);

namespace analysis {

// The box, then "Press any key to continue..." and a key; gives Failed for the caller to
// return.
[[nodiscard]] AnalysisResult fail(Kavrik& k, std::string_view text);

// A message of the packet that ends before its header or text does: "Message n in FILE is
// cut short", after a key; gives Failed. Where the next message would begin is unknown then, so
// the analysis stops and the packet stays for another try.
[[nodiscard]] AnalysisResult failCutShort(Kavrik& k, std::size_t message,
                                          std::string_view fileName);

// Unpacks an old packet in the current directory; false (nothing unpacked) for a file
// that is no archive, which the unpacker would otherwise copy as a pad.
bool unpackOldPacket(Kavrik& k, std::string_view packetName);

// The current directory while the analysis works in the upload directory; the one noted
// before is current again when this goes away, on every way out.
class InUploadDirectory {
 public:
  explicit InUploadDirectory(std::string_view uploadDir);
  ~InUploadDirectory();
  InUploadDirectory(const InUploadDirectory&) = delete;
  InUploadDirectory& operator=(const InUploadDirectory&) = delete;
  bool entered() const { return entered_; }
  // The session's directory, where the index and the packet's own files lie.
  const std::string& sessionDirectory() const { return noted_; }

 private:
  std::string noted_;
  bool entered_;
};

}  // namespace analysis
}  // namespace kavrik

// Replies on disk for the return-packet builders: a reply index with its reply files in the
// upload directory UP, and packer scripts that stand in for an archiver.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/reader/session/session_scenario.h"

namespace kavrik::test {

struct IndexedReply {
  std::string kind;  // "** REPLY", "** ENTER", "** JOIN", "** RESIGN"
  std::string conference;
  int number;  // the reply file's number; 0 for a join or resign
  std::string receiverLine;
  std::string subject;
  std::string privateFlag;
  std::string text;  // the reply file; none is written when empty
};

class ReturnPacketTest : public SessionScenario {
 protected:
  // The index padBase.IDR (CR LF lines) and each reply's file UP/padBase.n.
  void writeReplies(std::string_view padBase, const std::vector<IndexedReply>& replies) {
    std::string index;
    for (const IndexedReply& r : replies) {
      const std::string file =
          r.number ? "UP\\" + std::string(padBase) + "." + std::to_string(r.number) : "DO";
      index += r.kind + "\r\n" + r.conference + "\r\n" + file + "\r\n" + r.receiverLine + "\r\n" +
               r.subject + "\r\n" + r.privateFlag + "\r\n";
      if (!r.text.empty())
        dir.write("UP/" + std::string(padBase) + "." + std::to_string(r.number), r.text);
    }
    dir.write(std::string(padBase) + ".IDR", index);
  }

  // A packer: a shell script of the given body, configured for every kind with "@p @f".
  void usePacker(std::string_view body) {
    dir.write("packer.sh", "#!/bin/sh\n" + std::string(body) + "\n");
    std::filesystem::permissions(dir.file("packer.sh"), std::filesystem::perms::owner_all);
    for (const TextField field :
         {cfg::packZip, cfg::packArj, cfg::packLzh, cfg::packZoo, cfg::packArc}) {
      config.set(field, dir.file("packer.sh") + " @p @f");
    }
    applyConfig();
  }
};

}  // namespace kavrik::test

// A configuration saved under the packet's name, in force from the start of read mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/reader/session/session_scenario.h"
#include "tools/qwk_packet_generator.h"

namespace kavrik::test {
namespace {

namespace gen = qwkgen;

struct PacketConfigTest : SessionScenario {
  void makePacket() {
    const std::vector<std::string> files =
        gen::writePacket(gen::demoPacket(), dir.path() / "stage");
    ASSERT_TRUE(gen::zipPacket(dir.path() / "stage", files, dir.path() / "DL" / "MYBBS.QWK"));
  }
};

// The index is made before the packet's own file is read; whichever of the two files keeps
// the headers on disk, the packet opens and its file's other settings rule read mode.
TEST_F(PacketConfigTest, ThePacketOpensWhateverItsFileSaysOfTheIndex) {
  KAVRIK_REQUIRE_ARCHIVER("zip");
  KAVRIK_REQUIRE_ARCHIVER("unzip");
  for (const bool globalOnDisk : {false, true}) {
    SCOPED_TRACE(globalOnDisk);
    makePacket();
    config.set(cfg::indexOnDisk, globalOnDisk ? 1 : 0);
    applyConfig();
    ConfigRecord packet = config;
    packet.set(cfg::indexOnDisk, globalOnDisk ? 0 : 1);
    packet.set(cfg::promptType, 2);
    ASSERT_TRUE(saveConfigAs(packet, "MYBBS"));

    runUntilWaiting("1MYBBS.QWK\r101\r");
    EXPECT_TRUE(onScreen("Main Board message #101 from Sam Sysop to All."))
        << h.console.screen().dump();
    EXPECT_TRUE(onScreen("(Kavrik Demo BBS: Main Board) Read Command: "));
    EXPECT_EQ(dir.exists("MYBBS.NDX"), globalOnDisk);
    for (const char* name : {"MYBBS.QWP", "MYBBS.IDX", "MYBBS.NDX", "MYBBS.CTL", "MYBBS.CNF"}) {
      std::filesystem::remove(dir.path() / name);
    }
  }
}

}  // namespace
}  // namespace kavrik::test

#include "reader/packets/qwk_messages_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "reader/packets/qwk_message.h"
#include "tests/support/temp_dir.h"

namespace kavrik::test {
namespace {

// Whatever order the blocks are asked for in, and wherever the window stands, each comes
// out as the file holds it: the message held across a move of the window, one larger than
// the window, a jump back, and the cut end of the file.
TEST(QwkMessagesFileTest, EveryBlockAsTheFileHoldsIt) {
  constexpr std::uint64_t kBlocks = 2000;  // about four windows
  TempDir dir;
  std::string bytes;
  for (std::uint64_t i = 0; i < kBlocks * qwkBlockSize + 50; ++i) {
    bytes.push_back(static_cast<char>((i * 7 + i / qwkBlockSize) % 251));
  }
  dir.write("MESSAGES.DAT", bytes);

  struct Read {
    std::uint64_t hold;   // holdFrom this block first
    std::uint64_t first;  // then the blocks first..last, twice over
    std::uint64_t last;
  };
  const std::vector<Read> reads = {{1, 1, 3},            // the start
                                   {508, 508, 515},      // across the end of the first window
                                   {520, 520, 1200},     // larger than the window
                                   {3, 3, 4},            // back to the start
                                   {1990, 1990, 2002},   // into the cut block and past the end
                                   {1500, 1500, 1500}};  // back again, alone
  QwkMessagesFile file("MESSAGES.DAT");
  ASSERT_TRUE(file.isOpen());
  for (const Read& read : reads) {
    file.holdFrom(read.hold * qwkBlockSize);
    for (int round = 0; round < 2; ++round) {
      for (std::uint64_t block = read.first; block <= read.last; ++block) {
        const std::uint64_t offset = block * qwkBlockSize;
        const std::string expected =
            offset < bytes.size() ? bytes.substr(offset, qwkBlockSize) : std::string();
        ASSERT_EQ(std::string(file.block(offset)), expected) << block << " round " << round;
      }
    }
  }
}

}  // namespace
}  // namespace kavrik::test

#include "reader/packets/qwk_control_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kavrik::test {
namespace {

// Each lookup finds what a search of the list from its start would: the first of two equal
// numbers, the pairs after a long name line still in step, a name cut at a NUL, the closing
// lines paired like any others, a number on the last line named by nothing, in any order.
TEST(QwkControlFileTest, ConferenceNamesAsASearchFromTheStartFindsThem) {
  TempDir dir;
  std::string control;
  for (int line = 1; line <= 11; ++line) control += "line " + std::to_string(line) + "\r\n";
  control += "2\r\nTwo\r\n  7\r\nSeven\r\n2\r\nSecond two\r\n";
  control += "12\r\nL" + std::string(100, 'x') + "\r\n13\r\nThirteen\r\n";
  control += std::string("5\r\nFi\0ve\r\n", 11);
  control += "WELCOME\r\nNEWS\r\n77\r\n";
  dir.write("CONTROL.DAT", control);

  struct Lookup {
    std::uint32_t number;
    std::optional<std::string> name;
  };
  const std::vector<Lookup> lookups = {
      {13, "Thirteen"}, {2, "Two"},  {7, "Seven"}, {12, "L" + std::string(78, 'x')},
      {5, "Fi"},        {0, "NEWS"}, {77, ""},     {9, std::nullopt},
      {2, "Two"},
  };
  QwkControlFile file;
  ASSERT_TRUE(file.isOpen());
  for (const Lookup& lookup : lookups) {
    EXPECT_EQ(file.conferenceName(lookup.number), lookup.name) << lookup.number;
  }
  EXPECT_EQ(file.conferenceNumberLine("Seven"), "  7");
}

}  // namespace
}  // namespace kavrik::test

// HEADERS.DAT is read forward as its sections are asked for: whatever the order of the
// requests and of the file, each request gets the first section of its name, or none.
#include "reader/packets/qwk_headers_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kavrik::test {
namespace {

std::string section(std::uint64_t offset, const std::string& subject) {
  char name[32];
  std::snprintf(name, sizeof name, "[%llx]\r\n", static_cast<unsigned long long>(offset));
  return name + ("To: Ann\r\nSubject: " + subject + "\r\nUtf8 = false\r\n\r\n");
}

std::optional<std::string> subjectOf(QwkHeadersFile& file, std::uint64_t offset) {
  // One section for every request, as the import keeps it: what one request found must not
  // show through in the next.
  static QwkHeadersSection found;
  if (!file.section(offset, found)) return std::nullopt;
  return found.subject;
}

TEST(QwkHeadersFileTest, AnswersRequestsInAnyOrder) {
  struct File {
    const char* name;
    std::string text;
    std::map<std::uint64_t, std::string> expected;  // offsets not named have no section
  };
  const std::vector<File> files = {
      {"in the order of the messages",
       section(0x80, "m80") + section(0x100, "a vote") + section(0x180, "first 180") +
           section(0x180, "second 180") + section(0x280, "m280") + section(0x380, "m380"),
       {{0x80, "m80"}, {0x180, "first 180"}, {0x280, "m280"}, {0x380, "m380"}}},
      {"out of order, named twice apart",
       section(0x280, "m280") + section(0x80, "first 80") + section(0x180, "first 180") +
           section(0x380, "m380") + section(0x180, "second 180") + section(0x80, "second 80"),
       {{0x80, "first 80"}, {0x180, "first 180"}, {0x280, "m280"}, {0x380, "m380"}}},
  };
  const std::vector<std::vector<std::uint64_t>> requests = {
      {0x80, 0x180, 0x280, 0x380},         // the packet's own order
      {0x80, 0x200, 0x280, 0x380},         // one missing in the middle, then later ones
      {0x80, 0x280, 0x180, 0x380},         // one that lies behind the last read
      {0x180, 0x180, 0x80, 0x180},         // the same again, on both sides of its twin
      {0x380, 0x280, 0x180, 0x80},         // backwards
      {0x480, 0x80, 0x380, 0x200, 0x180},  // missing first and last
      {0x280, 0x80, 0x180, 0x380, 0x80},   // the out-of-order file's own order
  };
  for (const File& f : files) {
    for (const std::vector<std::uint64_t>& order : requests) {
      TempDir dir;
      dir.write("HEADERS.DAT", f.text);
      QwkHeadersFile file("HEADERS.DAT");
      ASSERT_TRUE(file.isOpen());
      for (const std::uint64_t offset : order) {
        SCOPED_TRACE(std::string(f.name) + ", request " + std::to_string(offset));
        const auto expected = f.expected.find(offset);
        EXPECT_EQ(subjectOf(file, offset), expected == f.expected.end()
                                               ? std::nullopt
                                               : std::optional<std::string>(expected->second));
      }
    }
  }
}

// A section cut at its size limit in the middle of a line: reading on from there, a piece
// of that line that looks like a section name is no section.
TEST(QwkHeadersFileTest, ReadsOnFromTheMiddleOfALongLine) {
  // The limit leaves off where "[100]" starts a piece of the subject's line.
  const std::string longLine = "Subject: " + std::string(1023 * 65 - 9, 'v') + "[100]\r\n";
  TempDir dir;
  dir.write("HEADERS.DAT",
            "[80]\r\n" + longLine + "To: after the limit\r\n" + section(0x100, "the real one"));
  QwkHeadersFile file("HEADERS.DAT");
  QwkHeadersSection first{"left from before", "left from before", "", true};
  ASSERT_TRUE(file.section(0x80, first));
  EXPECT_EQ(first.subject, std::string(256, 'v'));
  EXPECT_EQ(first.to, "");
  EXPECT_FALSE(first.utf8);
  EXPECT_EQ(subjectOf(file, 0x100), "the real one");
  EXPECT_EQ(subjectOf(file, 0x80), std::string(256, 'v'));
}

TEST(QwkHeadersFileTest, NoFileNoSections) {
  TempDir dir;
  QwkHeadersFile file("HEADERS.DAT");
  EXPECT_FALSE(file.isOpen());
  QwkHeadersSection none;
  EXPECT_FALSE(file.section(0x80, none));
}

}  // namespace
}  // namespace kavrik::test

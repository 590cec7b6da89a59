/*
 * Checks the host queries against what the system reports: the version against uname's release
 * string, available memory against physical pages times page size, the home directory with and
 * without HOME, and directory changes given as backslash-separated paths in the wrong case.
 */
#include "platform/host.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/process.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(Host, SystemVersionIsTheKernelsMajorAndMinor) {
  utsname names{};
  ASSERT_EQ(uname(&names), 0);
  const platform::SystemVersion version = platform::systemVersion();
  EXPECT_GE(version.major, 2);
  const std::string expected = std::to_string(version.major) + "." + std::to_string(version.minor);
  // Only a prefix of the release string is compared, so a version of 6.8 passes against a release
  // such as "6.8.0-generic" whatever follows.
  EXPECT_EQ(std::string(names.release).substr(0, expected.size()), expected);
}

TEST(Host, AvailableMemoryIsSomethingBelowThePhysicalMemory) {
  const std::uint64_t available = platform::availableMemory();
  // 1u << 20 is 1,048,576 bytes, so the figure must be above one mebibyte and no more than pages
  // times page size.
  EXPECT_GT(available, 1u << 20);
  const auto physical = static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES)) *
                        static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  EXPECT_LE(available, physical);
}

TEST(Host, HomeDirectoryComesFromHomeElseTheUserDatabase) {
  const std::string saved = platform::environmentValue("HOME");
  platform::setEnvironmentValue("HOME", "/home/sysop");
  EXPECT_EQ(platform::homeDirectory(), "/home/sysop");
  // With HOME removed, a non-empty answer can only come from the user database.
  unsetenv("HOME");
  EXPECT_FALSE(platform::homeDirectory().empty());
  platform::setEnvironmentValue("HOME", saved);
}

TEST(Host, ChangeDirectoryResolvesTheDosPath) {
  kavrik::test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "Mail" / "Down");
  // Both the case and the separators differ from the created Mail/Down, so success means the name
  // was matched without regard to case and the backslash was taken as a separator.
  EXPECT_TRUE(platform::changeDirectory("MAIL\\DOWN"));
  EXPECT_EQ(platform::currentDirectory(), dir.file("Mail/Down"));
  EXPECT_TRUE(platform::changeDirectory(".."));
  EXPECT_EQ(platform::currentDirectory(), dir.file("Mail"));
  EXPECT_FALSE(platform::changeDirectory("missing"));
  // Neither the missing name nor the empty path may change anything, which the check that follows
  // confirms.
  EXPECT_FALSE(platform::changeDirectory(""));
  EXPECT_EQ(platform::currentDirectory(), dir.file("Mail"));
}

}  // namespace

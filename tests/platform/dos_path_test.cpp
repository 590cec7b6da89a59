/*
 * Checks how DOS-style names become host paths. hostPath resolves each existing component without
 * regard to case, accepts backslashes and a drive prefix, and keeps the given spelling from the
 * first missing component on. Further tests cover joining and splitting names, and existence,
 * removal and renaming through the same lookup. The rest cover DOS wildcard masks, sorted file
 * listings with sizes and local times, and a disk's free space. The tests run inside a TempDir and
 * mostly use relative names.
 */
#include "platform/dos_path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>

#include "platform/file_name.h"
#include "tests/support/temp_dir.h"

namespace {

using kavrik::test::TempDir;

// Upper-cases ASCII letters only; every other byte passes through.
std::string upperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; });
  return text;
}

// Keeps just the names of a listing, in the listing's order.
std::vector<std::string> names(const std::vector<platform::FileInfo>& files) {
  std::vector<std::string> result;
  result.reserve(files.size());
  for (const auto& file : files) result.push_back(file.name);
  return result;
}

TEST(HostPath, ResolvesEveryExistingComponentWithoutRegardToCase) {
  TempDir dir;
  dir.write("Upload/Sub/MyFile.TXT", "x");
  EXPECT_EQ(platform::hostPath("UPLOAD\\sub\\myfile.txt"), "Upload/Sub/MyFile.TXT");
  EXPECT_EQ(platform::hostPath("upload/SUB/MYFILE.TXT"), "Upload/Sub/MyFile.TXT");
  EXPECT_EQ(platform::hostPath("Upload/Sub/MyFile.TXT"), "Upload/Sub/MyFile.TXT");
  // The first missing component and all after it keep the spelling given.
  EXPECT_EQ(platform::hostPath("upload\\New\\sub\\X.txt"), "Upload/New/sub/X.txt");
  EXPECT_EQ(platform::hostPath("UPLOAD\\SUB\\NEW.TXT"), "Upload/Sub/NEW.TXT");
  // Doubled separators collapse into one and a trailing one stays. The . and .. components pass
  // through, while the names around them are still resolved.
  EXPECT_EQ(platform::hostPath("upload\\\\sub\\"), "Upload/Sub/");
  EXPECT_EQ(platform::hostPath("./UPLOAD/../upload/sub"), "./Upload/../Upload/Sub");
  // An empty path stays empty.
  EXPECT_EQ(platform::hostPath(""), "");
}

TEST(HostPath, PrefersTheExactNameThenTheFirstInSortedOrder) {
  TempDir dir;
  dir.write("abc", "lower");
  dir.write("ABC", "upper");
  dir.write("Abc", "mixed");
  EXPECT_EQ(platform::hostPath("abc"), "abc");
  EXPECT_EQ(platform::hostPath("Abc"), "Abc");
  // Without an exact match, the first name in byte order wins, and ABC sorts before Abc and abc
  // because upper-case letters come first.
  EXPECT_EQ(platform::hostPath("aBC"), "ABC");
}

TEST(HostPath, DrivePrefixMeansTheRoot) {
  TempDir dir;
  dir.write("Packets/Mail.QWK", "x");
  // A drive letter of either case, with or without a separator after it, stands for the root.
  EXPECT_EQ(platform::hostPath("C:"), "/");
  EXPECT_EQ(platform::hostPath("C:\\"), "/");
  EXPECT_EQ(platform::hostPath("d:/"), "/");
  // The temp directory's own path, upper-cased and written with backslashes, resolves back to its
  // real spelling from the root, with or without the drive prefix.
  std::string dosPath = upperCase(dir.path().string()) + "\\PACKETS\\MAIL.QWK";
  std::replace(dosPath.begin(), dosPath.end(), '/', '\\');
  EXPECT_EQ(platform::hostPath("C:" + dosPath), dir.file("Packets/Mail.QWK"));
  EXPECT_EQ(platform::hostPath(dosPath), dir.file("Packets/Mail.QWK"));
}

TEST(PathNames, JoinAndBaseName) {
  EXPECT_EQ(platform::joinPath("", "A.TXT"), "A.TXT");
  EXPECT_EQ(platform::joinPath("up", "A.TXT"), "up/A.TXT");
  // A trailing slash is not doubled, and a directory written with backslashes keeps backslashes in
  // the join.
  EXPECT_EQ(platform::joinPath("up/", "A.TXT"), "up/A.TXT");
  EXPECT_EQ(platform::joinPath("C:\\UP\\", "A.TXT"), "C:\\UP\\A.TXT");
  EXPECT_EQ(platform::baseName("C:\\UPLOAD\\MYBBS.1"), "MYBBS.1");
  EXPECT_EQ(platform::baseName("up/down/x.txt"), "x.txt");
  EXPECT_EQ(platform::baseName("C:FILE"), "FILE");
  EXPECT_EQ(platform::baseName("plain"), "plain");
  // A path that ends in a separator has an empty base name.
  EXPECT_EQ(platform::baseName("dir/"), "");
}

// The extension is what follows the last dot, as in every file search.
TEST(PathNames, NamePartAndExtension) {
  // A name that starts with a dot has an empty name part, and a trailing dot makes the extension
  // the dot alone.
  struct Case {
    std::string_view name, part, extension;
  };
  for (const Case& c :
       {Case{"MYBBS.QWK", "MYBBS", ".QWK"}, Case{"NEWMSGS", "NEWMSGS", ""},
        Case{"A.B.TXT", "A.B", ".TXT"}, Case{"NAME.", "NAME", "."}, Case{".CFG", "", ".CFG"}}) {
    EXPECT_EQ(platform::namePartOf(c.name), c.part) << c.name;
    EXPECT_EQ(platform::extensionOf(c.name), c.extension) << c.name;
  }
}

TEST(FileLookup, ExistsAndRemoveIgnoreCase) {
  TempDir dir;
  dir.write("Down/MYBBS.ZIP", "zip");
  EXPECT_TRUE(platform::fileExists("down\\mybbs.zip"));
  // The existence checks tell files and directories apart: a directory is not a file, and a file
  // is not a directory.
  EXPECT_FALSE(platform::fileExists("down"));
  EXPECT_TRUE(platform::directoryExists("DOWN"));
  EXPECT_FALSE(platform::directoryExists("down/mybbs.zip"));
  EXPECT_FALSE(platform::fileExists("down/other.zip"));

  // removeFile returns 0 on success and an errno value, here ENOENT, when no file matches.
  EXPECT_EQ(platform::removeFile("DOWN/MyBbs.Zip"), 0);
  EXPECT_FALSE(dir.exists("Down/MYBBS.ZIP"));
  EXPECT_EQ(platform::removeFile("DOWN/MyBbs.Zip"), ENOENT);
}

TEST(FileLookup, RenameReplacesACaseVariantOfTheTarget) {
  TempDir dir;
  dir.write("padbase.new", "new");
  dir.write("PADBASE.IDX", "old");
  // The new name matches PADBASE.IDX in another case, so that file is replaced and keeps its disk
  // spelling; no padbase.idx appears.
  EXPECT_EQ(platform::renameFile("PADBASE.NEW", "padbase.idx"), 0);
  EXPECT_FALSE(dir.exists("padbase.new"));
  EXPECT_FALSE(dir.exists("padbase.idx"));
  EXPECT_EQ(dir.read("PADBASE.IDX"), "new");
}

TEST(FileLookup, RenameToANewNameKeepsItsSpellingAndResolvesTheDirectory) {
  TempDir dir;
  dir.write("Upload/reply.txt", "r");
  std::filesystem::create_directory(dir.path() / "Saved");
  // The directory resolves to Saved, while the new file name keeps its given spelling, MyBbs.1.
  EXPECT_EQ(platform::renameFile("UPLOAD\\REPLY.TXT", "saved\\MyBbs.1"), 0);
  EXPECT_EQ(dir.read("Saved/MyBbs.1"), "r");
  // Only the case changes: the name given is meant, not the file itself.
  EXPECT_EQ(platform::renameFile("saved/mybbs.1", "SAVED/MYBBS.1"), 0);
  EXPECT_EQ(dir.read("Saved/MYBBS.1"), "r");
  EXPECT_FALSE(dir.exists("Saved/MyBbs.1"));
  // A missing source gives ENOENT.
  EXPECT_EQ(platform::renameFile("missing", "other"), ENOENT);
}

TEST(MatchesMask, FollowsTheDosRules) {
  struct Case {
    const char* mask;
    const char* name;
    bool matches;
  };
  // Here * and ? stop at the dot, so "*." matches only names with no extension and "MSG*" rejects
  // MSG12.TXT. A ? may match nothing only at the end of a part, so "A?.TXT" accepts A.TXT while
  // "A?B" rejects AB.
  const Case cases[] = {
      {"*.*", "MESSAGES.DAT", true},
      {"*.*", "MYBBS", true},
      {"*.*", "archive.tar.gz", true},
      {"*", "MYBBS", true},
      {"*", "MESSAGES.DAT", true},
      {"*.", "MYBBS", true},
      {"*.", "MYBBS.ZIP", false},
      {"*.QWP", "x.qwp", true},
      {"*.QWP", "X.QWPX", false},
      {"*.QWP", "XQWP", false},
      {"*.QWP", "a.b.qwp", true},
      {"NEWMSG*.TXT", "NEWMSG01.TXT", true},
      {"NEWMSG*.TXT", "newmsg.txt", true},
      {"NEWMSG*.TXT", "NEWMS01.TXT", false},
      {"NEWMSG*.TXT", "NEWMSG01.TX", false},
      {"123*.*", "123.NDX", true},
      {"123*.*", "12345", true},
      {"123*.*", "124.NDX", false},
      {"A?.TXT", "A.TXT", true},
      {"A?.TXT", "AB.TXT", true},
      {"A?.TXT", "ABC.TXT", false},
      {"A?B", "AB", false},
      {"A?B", "AXB", true},
      {"MSG??.*", "MSG1.TXT", true},
      {"*SG.TXT", "MSG.TXT", true},
      {"*SG.TXT", "MSX.TXT", false},
      {"ABC", "abc", true},
      {"ABC", "ABC.TXT", false},
      {"MSG*", "MSG12", true},
      {"MSG*", "MSG12.TXT", false},
      {"*.TXT", ".txt", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::matchesMask(c.mask, c.name), c.matches) << c.mask << " vs " << c.name;
  }
}

TEST(FindFiles, ListsMatchingRegularFilesSortedWithoutRegardToCase) {
  TempDir dir;
  for (const char* name : {"b.txt", "A.TXT", "c.TXT", "B.TXT", "a.dat", "Z"}) {
    dir.write(std::string("Work/") + name, name);
  }
  // A directory named D.TXT matches *.txt but is left out, because only regular files are listed.
  std::filesystem::create_directory(dir.path() / "Work" / "D.TXT");
  // Sorting ignores case, and ties such as B.TXT and b.txt fall in byte order; a trailing
  // backslash on the directory is accepted.
  EXPECT_EQ(names(platform::findFiles("WORK", "*.txt")),
            (std::vector<std::string>{"A.TXT", "B.TXT", "b.txt", "c.TXT"}));
  EXPECT_EQ(names(platform::findFiles("work\\", "*.*")),
            (std::vector<std::string>{"a.dat", "A.TXT", "B.TXT", "b.txt", "c.TXT", "Z"}));
  EXPECT_TRUE(platform::findFiles("missing", "*.*").empty());

  // An empty directory name lists the current directory, and size holds the byte count.
  dir.write("here.QWK", "12345");
  const auto here = platform::findFiles("", "*.qwk");
  ASSERT_EQ(here.size(), 1u);
  EXPECT_EQ(here[0].size, 5u);
}

TEST(FindFiles, ReportsTheLocalTimeOfTheLastChange) {
  TempDir dir;
  dir.write("MYBBS.ZIP", "x");
  std::tm local{};
  local.tm_year = 1994 - 1900;
  // tm_mon counts from 0, so 6 is July and the listing reports month 7.
  local.tm_mon = 6;
  local.tm_mday = 15;
  local.tm_hour = 13;
  local.tm_min = 45;
  local.tm_sec = 30;
  // A tm_isdst of -1 lets mktime decide whether summer time applies.
  local.tm_isdst = -1;
  // The access and modification times are both set to the same instant.
  const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, "MYBBS.ZIP", times, 0), 0);

  const auto files = platform::findFiles(".", "mybbs.zip");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].year, 1994);
  EXPECT_EQ(files[0].month, 7);
  EXPECT_EQ(files[0].day, 15);
  EXPECT_EQ(files[0].hour, 13);
  EXPECT_EQ(files[0].minute, 45);
  EXPECT_EQ(files[0].second, 30);

  const auto info = platform::fileInfo("mybbs.zip");
  ASSERT_TRUE(info);
  // fileInfo reports the name as it is spelled on disk, not as it was asked for.
  EXPECT_EQ(info->name, "MYBBS.ZIP");
  EXPECT_EQ(info->size, 1u);
  EXPECT_EQ(info->year, 1994);
  EXPECT_FALSE(platform::fileInfo("missing.zip"));
}

TEST(FreeSpace, IsTheUnprivilegedFreeSpaceInSixtyFourBits) {
  TempDir dir;
  const auto expected = std::filesystem::space(dir.path()).available;
  const auto measured = platform::freeSpace(dir.path().string());
  // Other processes write meanwhile; the two readings must still be close.
  const std::uint64_t slack = 64u << 20;
  // The reading must be positive and lie within 64 MiB of what std::filesystem reports for the
  // same directory.
  EXPECT_GT(measured, 0u);
  EXPECT_LE(measured, expected + slack);
  EXPECT_GE(measured + slack, expected);
  // "C:" stands for the root, so its free space is compared with that of /.
  EXPECT_EQ(platform::freeSpace("C:") > 0, std::filesystem::space("/").available > 0);
}

}  // namespace

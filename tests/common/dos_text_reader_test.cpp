/*
 * Tests DosTextReader on files of DOS text. readPiece hands back up to maxChars characters with CR
 * LF or LF turned into '\n', keeps a lone CR, and ends at Ctrl-Z; readLine hands back whole lines
 * cut to maxChars and drops the rest. lineStart gives the byte offset of the last line read, and
 * anything that is not a plain file opens as nothing.
 */
#include "common/dos_text_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// Collects every piece until readPiece returns false.
std::vector<std::string> pieces(const std::string& bytes, std::size_t maxChars) {
  kavrik::test::TempDir dir;
  dir.write("F.TXT", bytes);
  common::DosTextReader reader(dir.file("F.TXT"));
  std::vector<std::string> result;
  std::string piece;
  while (reader.readPiece(piece, maxChars)) result.push_back(piece);
  return result;
}

std::vector<std::string> lines(const std::string& bytes, std::size_t maxChars) {
  kavrik::test::TempDir dir;
  dir.write("F.TXT", bytes);
  common::DosTextReader reader(dir.file("F.TXT"));
  std::vector<std::string> result;
  std::string line;
  while (reader.readLine(line, maxChars)) result.push_back(line);
  return result;
}

using Lines = std::vector<std::string>;

TEST(DosTextReader, TurnsCrLfIntoLfAndStopsAtCtrlZ) {
  EXPECT_EQ(pieces("one\r\ntwo\nthree", 79), (Lines{"one\n", "two\n", "three"}));
  // The Ctrl-Z after "b" ends the file, so "c" is never read and "b" has no line end.
  EXPECT_EQ(pieces("a\r\nb\x1A"
                   "c\r\n",
                   79),
            (Lines{"a\n", "b"}));
  // A carriage return not followed by a line feed stays inside the line.
  EXPECT_EQ(pieces("lone\rcr\r\n", 79), (Lines{"lone\rcr\n"}));
  EXPECT_EQ(pieces("", 79), Lines{});
  EXPECT_EQ(pieces("\r\n\r\n", 79), (Lines{"\n", "\n"}));
}

TEST(DosTextReader, ALongerLineArrivesInPiecesButAFullLineKeepsItsEnd) {
  const std::string full(79, 'x');
  // Exactly 79 characters keep their '\n' in the same piece; 81 characters give 79 and then
  // "yz\n"; 158 give two full pieces with the line end on the second.
  EXPECT_EQ(pieces(full + "\r\nnext\r\n", 79), (Lines{full + "\n", "next\n"}));
  EXPECT_EQ(pieces(full + "yz\r\n", 79), (Lines{full, "yz\n"}));
  const std::string twice(158, 'x');
  EXPECT_EQ(pieces(twice + "\n", 79), (Lines{full, full + "\n"}));
}

TEST(DosTextReader, WholeLinesKeepTheirFirstCharactersOnly) {
  // With a limit of 4, "abcdef" gives "abcd" and the next call returns "xy", not "ef".
  EXPECT_EQ(lines("abcdef\r\nxy\nlast", 4), (Lines{"abcd", "xy", "last"}));
  EXPECT_EQ(lines("\n\r\nz", 4), (Lines{"", "", "z"}));
}

TEST(DosTextReader, KnowsWhereEachLineLiesOnDisk) {
  kavrik::test::TempDir dir;
  dir.write("F.TXT", "ab\r\ncd\nef");
  common::DosTextReader reader(dir.file("F.TXT"));
  std::string line;
  std::vector<std::uint64_t> starts;
  while (reader.readLine(line, 79)) starts.push_back(reader.lineStart());
  // "ab\r\n" takes four bytes, so the second line starts at 4; "cd\n" takes three, so the third
  // starts at 7.
  EXPECT_EQ(starts, (std::vector<std::uint64_t>{0, 4, 7}));
}

TEST(DosTextReader, AMissingFileOrOneThatIsNoPlainFileReadsAsNothing) {
  kavrik::test::TempDir dir;
  // /dev/zero reached through a symlink and a directory both fail to open, as a missing file does.
  std::filesystem::create_symlink("/dev/zero", dir.path() / "ZERO.CNF");
  std::filesystem::create_directory(dir.path() / "DIR.CNF");
  for (const char* name : {"NONE.TXT", "ZERO.CNF", "DIR.CNF"}) {
    common::DosTextReader reader(dir.file(name));
    EXPECT_FALSE(reader.isOpen()) << name;
    std::string line;
    EXPECT_FALSE(reader.readLine(line, 79)) << name;
  }
}

}  // namespace

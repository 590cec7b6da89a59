/*
 * Tests foldedCompare and foldNational. Letters A to Z and the national capitals in the fold table
 * become lower case before comparing; foldedCompare compares either the first n characters or
 * whole texts and returns a negative, zero or positive result.
 */
#include "common/folding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CompareCase {
  std::string a;
  std::string b;
  std::size_t n;
  bool equal;
};

// With a length, the comparison stops at n or at the end of the shorter text: "replyx" and "reply"
// differ over 6 because one text ends at 5, equal texts stay equal over 10, and "rep" against
// "reply" differs over 4.
TEST(FoldedCompare, ComparesOverTheGivenLengthWithNationalFolding) {
  const CompareCase cases[] = {
      {"\x8ERLIG", "\x84rlig", 5, true},          // ÄRLIG and ärlig
      {"\x90mile", "\x82mile", 5, true},          // Émile and émile
      {"\x99\x8F\x9A", "\x94\x86\x81", 3, true},  // ÖÅÜ and öåü
      {"\xA5", "\xA4", 1, false},                 // Ñ and ñ are not folded
      {"rep", "reply", 3, true},
      {"REP", "reply", 3, true},
      {"replyx", "reply", 6, false},  // the shorter text ends the comparison
      {"reply", "reply", 10, true},   // equal texts stay equal past their end
      {"rep", "reply", 4, false},
      {"", "anything", 0, true},
      {"abc", "abd", 2, true},
      {"abc", "abd", 3, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(common::foldedCompare(c.a, c.b, c.n) == 0, c.equal)
        << "'" << c.a << "' vs '" << c.b << "' over " << c.n;
  }
}

// Without a length, a text and a longer one differ even when one is a prefix of the other.
TEST(FoldedCompare, WholeTextsMustAgreeInLength) {
  EXPECT_EQ(common::foldedCompare("Kavrik", "KAVRIK"), 0);
  EXPECT_NE(common::foldedCompare("Kavrik", "Kavriks"), 0);
  EXPECT_NE(common::foldedCompare("Kavriks", "Kavrik"), 0);
  EXPECT_EQ(common::foldedCompare("", ""), 0);
}

// The sign follows the first differing folded character, and a prefix sorts before the longer
// text.
TEST(FoldedCompare, OrdersByTheFirstDifferingFoldedCharacter) {
  EXPECT_LT(common::foldedCompare("abc", "ABD"), 0);
  EXPECT_GT(common::foldedCompare("abd", "ABC"), 0);
  EXPECT_LT(common::foldedCompare("ab", "abc"), 0);
}

// '@' and '[' lie just outside A to Z and stay unchanged; bytes not in the table, such as 0x80 and
// 0xA5, stay as they are.
TEST(FoldNational, FoldsOnlyTheLettersOfTheTable) {
  EXPECT_EQ(common::foldNational('A'), 'a');
  EXPECT_EQ(common::foldNational('Z'), 'z');
  EXPECT_EQ(common::foldNational('a'), 'a');
  EXPECT_EQ(common::foldNational('@'), '@');
  EXPECT_EQ(common::foldNational('['), '[');
  EXPECT_EQ(common::foldNational(0x8E), 0x84);
  EXPECT_EQ(common::foldNational(0x99), 0x94);
  EXPECT_EQ(common::foldNational(0x8F), 0x86);
  EXPECT_EQ(common::foldNational(0x90), 0x82);
  EXPECT_EQ(common::foldNational(0x9A), 0x81);
  EXPECT_EQ(common::foldNational(0x80), 0x80);  // Ç has no folded form here
  EXPECT_EQ(common::foldNational(0xA5), 0xA5);
}

}  // namespace

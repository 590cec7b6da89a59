/*
 * Checks four text helpers: charset conversion between three character sets, folded comparison,
 * stripping of a trailing character, and splitting a command into words. Most tests run a table of
 * cases through one loop. Each failure message prints the case, so a failing row can be found.
 */
#include "common/text_conversions.h"

#include <gtest/gtest.h>

#include <string>

namespace common {
namespace {

TEST(ConvertCharset, MapsTheSixLettersInEachDirection) {
  // These three strings hold the same six letters in the same order in each character set, so any
  // two of them make a from/to pair.
  const std::string ibm = "\x86\x84\x94\x8F\x8E\x99";
  const std::string iso = "\xE5\xE4\xF6\xC5\xC4\xD6";
  const std::string sf7 = "}{|][\\";
  struct Case {
    CharsetConversion conversion;
    std::string from;
    std::string to;
  };
  const Case cases[] = {
      {CharsetConversion::IbmToIso, ibm, iso}, {CharsetConversion::IbmToSf7, ibm, sf7},
      {CharsetConversion::IsoToIbm, iso, ibm}, {CharsetConversion::IsoToSf7, iso, sf7},
      {CharsetConversion::Sf7ToIbm, sf7, ibm}, {CharsetConversion::Sf7ToIso, sf7, iso},
      {CharsetConversion::None, ibm, ibm},
  };
  for (const auto& c : cases) {
    // Putting plain letters on both sides shows that the conversion leaves its ASCII neighbours
    // alone and works in the middle of a line.
    std::string line = "x" + c.from + "y";
    convertCharset(line, c.conversion);
    // The conversion is printed as a number so the failing case can be named.
    EXPECT_EQ(line, "x" + c.to + "y") << static_cast<int>(c.conversion);
  }
}

TEST(ConvertCharset, LeavesEveryOtherByte) {
  std::string pc = "\x86\x84\x94";
  convertCharset(pc, CharsetConversion::IbmToIso);
  EXPECT_EQ(pc, "\xE5\xE4\xF6");

  std::string sf7 = "a{b";
  convertCharset(sf7, CharsetConversion::Sf7ToIbm);
  EXPECT_EQ(sf7,
            "a\x84"
            "b");

  std::string isoE = "caf\xE9";  // ISO é has no place in the table
  convertCharset(isoE, CharsetConversion::IsoToIbm);
  EXPECT_EQ(isoE, "caf\xE9");

  std::string pcE = "\x82\x81\x90";  // é ü É of the PC are no Scandinavian letters
  convertCharset(pcE, CharsetConversion::IbmToSf7);
  EXPECT_EQ(pcE, "\x82\x81\x90");

  // A raw conversion number past the named ones changes nothing. The line holds one byte from each
  // of the three sets, so any mapping that did run would show.
  for (std::uint8_t beyond : {7, 8, 255}) {
    std::string line = "\x86{\xE5";
    convertCharset(line, beyond);
    EXPECT_EQ(line, "\x86{\xE5") << int{beyond};
  }
}

TEST(FoldedCompare, IsTheNationalComparisonOfTheReader) {
  // A byte and its case partner from the table compare equal within five characters. A pair
  // outside the table stays different.
  EXPECT_EQ(foldedCompare("\x8ERLIG", "\x84rlig", 5), 0);
  EXPECT_NE(foldedCompare("\xA5", "\xA4", 1), 0);
  // A count of 3 stops the comparison before the extra letters of "reply". A count of 6 in the
  // next line reaches past the shorter string, so the lengths then differ.
  EXPECT_EQ(foldedCompare("rep", "reply", 3), 0);
  EXPECT_NE(foldedCompare("replyx", "reply", 6), 0);
  // Without a count the whole strings are compared.
  EXPECT_EQ(foldedCompare("\x90MILE", "\x82mile"), 0);
  EXPECT_NE(foldedCompare("emile", "\x82mile"), 0);
}

TEST(StripTrailing, RemovesEveryTrailingOccurrenceOnly) {
  struct Case {
    std::string line;
    char c;
    std::string result;
  };
  const Case cases[] = {
      {"name  ", ' ', "name"},
      {" in ner ", ' ', " in ner"},
      {"line\n", '\n', "line"},
      {"line\r", '\r', "line"},
      {"", ' ', ""},
      {"   ", ' ', ""},
      {"abc", ' ', "abc"},
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    stripTrailing(line, c.c);
    EXPECT_EQ(line, c.result) << "'" << c.line << "'";
  }
  // Each call strips only its own character from the end. So a CR LF ending needs the newline
  // removed first and the carriage return second.
  std::string crlf = "line\r\n";
  stripTrailing(crlf, '\n');
  stripTrailing(crlf, '\r');
  EXPECT_EQ(crlf, "line");
}

TEST(SplitWords, SplitsAtSingleBlanks) {
  struct Case {
    std::string line;
    int count;
    std::array<std::string, 4> words;
  };
  // Every single blank ends a word, so two blanks give an empty word. At most four words are kept.
  // Slots past the count keep their old text.
  const Case cases[] = {
      {"save  x", 3, {"save", "", "x", "old"}}, {"a b c d e", 4, {"a", "b", "c", "d"}},
      {"", 1, {"", "old", "old", "old"}},       {"reply", 1, {"reply", "old", "old", "old"}},
      {"mark ", 2, {"mark", "", "old", "old"}}, {" lead", 2, {"", "lead", "old", "old"}},
      {"a b c d", 4, {"a", "b", "c", "d"}},
  };
  for (const auto& c : cases) {
    CommandWords words;
    // Filling every slot with "old" shows which slots splitWords left untouched.
    words.word.fill("old");
    EXPECT_EQ(splitWords(c.line, words), c.count) << "'" << c.line << "'";
    EXPECT_EQ(words.word, c.words) << "'" << c.line << "'";
  }
}

TEST(SplitWords, CutsLongWordsTo29Characters) {
  const std::string forty(40, 'w');
  CommandWords words;
  // A word longer than 29 characters is cut to its first 29, here from 40.
  EXPECT_EQ(splitWords("save " + forty, words), 2);
  EXPECT_EQ(words.word[1], forty.substr(0, 29));
  EXPECT_EQ(splitWords(forty, words), 1);
  EXPECT_EQ(words.word[0], forty.substr(0, 29));
  // The second word of the earlier line is still there; callers go by the count.
  EXPECT_EQ(words.word[1], forty.substr(0, 29));
}

}  // namespace
}  // namespace common

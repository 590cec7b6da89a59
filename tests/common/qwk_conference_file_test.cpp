#include "common/qwk_conference_file.h"

#include <gtest/gtest.h>

#include <string>

#include "common/conference_file.h"
#include "tests/support/temp_dir.h"

namespace {

using common::QwkConferenceFileResult;
using kavrik::test::TempDir;

const std::string kControlDat =
    "Sample BBS\r\n"
    "Helsinki\r\n"
    "358-0-555\r\n"
    "Sysop Name\r\n"
    "00000,SAMPLE\r\n"
    "03-02-1994,12:00:00\r\n"
    "USER NAME\r\n"
    "\r\n"
    "0\r\n"
    "12\r\n"
    "2\r\n"
    "0\r\n"
    "Main Board\r\n"
    "5\r\n"
    "Local Chat\r\n"
    "17\r\n"
    "Programming\r\n"
    "0\r\n"
    "HELLO\r\n"
    "NEWS\r\n";

TEST(WriteQwkConferenceFile, CopiesTheBbsAndConferenceNamesWithMemberFlags) {
  TempDir dir;
  dir.write("CONTROL.DAT", kControlDat);
  ASSERT_EQ(common::writeQwkConferenceFile(dir.file("CONTROL.DAT"), dir.file("SAMPLE.CNF")),
            QwkConferenceFileResult::Written);
  EXPECT_EQ(dir.read("SAMPLE.CNF"),
            "Sample BBS\r\n"
            "Main Board\r\n+---+--\r\n"
            "Local Chat\r\n+---+--\r\n"
            "Programming\r\n+---+--\r\n");
  common::ConferenceEntry entry;
  ASSERT_EQ(common::findConference(dir.file("SAMPLE.CNF"), "loc", entry),
            common::FindResult::Found);
  EXPECT_TRUE(entry.isSet(common::ConferenceFlag::PrivateAllowed));
  EXPECT_EQ(common::readBbsName(dir.file("SAMPLE.CNF"), "SAMPLE"), "Sample BBS");
}

// "Last" has no number line after it, and the end of the file ends the list after writing it.
TEST(WriteQwkConferenceFile, TheListEndsWithTheFile) {
  TempDir dir;
  // LF line ends and no line end after the last name.
  dir.write("CONTROL.DAT", "BBS\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n0\nMain\n3\nLast");
  ASSERT_EQ(common::writeQwkConferenceFile(dir.file("CONTROL.DAT"), dir.file("X.CNF")),
            QwkConferenceFileResult::Written);
  EXPECT_EQ(dir.read("X.CNF"), "BBS\r\nMain\r\n+---+--\r\nLast\r\n+---+--\r\n");
}

// Any leading number other than zero goes on, so "-3" and " 7 x" count; "0" and "x" end the list
// after "Main".
TEST(WriteQwkConferenceFile, OnlyANumberOfZeroOrNoNumberEndsTheList) {
  struct Case {
    std::string numberLine;
    bool goesOn;
  };
  const Case cases[] = {{"3", true}, {"-3", true}, {" 7 x", true}, {"0", false}, {"x", false}};
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("CONTROL.DAT",
              "BBS\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n0\nMain\n" + c.numberLine + "\nNext\n");
    ASSERT_EQ(common::writeQwkConferenceFile(dir.file("CONTROL.DAT"), dir.file("X.CNF")),
              QwkConferenceFileResult::Written);
    EXPECT_EQ(dir.read("X.CNF"),
              std::string("BBS\r\nMain\r\n+---+--\r\n") + (c.goesOn ? "Next\r\n+---+--\r\n" : ""))
        << c.numberLine;
  }
}

// An existing destination makes the call return AlreadyExists without touching the file.
TEST(WriteQwkConferenceFile, AnExistingConferenceFileStaysUntouched) {
  TempDir dir;
  dir.write("CONTROL.DAT", kControlDat);
  dir.write("SAMPLE.CNF", "edited by hand");
  EXPECT_EQ(common::writeQwkConferenceFile(dir.file("CONTROL.DAT"), dir.file("SAMPLE.CNF")),
            QwkConferenceFileResult::AlreadyExists);
  EXPECT_EQ(dir.read("SAMPLE.CNF"), "edited by hand");
}

// Without CONTROL.DAT no destination is created; with it, a destination in the nonexistent
// directory NO cannot be created.
TEST(WriteQwkConferenceFile, WithoutControlDatNothingIsCreated) {
  TempDir dir;
  EXPECT_EQ(common::writeQwkConferenceFile(dir.file("CONTROL.DAT"), dir.file("SAMPLE.CNF")),
            QwkConferenceFileResult::ControlNotOpened);
  EXPECT_FALSE(dir.exists("SAMPLE.CNF"));
  dir.write("CONTROL.DAT", kControlDat);
  EXPECT_EQ(common::writeQwkConferenceFile(dir.file("CONTROL.DAT"), dir.file("NO/SAMPLE.CNF")),
            QwkConferenceFileResult::NotCreated);
}

}  // namespace

/*
 * Checks the reply text helpers one at a time, then saveReply, which puts their results together
 * into a saved reply. The helpers are date code expansion of the written line, the quote prefix
 * built from an author's initials, redrawing the quote run of a line, picking a random signature
 * line and the editor checksum. SaveHarness fixes the clock and the written line and signature
 * settings. It writes editor text to a temporary file and reads the saved pad file back, so each
 * SaveReply case compares the whole file, CR LF line ends included.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/text_conversions.h"
#include "reader/replies/quoting.h"
#include "reader/replies/save_reply.h"
#include "reader/replies/signature.h"
#include "tests/reader/reader_fixture.h"
#include "tests/support/temp_dir.h"

namespace kavrik::test {
namespace {

TEST(WrittenLine, ExpandsDateAndTimeCodes) {
  const platform::DateTime now{1994, 7, 3, 9, 5, 0, 0};
  struct Case {
    std::string_view text;
    std::string_view expanded;
  };
  // Upper- and lower-case codes give the same fields here: day and month with two digits, the year
  // with four, the hour unpadded ("9") and the minutes with two digits ("05"). An unknown code
  // such as "@x" and a lone trailing "@" stay as written. "@@y" is no escape: the first "@" is
  // kept and "@y" still expands.
  for (const Case& c : std::initializer_list<Case>{
           {"- Written @d-@m-@y at @h:@i", "- Written 03-07-1994 at 9:05"},
           {"@Y@M@D @H@I", "19940703 905"},
           {"@x and @@y", "@x and @1994"},
           {"mail@", "mail@"},
           {"", ""},
       }) {
    EXPECT_EQ(expandWrittenLine(c.text, now), c.expanded) << c.text;
  }
  // Sixty letters plus six four-digit years make 84 characters. Only the first 79 are kept, so the
  // sixth year is lost and the fifth is cut to "199".
  EXPECT_EQ(expandWrittenLine(std::string(60, 'a') + "@y@y@y@y@y@y", now),
            std::string(60, 'a') + "1994199419941994199")
      << "cut at 79 characters";
}

TEST(Quoting, PrefixTakesTheAuthorsInitials) {
  struct Case {
    std::string_view quoteChars, author, prefix;
  };
  // Each "@" in the quote characters becomes the initials: the author's first character and the
  // one after the first space. A third word adds nothing, and a double space makes the second
  // initial a blank. An empty author leaves only the other quote characters, and quote characters
  // without "@" come back unchanged.
  for (const Case& c : std::initializer_list<Case>{
           {"@>", "John Smith", "JS>"},
           {"@>", "Sysop", "S>"},
           {"@>", "John  Smith", "J >"},
           {"@>", "", ">"},
           {" > ", "John Smith", " > "},
           {"@:@", "Ann Bee Cee", "AB:AB"},
       }) {
    EXPECT_EQ(quotePrefix(c.quoteChars, c.author), c.prefix) << c.quoteChars << c.author;
  }
}

TEST(Quoting, DrawLeftRedrawsTheLeadingRun) {
  struct Case {
    std::string_view line, drawn;
  };
  // With drawing on, a line without '>' has its leading blanks replaced by two. A quoted line's
  // leading run of '>' and blanks is rebuilt as its '>' characters, followed by one blank per '>'
  // in these cases when the run held a blank: "> > mixed" gives ">>" and two blanks, and " > late"
  // gives "> late". A run with no blank, as in ">>>deep", stays as it was.
  for (const Case& c : std::initializer_list<Case>{
           {"Hello\n", "  Hello\n"},
           {"   indented\n", "  indented\n"},
           {">quoted\n", ">quoted\n"},
           {">>>deep\n", ">>>deep\n"},
           {">   spaced\n", "> spaced\n"},
           {">> twice\n", ">>  twice\n"},
           {">>   twice\n", ">>  twice\n"},
           {"> > mixed\n", ">>  mixed\n"},
           {" > late\n", "> late\n"},
       }) {
    EXPECT_EQ(quoteLine(c.line, true), c.drawn) << c.line;
    // With drawing off the line comes back exactly as given, quote run included.
    EXPECT_EQ(quoteLine(c.line, false), c.line);
  }
  // Here only an empty line or a line of one blank counts; two blanks already count as text, like
  // a letter.
  EXPECT_TRUE(quotedWithoutPrefix("\n"));
  EXPECT_TRUE(quotedWithoutPrefix(" \n"));
  EXPECT_FALSE(quotedWithoutPrefix("a\n"));
  EXPECT_FALSE(quotedWithoutPrefix("  \n"));
}

TEST(Signature, EveryLineOfTheFileIsPickedAboutEqually) {
  TempDir dir;
  // The file is written in upper case and asked for in lower case. Its last line has no line end,
  // yet it is drawn like the others.
  dir.write("SIGS.TXT", "one\r\ntwo\r\nthree");
  // A fixed seed makes the 3000 draws the same on every run. Each of the three lines is expected
  // about 1000 times, within 150.
  platform::Random random(7);
  std::array<int, 3> counts{};
  for (int i = 0; i < 3000; ++i) {
    const std::optional<std::string> line = pickSignatureLine("sigs.txt", random);
    ASSERT_TRUE(line.has_value());
    if (*line == "one") ++counts[0];
    if (*line == "two") ++counts[1];
    if (*line == "three") ++counts[2];
  }
  for (const int count : counts) EXPECT_NEAR(count, 1000, 150);

  dir.write("EMPTY.TXT", "");
  // An empty file yields an empty line, while a missing file yields no value at all, so a caller
  // can tell the two apart.
  EXPECT_EQ(pickSignatureLine("EMPTY.TXT", random), std::string());
  EXPECT_EQ(pickSignatureLine("MISSING.TXT", random), std::nullopt);
}

TEST(EditorChecksum, FoldsEveryCharacterOfTheTextAndIsZeroWithoutOne) {
  TempDir dir;
  dir.write("LF.MSG", "A\n");
  dir.write("CRLF.MSG", "A\r\n");
  dir.write("EMPTY.MSG", "");
  EXPECT_EQ(editorChecksum("LF.MSG"), 217U);
  // Because the file is read as text, CR LF folds to the same value as a lone LF. An empty file
  // and a missing file both give zero.
  EXPECT_EQ(editorChecksum("CRLF.MSG"), 217U) << "read as text";
  EXPECT_EQ(editorChecksum("EMPTY.MSG"), 0U);
  EXPECT_EQ(editorChecksum("MISSING.MSG"), 0U);
}

struct SaveHarness : ReaderHarness {
  // A fixed moment makes the written line expand to the same text on every run.
  SaveHarness() {
    clock.set({1994, 7, 3, 9, 5, 0, 0});
    k.config.set(cfg::writtenLine, "- Written @d-@m-@y at @h:@i");
    k.config.set(cfg::signature, "- Kavrik");
  }
  // Writes the editor text, requires saveReply to report Saved and returns PAD.1 exactly as
  // written.
  std::string save(std::string_view editorText) {
    dir.write("KAVRIK.MSG", editorText);
    EXPECT_EQ(saveReply(k, "KAVRIK.MSG", "PAD.1"), SaveResult::Saved);
    return dir.read("PAD.1");
  }
  TempDir dir;
};

TEST(SaveReply, WritesTheWrittenLineTheTextAndTheSignature) {
  struct Case {
    std::string_view text, saved;
  };
  // The saved file holds the expanded written line, a blank line, the text with CR LF line ends,
  // then the signature with no line end after it. "Hi\nthere\n" gets one blank line before the
  // signature, and "Hi\n\n" gets the same single one, so the text's own trailing empty line is not
  // added to it. "Hi" without a line end gets one CR LF and no blank line. Empty text leaves one
  // more empty line after the heading.
  for (const Case& c : std::initializer_list<Case>{
           {"Hi\nthere\n", "- Written 03-07-1994 at 9:05\r\n\r\nHi\r\nthere\r\n\r\n- Kavrik"},
           {"Hi\n\n", "- Written 03-07-1994 at 9:05\r\n\r\nHi\r\n\r\n- Kavrik"},
           {"Hi", "- Written 03-07-1994 at 9:05\r\n\r\nHi\r\n- Kavrik"},
           {"", "- Written 03-07-1994 at 9:05\r\n\r\n\r\n- Kavrik"},
       }) {
    // A fresh harness per case starts each case with an empty directory and the settings above.
    SaveHarness h;
    EXPECT_EQ(h.save(c.text), c.saved) << c.text;
  }
}

TEST(SaveReply, ConvertsTextAndSignatureButNotTheWrittenLine) {
  SaveHarness h;
  h.k.config.set(cfg::outgoingConversion,
                 static_cast<std::uint8_t>(common::CharsetConversion::IbmToIso));
  // The outgoing conversion applies only to the text: the written line's byte reaches the file
  // unchanged and only its code is expanded, while both text bytes come out converted. An empty
  // signature adds nothing, not even the separating line end.
  h.k.config.set(cfg::writtenLine, "\x84 @y");
  h.k.config.set(cfg::signature, "");
  EXPECT_EQ(h.save("\x84\x94\n"), "\x84 1994\r\n\r\n\xe4\xf6\r\n");
}

TEST(SaveReply, TakesTheSignatureFromAFileOrGoesOnWithoutOne) {
  SaveHarness h;
  // An empty written line drops both the heading and its blank line.
  h.k.config.set(cfg::writtenLine, "");
  // A leading "@" names a signature file. The file is found whatever the case of its name, and its
  // date codes expand like those of the written line.
  h.k.config.set(cfg::signature, "@sig.txt");
  h.dir.write("SIG.TXT", "Greetings on @d.@m.");
  EXPECT_EQ(h.save("Hi\n"), "Hi\r\n\r\nGreetings on 03.07.");

  // With the file missing, the reply is still saved, without signature or separator, and the two
  // notices name the file in upper case.
  h.k.config.set(cfg::signature, "@gone.txt");
  EXPECT_EQ(h.save("Hi\n"), "Hi\r\n");
  const std::string screen = h.console.screen().dump();
  EXPECT_NE(screen.find("Could not open signature file GONE.TXT."), std::string::npos);
  EXPECT_NE(screen.find("Signature insertion aborted."), std::string::npos);
}

TEST(SaveReply, AReplyFileThatCannotBeWrittenIsReportedAndNotLeftBehind) {
  SaveHarness h;
  h.dir.write("KAVRIK.MSG", "Hi\n");
  // A directory that does not exist cannot hold the reply, and a missing editor file is reported
  // before anything is written. In both cases no PAD.1 remains and the editor file keeps its
  // content.
  EXPECT_EQ(saveReply(h.k, "KAVRIK.MSG", "NODIR/PAD.1"), SaveResult::ReplyFileNotWritten);
  EXPECT_EQ(saveReply(h.k, "NONE.MSG", "PAD.1"), SaveResult::EditorFileNotOpened);
  EXPECT_FALSE(h.dir.exists("PAD.1"));
  EXPECT_EQ(h.dir.read("KAVRIK.MSG"), "Hi\n");
}

}  // namespace
}  // namespace kavrik::test

// New messages and replies written from read mode, with small shell scripts as the editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/reader/reading/read_mode_support.h"

namespace kavrik::test {
namespace {

// The fixture pads hold General #101 from Ann Author to All ("Hello all," and "welcome."),
// and for OMEN #1234 in 5:General Chat, then the private #1240 from Bob Builder.
constexpr std::string_view kAppend = "printf 'My answer.\\n' >> \"$1\"\n";
// Every saved reply file starts with this line and a blank line. After it come the text, a blank
// line and the "- Kavrik" tag, as the expected file contents below show.
constexpr std::string_view kWritten = "- Written 02-03-1994 at 9:05\r\n\r\n";

struct WritingHarness : ReadModeHarness {
  // Every harness starts with the kAppend editor, which adds one "My answer." line to the file it
  // is given. Tests that need to look at the text the editor was handed replace it with a script
  // that first copies the file to quoted.txt.
  explicit WritingHarness(PadSystem system = PadSystem::Grab) : ReadModeHarness(system) {
    editor(kAppend);
  }

  // The editor becomes a script with this body; it gets the file name as $1.
  void editor(std::string_view body) {
    // The shebang line lets the file run directly. Without the owner permissions on the next line,
    // starting it would fail the way the "could not start" case does.
    dir.write("editor.sh", "#!/bin/sh\n" + std::string(body));
    std::filesystem::permissions(dir.path() / "editor.sh", std::filesystem::perms::owner_all);
    k.config.set(cfg::editorPath, dir.file("editor.sh"));
  }
  std::string upload(std::string_view name) const {
    return dir.file("upload/" + std::string(name));
  }
  std::string uploaded(std::string_view name) const {
    return dir.read("upload/" + std::string(name));
  }
  bool uploadedExists(std::string_view name) const {
    return dir.exists("upload/" + std::string(name));
  }
  // Returns an empty string when no index exists, so tests can expect "" both for "never written"
  // and for "nothing left in it".
  std::string index() const { return dir.exists(indexName()) ? dir.read(indexName()) : ""; }
  std::string indexName() const { return k.session.padBase + ".IDR"; }
  // The script still stood at the read prompt when it ran dry.
  void expectBackAtPrompt() const {
    // Looks only at the prompt line, and dumps the whole screen on failure so the reason the
    // script stopped can be seen.
    EXPECT_NE(promptLine().find("Read Command:"), std::string::npos) << console.screen().dump();
  }
};

// SYSTEM12.BBS: the BBS name head, then a rights record per conference.
std::string omenRights(bool writeGeneral) {
  // The first byte is the name's length, 8 for "Omen BBS", and zero bytes pad the head to 41
  // bytes. Each 20-byte record that follows starts with a conference number, 5 or 12 here, the
  // numbers used by the BNAMES12.BBS lines in the rights test. The record's second byte is its
  // write flag; writeGeneral turns it off for conference 5, which gives the "no write rights"
  // refusal below.
  std::string file(1, '\x08');
  file += "Omen BBS";
  file.resize(41, '\0');
  std::string general(20, '\0');
  general[0] = 5;
  general[1] = writeGeneral ? 1 : 0;
  std::string local(20, '\0');
  local[0] = 12;
  local[1] = 1;
  return file + general + local;
}

// Read message 0, then the command.
std::string afterFirst(std::string_view keys) {
  // kEnterCommand comes first so a message has been read before the reply command; replying needs
  // a message to answer.
  return std::string(kEnterCommand) + std::string(keys);
}

TEST(Reply, QuotesTheAnsweredMessageAndSavesTheReplyAndItsRecord) {
  WritingHarness h;
  // The five Enters after "reply" take the default answer at each prompt. The record written to
  // the index carries the answered message's number and sender, "101 Ann Author", on one line. The
  // LF line ends the editor wrote come back as CR LF in the saved file, and the editor file
  // KAVRIK.MSG is gone once the reply is saved.
  h.editor("cp \"$1\" quoted.txt\nprintf 'My answer.\\n' >> \"$1\"\n");
  EXPECT_EQ(h.run(afterFirst("reply\r\r\r\r\r")), std::nullopt);
  h.expectBackAtPrompt();

  EXPECT_EQ(h.dir.read("quoted.txt"), ">Hello all,\r\n>welcome.\r\n");
  EXPECT_EQ(h.uploaded("PADNAME.1"),
            std::string(kWritten) + ">Hello all,\r\n>welcome.\r\nMy answer.\r\n\r\n- Kavrik");
  EXPECT_EQ(h.index(), "** REPLY\r\nGeneral\r\n" + h.upload("PADNAME.1") +
                           "\r\n101 Ann Author\r\nWelcome\r\nn\r\n");
  EXPECT_TRUE(h.shows("Message saved."));
  EXPECT_FALSE(h.dir.exists("KAVRIK.MSG"));
  EXPECT_EQ(h.k.header.conference, "General");
}

TEST(Reply, QuotePrefixCarriesInitialsAndDrawLeftOnAQwkPad) {
  WritingHarness h(PadSystem::Qwk);
  // The "@" in the quote characters becomes the initials of the quoted sender, Bob Builder, so the
  // prefix is "BB>". His own quoted line "> Hello all," then reads "BB>> Hello all,".
  h.k.config.set(cfg::quoteChars, "@>");
  h.k.config.set(cfg::drawLeft, 1);
  h.editor("cp \"$1\" quoted.txt\nprintf 'Yes.\\n' >> \"$1\"\n");
  // Message 1 quotes "> Hello all," of message 0.
  EXPECT_EQ(h.run(enters(2) + "reply\r\r\r\r\r"), std::nullopt);
  EXPECT_EQ(h.dir.read("quoted.txt"), "BB>> Hello all,\r\nBB>  Thanks.\r\n");
  EXPECT_EQ(h.index(), "** REPLY\r\nGeneral\r\n" + h.upload("PADNAME.1") +
                           "\r\n102 Bob Builder\r\nWelcome\r\nn\r\n");
}

TEST(Reply, TheQuoteEndsWhereTheNextMessageBegins) {
  WritingHarness h;
  // GRABDEMO's first message declares six lines and has five after its blank line.
  h.k.padFiles.close();
  std::filesystem::remove(h.dir.path() / "PADNAME.IDX");
  std::filesystem::remove(h.dir.path() / "PADNAME.NDX");
  h.writePad(fixture("GRABDEMO"));
  ASSERT_TRUE(openPadIndex(h.k));
  h.editor("cp \"$1\" quoted.txt\nprintf 'Yes.\\n' >> \"$1\"\n");
  EXPECT_EQ(h.run(afterFirst("reply\r\r\r\r\r")), std::nullopt);
  // The quote keeps a line that looks like a message header but sits inside the text. It holds
  // five lines, not the six the message declares.
  EXPECT_EQ(h.dir.read("quoted.txt"),
            ">Hello all,\r\n>General message #99 from Quoted Person to All.\r\n"
            ">the line above is a quote and is no message.\r\n>Bye\r\n>Ann\r\n");
}

TEST(Reply, IntoAnotherConferenceIsFiledAsANewMessage) {
  WritingHarness h;
  // Typing "tech" at the conference prompt changes the kind to ENTER. The receiver line then holds
  // only the name, with no message number, and the subject "Welcome" carries over.
  EXPECT_EQ(h.run(afterFirst("reply\rtech\r\rny")), std::nullopt);
  // Found only in another message of the pad, the name stays as typed.
  EXPECT_EQ(h.index(),
            "** ENTER\r\ntech\r\n" + h.upload("PADNAME.1") + "\r\nAnn Author\r\nWelcome\r\ny\r\n");
}

TEST(NewMessage, ToAllIsPublicWithoutAQuestion) {
  WritingHarness h;
  // No privacy question is asked for All, so no answer key follows the subject, and the record's
  // last line is "n".
  EXPECT_EQ(h.run("enter\r\r\rHi there\r"), std::nullopt);
  h.expectBackAtPrompt();
  EXPECT_TRUE(h.shows("Send message to (CR for All): All"));
  EXPECT_EQ(h.uploaded("PADNAME.1"), std::string(kWritten) + "My answer.\r\n\r\n- Kavrik");
  EXPECT_EQ(h.index(),
            "** ENTER\r\nGeneral\r\n" + h.upload("PADNAME.1") + "\r\nAll\r\nHi there\r\nn\r\n");
}

TEST(NewMessage, ToAllInCapitalsIsPublicToo) {
  WritingHarness h;
  // The receiver is checked for All without regard to case, yet it is stored as typed, "ALL".
  EXPECT_EQ(h.run("enter\r\rALL\rHi\r"), std::nullopt);
  EXPECT_FALSE(h.shows("Private message"));
  EXPECT_EQ(h.index(),
            "** ENTER\r\nGeneral\r\n" + h.upload("PADNAME.1") + "\r\nALL\r\nHi\r\nn\r\n");
}

TEST(NewMessage, TakesTheReceiverFromTheCommandAndAsksForPrivacy) {
  WritingHarness h;
  // Because PADNAME.1 already exists, the reply gets the next free number, 2. The stale KAVRIK.MSG
  // checks that the editor is handed a fresh file; otherwise that text would end up in the reply.
  h.dir.write("upload/PADNAME.1", "an earlier reply");
  h.dir.write("KAVRIK.MSG", "last week's text\n");
  EXPECT_EQ(h.run("enter bob builder\r\r\rHello Bob\ry"), std::nullopt);
  EXPECT_TRUE(h.shows("Private message (Enter=N): Y"));
  EXPECT_EQ(h.uploaded("PADNAME.2"), std::string(kWritten) + "My answer.\r\n\r\n- Kavrik")
      << "a stale editor file is not taken for the new text";
  EXPECT_EQ(h.index(), "** ENTER\r\nGeneral\r\n" + h.upload("PADNAME.2") +
                           "\r\nbob builder\r\nHello Bob\r\ny\r\n");
}

TEST(NewMessage, AnEmptySavedFileIsAMessage) {
  WritingHarness h;
  // The script empties the file. An empty body still counts as a saved message, so the file holds
  // only the header, a blank line and the tag.
  h.editor(": > \"$1\"\n");
  EXPECT_EQ(h.run("enter\r\r\rEmpty\r"), std::nullopt);
  EXPECT_EQ(h.uploaded("PADNAME.1"), std::string(kWritten) + "\r\n- Kavrik");
}

TEST(NewMessage, IsSavedOnEveryKindOfPad) {
  struct Case {
    PadSystem system;
    std::string_view conference, replyFile;
  };
  for (const Case& c : std::initializer_list<Case>{
           {PadSystem::Grab, "General", "PADNAME.1"},
           {PadSystem::Qwk, "General", "PADNAME.1"},
           {PadSystem::Omen, "General Chat", "NEWMSG12.1"},
       }) {
    WritingHarness h(c.system);
    // The rights file is written for every kind of pad, but only the Omen case writes into
    // "General Chat" and into a NEWMSG12 reply file.
    h.dir.write("SYSTEM12.BBS", omenRights(true));
    EXPECT_EQ(h.run("enter\r\r\rNews\r"), std::nullopt);
    h.expectBackAtPrompt();
    EXPECT_EQ(h.uploaded(c.replyFile), std::string(kWritten) + "My answer.\r\n\r\n- Kavrik");
    EXPECT_EQ(h.index(), "** ENTER\r\n" + std::string(c.conference) + "\r\n" +
                             h.upload(c.replyFile) + "\r\nAll\r\nNews\r\nn\r\n");
  }
}

TEST(Writing, EndsWithoutAReplyWhenTheEditorLeavesNothingNew) {
  struct Case {
    std::string_view name, editor, keys, shown;
  };
  // In each case the editor produces nothing new, so every case must end with "Message aborted.",
  // no KAVRIK.MSG, no reply file and an empty index. Only the fourth case points the editor path
  // at a file that does not exist.
  for (const Case& c : std::initializer_list<Case>{
           {"left without saving", "exit 0\n", "enter\r\r\rSubject\r", "Message aborted."},
           {"deleted the file", "rm -f \"$1\"\n", "enter\r\r\rSubject\r", "Message aborted."},
           {"changed nothing", "exit 0\n", "\x18\rreply\r\r\r\r\r", "Message aborted."},
           {"could not start", "", "enter\r\r\rSubject\r", "Exec error: "},
       }) {
    WritingHarness h;
    h.editor(c.editor);
    if (c.editor.empty()) h.k.config.set(cfg::editorPath, h.dir.file("no-such-editor"));
    EXPECT_EQ(h.run(c.keys), std::nullopt) << c.name;
    h.expectBackAtPrompt();
    EXPECT_TRUE(h.shows(c.shown)) << c.name << "\n";
    EXPECT_TRUE(h.shows("Message aborted.")) << c.name;
    EXPECT_FALSE(h.dir.exists("KAVRIK.MSG")) << c.name;
    EXPECT_FALSE(h.uploadedExists("PADNAME.1")) << c.name;
    EXPECT_EQ(h.index(), "") << c.name;
  }
}

TEST(Writing, EscOrAnEmptyAnswerAbortsBeforeTheEditor) {
  for (const std::string_view keys : {
           "enter\r\x1b",
           "enter\r\r\r\r",
           "enter john\r\r\rSubject\r\x1b",
           "\x18\rreply\r\r\x18\r",
           "\x18\rreply\r\r\r\x1b",
           "\x18\rreply\r\r\r\r\x1b",
       }) {
    WritingHarness h;
    // If the editor ever started it would create "ran", so the absence of that file shows the
    // abort came before the editor.
    h.editor("touch ran\n");
    EXPECT_EQ(h.run(keys), std::nullopt) << keys;
    h.expectBackAtPrompt();
    EXPECT_TRUE(h.shows("Message aborted.")) << keys;
    EXPECT_FALSE(h.dir.exists("ran")) << keys;
    EXPECT_FALSE(h.dir.exists("KAVRIK.MSG")) << keys;
    EXPECT_EQ(h.index(), "") << keys;
  }
}

TEST(Writing, AReplyThatCannotBeSavedKeepsTheTextInTheEditorFile) {
  WritingHarness h;
  // The upload directory does not exist, so the reply file cannot be written. The editor's text
  // stays in KAVRIK.MSG with its LF line ends.
  h.k.config.set(cfg::uploadDir, h.dir.file("missing"));
  const std::string earlier =
      "** ENTER\r\nGeneral\r\n" + h.dir.file("missing/PADNAME.1") + "\r\nAll\r\nEarlier\r\nn\r\n";
  h.dir.write(h.indexName(), earlier);
  EXPECT_EQ(h.run("enter\r\r\rLost?\r"), std::nullopt);
  EXPECT_TRUE(h.shows("for writing."));
  EXPECT_FALSE(h.shows("Message saved."));
  EXPECT_EQ(h.dir.read("KAVRIK.MSG"), "My answer.\n");
  // The index had this one record before the command ran and must hold only that afterwards;
  // nothing is left behind for the lost reply.
  EXPECT_EQ(h.index(), earlier) << "no record stands for a reply that was not saved";
}

TEST(Writing, ARecordThatCannotBeTakenOutAgainIsReported) {
  WritingHarness h;
  h.k.config.set(cfg::uploadDir, h.dir.file("missing"));
  // A directory named KAVRIK.TMP blocks the rewrite that would take the failed reply's record out
  // of the index, and that second failure is reported too.
  std::filesystem::create_directory(h.dir.path() / "KAVRIK.TMP");
  EXPECT_EQ(h.run("enter\r\r\rLost?\r"), std::nullopt);
  EXPECT_TRUE(h.shows("for writing."));
  EXPECT_TRUE(h.shows("Could not open KAVRIK.TMP for writing."));
  EXPECT_EQ(h.dir.read("KAVRIK.MSG"), "My answer.\n");
}

TEST(Writing, AnIndexThatCannotBeOpenedEndsTheCommandWithoutAReplyFile) {
  WritingHarness h;
  // The index path is a directory, so it cannot be opened for appending. No reply file and no
  // KAVRIK.MSG follow, which shows the command stops before the editor.
  std::filesystem::create_directory(h.dir.path() / h.indexName());
  EXPECT_EQ(h.run(afterFirst("reply\r\r\r\r\r")), std::nullopt);
  EXPECT_TRUE(h.shows("Could not open PADNAME.IDR for writing/appending."));
  EXPECT_FALSE(h.uploadedExists("PADNAME.1"));
  EXPECT_FALSE(h.dir.exists("KAVRIK.MSG"));
}

TEST(Writing, TooManyReplyFilesEndsTheCommandAtOnce) {
  WritingHarness h;
  // With PADNAME.1 to PADNAME.999 all taken, no number is left. The command ends right after
  // "enter", before any question is asked.
  for (int n = 1; n <= 999; ++n) h.dir.write("upload/PADNAME." + std::to_string(n), "");
  EXPECT_EQ(h.run("enter\r"), std::nullopt);
  EXPECT_TRUE(h.shows("Too many replyfiles."));
  EXPECT_TRUE(h.shows("Maximum number of 999 replies exceeded."));
  h.expectBackAtPrompt();
}

// The conference file of the fixture pad: General as it is, Local Chat read-only, Tech a
// no-reply conference, then a mail conference, one the user is not a member of, and a
// non-alias one.
constexpr std::string_view kConferenceFile =
    "Demo BBS\r\n"
    "General\r\n++--++-\r\n"
    "Local Chat\r\n+-+-++-\r\n"
    "Tech\r\n+---+++\r\n"
    "Mail Box\r\n+--+---\r\n"
    "Outside\r\n----+--\r\n"
    "Real Names\r\n+---+--\r\n";

TEST(ConferenceRights, RefusalsAndQuestionsComeBeforeTheEditor) {
  struct Case {
    std::string_view keys, shown;
    bool written;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"enter\rlocal\r", "This is a read-only conference.", false},
           {"enter\rnowhere\r", "Conference does not exist.", false},
           {"enter\routs\r\r", "You are not member of this conference. Continue anyway", false},
           {"enter\routs\ry\rSubject\r", "Outside", true},
           {"enter bob\rtech\r\rSubject\r\r", "Private message (Enter=N): N", true},
       }) {
    WritingHarness h;
    h.dir.write("PADNAME.CNF", kConferenceFile);
    EXPECT_EQ(h.run(c.keys), std::nullopt) << c.keys;
    h.expectBackAtPrompt();
    EXPECT_TRUE(h.shows(c.shown)) << c.keys << "\n";
    EXPECT_EQ(h.uploadedExists("PADNAME.1"), c.written) << c.keys;
  }
}

TEST(ConferenceRights, ANoReplyConferenceRefusesRepliesOnly) {
  WritingHarness h;
  h.dir.write("PADNAME.CNF", kConferenceFile);
  EXPECT_EQ(h.run(afterFirst("reply\rtech\r")), std::nullopt);
  EXPECT_TRUE(h.shows("This is a no-reply conference."));
  // The refusal comes before anything is written, so the index stays empty.
  EXPECT_EQ(h.index(), "");
}

TEST(ConferenceRights, AMailConferenceWantsANamedReceiverAndIsPublic) {
  WritingHarness h;
  h.dir.write("PADNAME.CNF", kConferenceFile);
  // In the mail conference the receiver prompt offers no "CR for All" default, so the empty answer
  // aborts. With a named receiver the record is still public, "n".
  EXPECT_EQ(h.run("enter\rmail\r\r"), std::nullopt);
  EXPECT_TRUE(h.shows("             Send message to: "));
  EXPECT_TRUE(h.shows("Message aborted."));

  WritingHarness named;
  named.dir.write("PADNAME.CNF", kConferenceFile);
  EXPECT_EQ(named.run("enter sysop\rmail\r\rQuestion\r"), std::nullopt);
  EXPECT_EQ(named.index(), "** ENTER\r\nMail Box\r\n" + named.upload("PADNAME.1") +
                               "\r\nsysop\r\nQuestion\r\nn\r\n");
}

TEST(ConferenceRights, AReplyIntoANonAliasConferenceAsksForTheRealName) {
  WritingHarness h;
  h.dir.write("PADNAME.CNF", kConferenceFile);
  // General allows aliases, so its sender's name may be one.
  EXPECT_EQ(h.run(afterFirst("reply\rreal\r\x18"
                             "Ann Real\r\rn\r")),
            std::nullopt);
  EXPECT_TRUE(h.shows("This is a non-alias conference."));
  EXPECT_TRUE(h.shows("You must tell Kavrik receiver's real name."));
  EXPECT_EQ(h.index(), "** ENTER\r\nReal Names\r\n" + h.upload("PADNAME.1") +
                           "\r\nAnn Real\r\nWelcome\r\nn\r\n");
}

TEST(ConferenceRights, WithoutAConferenceFileAConferenceNotInThePadIsAsked) {
  WritingHarness h;
  // Without PADNAME.CNF only the conferences found in the pad are known. The y answer goes on, and
  // "elsewhere" is filed as typed.
  EXPECT_EQ(h.run("enter\relsewhere\ry\rSubject\r"), std::nullopt);
  EXPECT_TRUE(h.shows("Conference not in pad. Continue anyway (y/N)? y"));
  EXPECT_EQ(h.index(),
            "** ENTER\r\nelsewhere\r\n" + h.upload("PADNAME.1") + "\r\nAll\r\nSubject\r\nn\r\n");
}

TEST(OmenWriting, AReplyQuotesUpToTheNextMessageAndDefaultsToPrivate) {
  WritingHarness h(PadSystem::Omen);
  h.dir.write("SYSTEM12.BBS", omenRights(true));
  h.editor("cp \"$1\" quoted.txt\nprintf 'Yes.\\n' >> \"$1\"\n");
  // The third message is the private #1240 from Bob Builder. Its quote stops before the next
  // message, and the privacy question defaults to Y. The conference is stored in the lowercase it
  // was typed in.
  EXPECT_EQ(h.run(enters(2) + "reply\rgeneral\r\r\r\r"), std::nullopt);
  h.expectBackAtPrompt();
  EXPECT_TRUE(h.shows("Private message (Enter=Y): Y"));
  EXPECT_EQ(h.dir.read("quoted.txt"), ">Thanks.\r\n");
  EXPECT_EQ(h.index(), "** REPLY\r\ngeneral\r\n" + h.upload("NEWMSG12.1") +
                           "\r\n1240 Bob Builder\r\nWelcome back\r\ny\r\n");
}

TEST(OmenWriting, RightsComeFromTheNamesAndRightsFiles) {
  struct Case {
    std::string_view keys, shown;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"enter\rgeneral\r", "You don't have write rights on this conference."},
           {"enter\rnowhere\r", "Conference does not exist."},
       }) {
    WritingHarness h(PadSystem::Omen);
    // With the write flag of conference 5 off, "general" is refused. "nowhere" matches no
    // conference at all.
    h.dir.write("SYSTEM12.BBS", omenRights(false));
    EXPECT_EQ(h.run(c.keys), std::nullopt);
    EXPECT_TRUE(h.shows(c.shown)) << c.keys;
    EXPECT_TRUE(h.shows("Message aborted.")) << c.keys;
  }

  WritingHarness broken(PadSystem::Omen);
  broken.dir.write("SYSTEM12.BBS", omenRights(true));
  // The middle line has no colon, so reading the names file fails before any reply file is made.
  broken.dir.write("BNAMES12.BBS", "5: General Chat\r\nno colon here\r\n12: Local Chat\r\n");
  EXPECT_EQ(broken.run("enter\rlocal\r"), std::nullopt);
  EXPECT_TRUE(broken.shows("Error in bnames12.bbs."));
  EXPECT_FALSE(broken.uploadedExists("NEWMSG12.1"));

  WritingHarness missing(PadSystem::Omen);
  // No SYSTEM12.BBS is written here, and its absence alone ends the command.
  EXPECT_EQ(missing.run("enter\rlocal\r"), std::nullopt);
  EXPECT_TRUE(missing.shows("Could not open SYSTEM12.BBS for reading."));
}

TEST(OmenWriting, NinetyNineReplyFilesAreTheLimit) {
  WritingHarness h(PadSystem::Omen);
  // On Omen pads the limit is 99, so filling NEWMSG12.1 to NEWMSG12.99 ends the reply command at
  // once.
  for (int n = 1; n <= 99; ++n) h.dir.write("upload/NEWMSG12." + std::to_string(n), "");
  EXPECT_EQ(h.run(afterFirst("reply\r")), std::nullopt);
  EXPECT_TRUE(h.shows("Too many replyfiles."));
  EXPECT_TRUE(h.shows("Omen system has a limit of 99 messages."));
}

}  // namespace
}  // namespace kavrik::test

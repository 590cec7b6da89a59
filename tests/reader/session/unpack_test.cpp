#include "reader/session/unpack.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reader/session/archive_unpack.h"
#include "tests/reader/session/session_scenario.h"

namespace kavrik::test {
namespace {

using std::string_literals::operator""s;

TEST(ArchiveKindOf, FirstBytesDecideInTheirOrder) {
  const struct {
    std::string bytes;
    ArchiveKind kind;
  } cases[] = {
      {"PK\x03\x04rest"s, ArchiveKind::Zip},
      {"pk\x03\x04"s, ArchiveKind::Zip},
      {"PK\x05\x06"s, ArchiveKind::None},  // an empty ZIP's end record is no packet
      {"\x60\xEA\x2E\x00"s, ArchiveKind::Arj},
      {"\x1F\x00-lh5-"s, ArchiveKind::Lzh},
      {"xx-LH0-"s, ArchiveKind::Lzh},
      {"-lh5-"s, ArchiveKind::None},  // the mark belongs at byte 2
      {"ZOO 2.10 Archive."s, ArchiveKind::Zoo},
      {"zoo and other animals\r\n"s, ArchiveKind::Zoo},
      {"\x1A\x02NAME"s, ArchiveKind::Arc},
      {"\x1A"s, ArchiveKind::Arc},
      {"PK"s, ArchiveKind::None},
      {""s, ArchiveKind::None},
      {"Message #1 from A to B\r\n"s, ArchiveKind::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(archiveKindOf(c.bytes), c.kind) << c.bytes;
  }
}

// A program that writes each argument it got on a line of ARGS.
void writeRecorder(const TempDir& dir) {
  dir.write("record", "#!/bin/sh\nfor a; do printf '%s\\n' \"$a\"; done > ARGS\n");
  std::filesystem::permissions(dir.path() / "record", std::filesystem::perms::owner_all);
}

struct UnpackTest : SessionScenario {
  UnpackResult unpack(std::string_view path) { return unpackPacket(h.k, path); }
};

TEST_F(UnpackTest, TheKindsCommandRunsWithThePacketAsOneArgument) {
  writeRecorder(dir);
  std::filesystem::create_directory(dir.path() / "my downloads");
  const struct {
    const char* name;
    std::string bytes;
    TextField command;
    const char* configured;
    ArchiveKind kind;
    const char* before;  // the arguments before the packet path, and after it
    const char* after;
  } cases[] = {
      {"MYBBS.QWK", "PK\x03\x04junk"s, cfg::unpackZip, "./record -o @p", ArchiveKind::Zip, "-o\n",
       ""},
      {"OMEN12.ARJ", "\x60\xEAjunk"s, cfg::unpackArj, "./record e @P -y", ArchiveKind::Arj, "e\n",
       "-y\n"},
      {"MYBBS.DAT", "\x00\x00-lh5-"s, cfg::unpackLzh, "./record e @p", ArchiveKind::Lzh, "e\n", ""},
      {"MY;BBS $X.TXT", "zoo, not a pad"s, cfg::unpackZoo, "./record @p", ArchiveKind::Zoo, "", ""},
      {"MYBBS.ARC", "\x1A\x08"s, cfg::unpackArc, "./record e @p", ArchiveKind::Arc, "e\n", ""},
  };
  for (const auto& c : cases) {
    h.k.config.set(c.command, c.configured);
    const std::string path = "my downloads/" + std::string(c.name);
    dir.write(path, c.bytes);
    EXPECT_EQ(unpack(path), UnpackResult::Done) << c.name;
    EXPECT_EQ(h.k.session.archiveKind, c.kind) << c.name;
    // Whole, since the unpacker runs in a directory of its own.
    EXPECT_EQ(dir.read("ARGS"), c.before + (dir.path() / path).string() + "\n" + c.after) << c.name;
  }

  // A command without a blank is all program.
  h.k.config.set(cfg::unpackZip, "./record");
  EXPECT_EQ(unpack("my downloads/MYBBS.QWK"), UnpackResult::Done);
  EXPECT_EQ(dir.read("ARGS"), "");
  // The packet is named as it lies on disk, whatever case the user typed.
  h.k.config.set(cfg::unpackZip, "./record @p");
  EXPECT_EQ(unpack("MY DOWNLOADS/mybbs.qwk"), UnpackResult::Done);
  EXPECT_EQ(dir.read("ARGS"), (dir.path() / "my downloads/MYBBS.QWK").string() + "\n");
  // A packet name that looks like an option stays a file name.
  dir.write("-D.ZIP", "PK\x03\x04junk"s);
  EXPECT_EQ(unpack("-D.ZIP"), UnpackResult::Done);
  EXPECT_EQ(dir.read("ARGS"), (dir.path() / "-D.ZIP").string() + "\n");
}

TEST_F(UnpackTest, AnUnpackerThatCannotStartIsReported) {
  dir.write("DL/MYBBS.ZIP", "PK\x03\x04junk"s);
  h.k.config.set(cfg::unpackZip, "no-such-unzip -o @p");
  h.console.type(" ");
  EXPECT_EQ(unpack("DL/MYBBS.ZIP"), UnpackResult::Failed);
  EXPECT_EQ(h.row(12).substr(19, 41), "\xBA Exec error: Invalid path or filename  \xBA");
  const std::string status = "Press any key to continue...  (could not start no-such-unzip)";
  EXPECT_EQ(h.row(25).substr(0, status.size()), status);
  EXPECT_EQ(h.console.keysLeft(), 0u);
  // The unpacker's own failure is not Kavrik's: what it wrote is judged later.
  h.k.config.set(cfg::unpackZip, "false @p");
  EXPECT_EQ(unpack("DL/MYBBS.ZIP"), UnpackResult::Done);
  EXPECT_EQ(h.k.session.archiveKind, ArchiveKind::Zip);
}

TEST_F(UnpackTest, APacketThatVanishedIsNamedInUpperCase) {
  h.k.session.archiveKind = ArchiveKind::Lzh;
  EXPECT_THROW(unpack("DL/gone.zip"), ScriptRanDry);
  EXPECT_TRUE(onScreen("Could not open DL/GONE.ZIP for reading"));
  EXPECT_EQ(h.k.session.archiveKind, ArchiveKind::None);
  h.console.type(" ");
  EXPECT_EQ(unpack("DL/gone.zip"), UnpackResult::Failed);
}

TEST_F(UnpackTest, APlainPadIsCopiedInDosTextMode) {
  // LF becomes CR LF, CR LF stays, and a Ctrl-Z ends the text.
  dir.write("DL/MYBBS.TXT", "Line one\nLine two\r\nLast\x1Ajunk after the end"s);
  EXPECT_EQ(unpack("DL/MYBBS.TXT"), UnpackResult::Done);
  EXPECT_TRUE(onScreen("Unpacked pad"));
  EXPECT_EQ(h.k.session.archiveKind, ArchiveKind::None);
  EXPECT_EQ(dir.read("MYBBS"), "Line one\r\nLine two\r\nLast");
  EXPECT_EQ(h.k.screen().cursorShape(), platform::CursorShape::Hidden);

  // An empty file is an empty pad; the pad opening judges it.
  dir.write("DL/EMPTY.TXT", "");
  EXPECT_EQ(unpack("DL/EMPTY.TXT"), UnpackResult::Done);
  EXPECT_TRUE(dir.exists("EMPTY"));
  EXPECT_EQ(dir.read("EMPTY"), "");
}

// An "unpacker" that leaves in its working directory what a hostile archive could carry.
void writeHostileUnpacker(const TempDir& dir) {
  dir.write(
      "hostile",
      "#!/bin/sh\n"
      "for f in KAVRIK.CFG MYBBS.CFG MYBBS.IDR MYBBS.IDX MYBBS.NDX OLD.IDX MINE.CNF \\\n"
      "    OLD NEWMSG34.TXT BNAMES34.BBS RETURN12.ZIP KAVRIK.MSG KAVRIK.TMP readmenu.ans \\\n"
      "    PICKMENU.ANS TELIX.CFS OTHER.QWP MYBBS.CTL MYBBS.REP MYBBS.1 MYBBS.012 MYBBS.QWE \\\n"
      "    other.qwe SIGS.TXT; do\n"
      "  echo planted > $f; done\n"
      "for f in MYBBS CONTROL.DAT 000.NDX OMEN12.IDX NEW.CNF newfiles.dat NEWS WELCOME.ANS \\\n"
      "    BLT-0.1 NEWMSG56.TXT; do\n"
      "  echo packet > $f; done\n"
      "chmod 6755 MYBBS\n"
      "echo planted > .profile; echo planted > 'A\\KAVRIK.CFG'\n"
      "ln -s /dev/zero LINK.DAT; mkfifo PIPE.DAT; mkdir SUB; echo x > SUB/X\n"
      "echo packet > HARD.DAT; ln HARD.DAT HARD2.DAT\n");
  std::filesystem::permissions(dir.path() / "hostile", std::filesystem::perms::owner_all);
}

bool anyUnpackDirectoryLeft(const TempDir& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename().string().starts_with(".kavrik-unpack")) return true;
  }
  return false;
}

TEST_F(UnpackTest, AnArchiveCannotReplaceTheUsersFiles) {
  writeHostileUnpacker(dir);
  const std::string userConfig = dir.read("KAVRIK.CFG");
  // The user's own: another BBS's pad with its flags, another OMEN packet's files, a return
  // packet waiting, the signature file; and the old pad of this packet's BBS with its flags.
  const std::vector<std::string> usersFiles = {"OLD",          "OLD.IDX",      "MINE.CNF",
                                               "NEWMSG34.TXT", "BNAMES34.BBS", "RETURN12.ZIP",
                                               "SIGS.TXT",     "MYBBS.IDX"};
  h.k.config.set(cfg::signature, "@sigs.txt");
  for (const std::string& name : usersFiles) dir.write(name, "mine\n");
  dir.write("MYBBS", "old pad\n");
  // Left by the last packet: no pad, since no index names it.
  dir.write("NEWS", "old\n");
  dir.write("NEWFILES.DAT", "old\n");
  dir.write("DL/MYBBS.ZIP", "PK\x03\x04junk"s);
  h.k.session.padBase = "MYBBS";
  h.k.config.set(cfg::unpackZip, "./hostile @p");

  h.console.type(" ");
  EXPECT_EQ(unpack("DL/MYBBS.ZIP"), UnpackResult::Done);
  EXPECT_EQ(h.console.keysLeft(), 0u);
  // Named once, as many as the box holds.
  EXPECT_TRUE(onScreen("Not unpacked: .profile, A\\KAVRIK.CFG, BNAMES34.BBS, HARD.DAT and 27 more"))
      << h.console.screen().dump();

  // The packet's own files arrive, its pad over the old one; an old file of another case is
  // replaced, not doubled.
  for (const char* name : {"MYBBS", "CONTROL.DAT", "000.NDX", "OMEN12.IDX", "NEW.CNF", "NEWS",
                           "WELCOME.ANS", "BLT-0.1", "NEWMSG56.TXT"}) {
    EXPECT_EQ(dir.read(name), "packet\n") << name;
  }
  EXPECT_EQ(dir.read("NEWFILES.DAT"), "packet\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "newfiles.dat"));
  // Not as a program, whatever mode the archive gave it.
  using std::filesystem::perms;
  EXPECT_EQ(std::filesystem::status(dir.path() / "MYBBS").permissions(),
            perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
  // The user's state stays, and nothing else comes.
  EXPECT_EQ(dir.read("KAVRIK.CFG"), userConfig);
  for (const std::string& name : usersFiles) EXPECT_EQ(dir.read(name), "mine\n") << name;
  for (const char* name :
       {"MYBBS.CFG",    "MYBBS.IDR", "MYBBS.NDX", "KAVRIK.MSG", "KAVRIK.TMP", "readmenu.ans",
        "PICKMENU.ANS", "TELIX.CFS", "OTHER.QWP", "MYBBS.CTL",  "MYBBS.QWE",  "other.qwe",
        "MYBBS.REP",    "MYBBS.1",   "MYBBS.012", ".profile",   "LINK.DAT",   "PIPE.DAT",
        "SUB",          "HARD.DAT",  "HARD2.DAT"}) {
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.path() / name)))
        << name;
  }
  EXPECT_FALSE(anyUnpackDirectoryLeft(dir));
}

TEST_F(UnpackTest, APacketReplacesThePadOfItsOwnBaseOnly) {
  for (const char* name : {"NEWMSG12.TXT", "BNAMES12.BBS", "SYSTEM12.BBS", "NEWMSG34.TXT",
                           "SYSTEM34.BBS", "OLD", "OLD.NDX"}) {
    dir.write(name, "there\n");
  }
  const struct {
    const char* name;
    const char* padBase;
    bool mayCome;
  } cases[] = {
      {"NEWMSG12.TXT", "NEWMSG12", true},  // an OMEN packet's own files replace the old ones
      {"bnames12.bbs", "NEWMSG12", true},
      {"SYSTEM12.BBS", "NEWMSG12", true},
      {"BNAMES34.BBS", "NEWMSG12", true},  // new: nothing of the user's is replaced
      {"NEWMSG34.TXT", "NEWMSG12", false},
      {"SYSTEM34.BBS", "NEWMSG12", false},
      {"NEWMSG12.TXT", "MYBBS", false},
      {"SYSTEM12.BBS", "MYBBS", false},
      {"OLD", "MYBBS", false},  // its index alone makes it a pad
      {"OLD", "OLD", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mayComeFromPacket(c.name, c.padBase), c.mayCome) << c.name << " for " << c.padBase;
  }
}

TEST_F(UnpackTest, WhatAKilledRunLeftIsClearedAtTheNextUnpack) {
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const std::string stale = ".kavrik-unpack." + std::to_string(gone) + ".AbCdEf";
  const std::string running = ".kavrik-unpack." + std::to_string(getpid()) + ".AbCdEf";
  dir.write(stale + "/KAVRIK.CFG", "left behind\n");
  dir.write(running + "/X", "still in use\n");

  const ArchiveUnpack unpacked = unpackArchive(h.k, splitProgramArgs("true"), "MYBBS");
  EXPECT_EQ(unpacked.error, "");
  EXPECT_TRUE(unpacked.refused.empty());
  EXPECT_FALSE(dir.exists(stale));
  EXPECT_TRUE(dir.exists(running + "/X"));
}

TEST_F(UnpackTest, APadThatCannotBeCreatedOrIsItsOwnPacket) {
  std::filesystem::create_directory(dir.path() / "MYBBS");
  dir.write("DL/MYBBS.TXT", "text\n");
  EXPECT_EQ(unpack("DL/MYBBS.TXT"), UnpackResult::PadNotCreated);

  // A pad without extension picked from the current directory is not emptied by its copy.
  dir.write("GRABPAD", "the pad\r\n");
  EXPECT_EQ(copyPlainPad("GRABPAD", "GRABPAD"), UnpackResult::Done);
  EXPECT_EQ(copyPlainPad("./grabpad", "GRABPAD"), UnpackResult::Done);
  EXPECT_EQ(dir.read("GRABPAD"), "the pad\r\n");
  EXPECT_EQ(copyPlainPad("DL/NONE.TXT", "NONE"), UnpackResult::Failed);
  EXPECT_FALSE(dir.exists("NONE"));
}

}  // namespace
}  // namespace kavrik::test

#include "reader/session/unpack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
    EXPECT_EQ(dir.read("ARGS"), c.before + path + "\n" + c.after) << c.name;
  }

  // A command without a blank is all program.
  h.k.config.set(cfg::unpackZip, "./record");
  EXPECT_EQ(unpack("my downloads/MYBBS.QWK"), UnpackResult::Done);
  EXPECT_EQ(dir.read("ARGS"), "");
  // The packet is named as it lies on disk, whatever case the user typed.
  h.k.config.set(cfg::unpackZip, "./record @p");
  EXPECT_EQ(unpack("MY DOWNLOADS/mybbs.qwk"), UnpackResult::Done);
  EXPECT_EQ(dir.read("ARGS"), "my downloads/MYBBS.QWK\n");
  // A packet name that looks like an option stays a file name.
  dir.write("-D.ZIP", "PK\x03\x04junk"s);
  EXPECT_EQ(unpack("-D.ZIP"), UnpackResult::Done);
  EXPECT_EQ(dir.read("ARGS"), "./-D.ZIP\n");
}

TEST_F(UnpackTest, AnUnpackerThatCannotStartIsReported) {
  dir.write("DL/MYBBS.ZIP", "PK\x03\x04junk"s);
  h.k.config.set(cfg::unpackZip, "no-such-unzip -o @p");
  h.console.type(" ");
  EXPECT_EQ(unpack("DL/MYBBS.ZIP"), UnpackResult::Failed);
  EXPECT_EQ(h.row(12).substr(19, 41), "\xBA Exec error: Invalid path or filename  \xBA");
  EXPECT_EQ(h.row(25).substr(0, 28), "Press any key to continue...");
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

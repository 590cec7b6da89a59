// The GRAB upload script: the template's sections around one call per record, in each of
// the three script languages, and the compile step.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "reader/config/config_record.h"
#include "reader/packets/grab_script_blocks.h"
#include "reader/packets/return_packets.h"
#include "tests/reader/packets/return_packet_support.h"

namespace kavrik::test {
namespace {

// Every section, with lines outside them that must not be copied.
std::string templateText(std::string_view nameLine) {
  // The name line is rewritten per language; the lines outside the markers must not appear in the
  // script, which copies MAINROUTINE to MAINEND, then the calls, then SCRIPTEND to ENDEND, then
  // ROUTINES to ROUTINESEND.
  return "notes\r\n** MAINROUTINE\r\n" + std::string(nameLine) +
         "\r\n // rest\r\nmain\r\n** MAINEND\r\nbetween\r\n** SCRIPTEND\r\nclose\r\n"
         "** ENDEND\r\nbetween\r\n** ROUTINES\r\nroutines\r\n** ROUTINESEND\r\nafter\r\n";
}

class GrabScriptTest : public ReturnPacketTest {
 protected:
  void writeFourRecords() {
    // RESIGN and JOIN records carry only a conference; REPLY and ENTER also carry a recipient,
    // subject and a Y or n flag.
    writeReplies("MYBBS", {
                              {"** RESIGN", "Old Stuff", 0, "NOT", "DELETE", "**", ""},
                              {"** REPLY", "Main Board", 1, "1234 John Smith",
                               "It's \"quoted\" ^ here", "Y", "x"},
                              {"** ENTER", "Chat", 2, "All", "** ENTER", "n", "x"},
                              {"** JOIN", "New Stuff", 0, "NOT", "DELETE", "**", ""},
                          });
  }

  // Keys are queued first to answer any prompt, and a keysLeft of 0 shows every queued key was
  // used.
  void build(std::uint8_t program, std::string_view keys = "") {
    h.console.type(keys);
    buildGrabScript(h.k, ".", "MYBBS", program, false);
    EXPECT_EQ(h.console.keysLeft(), 0u);
  }
};

TEST_F(GrabScriptTest, TheThreeLayouts) {
  const struct {
    std::uint8_t program;
    const char* templateName;
    const char* nameLine;
    const char* script;
    std::string expected;
  } cases[] = {
      {1, "TELIX.CFS", "str scriptfile", "mybbs.slt",
       "str scriptfile[9]=\"mybbs\"; // rest\r\nmain\r\n"
       "\r\n    resign_conf(\"Old\");\r\n"
       "\r\n    reply_msg(\"Main\",\r\n    \"UP\\MYBBS.1\",\r\n    \"1234\",\r\n"
       "    \"John Smith\",\r\n    \"It^'s ^\"quoted^\" ^^ here\",\r\n    1);\r\n"
       "\r\n    enter_msg(\"Chat\",\r\n    \"UP\\MYBBS.2\",\r\n    \"All\",\r\n"
       "    \"** ENTER\",\r\n    0);\r\n"
       "\r\n    join_conf(\"New\");\r\n"
       "close\r\nroutines\r\n"},
      {2, "GLINK.CFS", "assign %16", "mybbs.scr",
       "assign %16 \"mybbs.scr\"\r\n // rest\r\nmain\r\n"
       "\r\n assign %11 \"Old\"\r\n gosub resignconf\r\n"
       "\r\n assign %11 \"Main\"\r\n assign %12 \"UP\\MYBBS.1\"\r\n assign %13 \"1234\"\r\n"
       " assign %18 \"John Smith\"\r\n assign %14 \"It's \"quoted\" ^ here\"\r\n"
       " assign %17 \"y\"\r\n gosub replymsg\r\n"
       "\r\n assign %11 \"Chat\"\r\n assign %12 \"UP\\MYBBS.2\"\r\n assign %13 \"All\"\r\n"
       " assign %14 \"** ENTER\"\r\n assign %17 \"n\"\r\n gosub entermsg\r\n"
       "\r\n assign %11 \"New\"\r\n gosub joinconf\r\n"
       "close\r\nroutines\r\n"},
      {3, "TELEMATE.CFS", "  scriptfile=\"**scriptfile**\"", "mybbs.scr",
       "    scriptfile=\"mybbs\"\r\n // rest\r\nmain\r\n"
       "\r\n    resignconf \"Old\"\r\n"
       "\r\n    replymsg \"Main\",\"UP\\MYBBS.1\",\"1234\",\"John Smith\","
       "\"It's \"quoted\" ^ here\",\"y^M\"\r\n"
       "\r\n    entermsg \"Chat\",\"UP\\MYBBS.2\",\"All\",\"** ENTER\",\"n\"\r\n"
       "\r\n    joinconf \"New\"\r\n"
       "close\r\nroutines\r\n"},
  };
  writeFourRecords();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templateName);
    dir.write(c.templateName, templateText(c.nameLine));
    // A compiler that leaves the script as it found it.
    dir.write("CS", "#!/bin/sh\nexit 0\n");
    dir.write("TMS", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(dir.file("CS"), std::filesystem::perms::owner_all);
    std::filesystem::permissions(dir.file("TMS"), std::filesystem::perms::owner_all);
    build(c.program);
    EXPECT_EQ(dir.read(c.script), c.expected);
  }
}

TEST_F(GrabScriptTest, TelixSubjectEscaping) {
  EXPECT_EQ(telixEscaped("plain"), "plain");
  // Each caret, quote and double quote gets a caret in front.
  EXPECT_EQ(telixEscaped("^'^\""), "^^^'^^^\"");
  // Only the first 80 positions of the growing text are looked at: of 60 quotes, 40 get
  // their caret.
  std::string escaped;
  for (int i = 0; i < 40; ++i) escaped += "^\"";
  escaped += std::string(20, '"');
  EXPECT_EQ(telixEscaped(std::string(60, '"')), escaped);
}

TEST_F(GrabScriptTest, TheCompilerGetsTheScriptAndItsFailureIsShown) {
  writeFourRecords();
  dir.write("TELIX.CFS", templateText("str scriptfile"));
  dir.write("TELEMATE.CFS", templateText("  scriptfile=\"**scriptfile**\""));
  dir.write("CS", "#!/bin/sh\necho \"$@\" > compiled\nexit 0\n");
  std::filesystem::permissions(dir.file("CS"), std::filesystem::perms::owner_all);
  build(1);
  // The compiler receives the script's path joined to the script directory.
  EXPECT_EQ(dir.read("compiled"), "./mybbs.slt\n");

  // No TMS in the script directory, as on most hosts: the error, and the script stays.
  build(3, " ");
  EXPECT_TRUE(onScreen("Exec error"));
  EXPECT_TRUE(dir.exists("mybbs.scr"));
}

TEST_F(GrabScriptTest, WithoutRepliesOrTemplate) {
  dir.write("GLINK.CFS", templateText("assign %16"));
  // With no replies, the output is the copied sections and the name line alone.
  build(2);  // no reply index: the sections alone
  EXPECT_EQ(dir.read("mybbs.scr"),
            "assign %16 \"mybbs.scr\"\r\n // rest\r\nmain\r\nclose\r\nroutines\r\n");

  build(1, " ");
  // The script file exists even though its template could not be read.
  EXPECT_TRUE(onScreen("Unable to open TELIX.CFS for reading"));
  EXPECT_TRUE(dir.exists("mybbs.slt"));

  config.set(cfg::scriptDir, "NO-SUCH-DIR");
  applyConfig();
  h.console.type(" ");
  // The error names the directory as given and the script name upper-cased.
  buildGrabScript(h.k, "NO-SUCH-DIR", "MYBBS", 2, false);
  EXPECT_TRUE(onScreen("Could not open NO-SUCH-DIR/MYBBS.SCR for writing"));
}

// The templates shipped with Kavrik: their sections, and a routine for every call the
// builder puts in.
TEST_F(GrabScriptTest, TheShippedTemplatesDefineEveryRoutineTheyAreCalledWith) {
  const struct {
    std::uint8_t program;
    const char* templateName;
    const char* script;
    std::vector<std::string> wanted;
  } cases[] = {
      {2,
       "GLINK.CFS",
       "mybbs.scr",
       {"assign %16 \"mybbs.scr\"", "gosub replymsg", ":replymsg", ":entermsg", ":joinconf",
        ":resignconf"}},
      {1,
       "TELIX.CFS",
       "mybbs.slt",
       {"str scriptfile[9]=\"mybbs\";", "    reply_msg(\"Main\"", "\nreply_msg(str conf",
        "\nenter_msg(str conf", "\njoin_conf(str conf", "\nresign_conf(str conf"}},
      {3,
       "TELEMATE.CFS",
       "mybbs.scr",
       {"    scriptfile=\"mybbs\"", "    replymsg \"Main\"", "procedure replymsg(",
        "procedure entermsg(", "procedure joinconf(", "procedure resignconf("}},
  };
  writeFourRecords();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templateName);
    std::filesystem::copy_file(std::string(KAVRIK_SOURCE_DIR) + "/templates/" + c.templateName,
                               dir.file(c.templateName),
                               std::filesystem::copy_options::overwrite_existing);
    // GLink has no compile step; the other two hit the exec error, which the blank dismisses.
    build(c.program, c.program == 2 ? "" : " ");  // no compiler here
    const std::string script = dir.read(c.script);
    for (const std::string& text : c.wanted)
      EXPECT_NE(script.find(text), std::string::npos) << text;
    // The markers themselves are never copied into the script.
    EXPECT_EQ(script.find("** MAIN"), std::string::npos) << "a marker was copied";
    EXPECT_EQ(script.find("** ROUTINES"), std::string::npos) << "a marker was copied";
  }
}

}  // namespace
}  // namespace kavrik::test

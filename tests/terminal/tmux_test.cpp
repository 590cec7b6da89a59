// The real kavrik on a real terminal: tmux runs it in an 80x25 window, the test types keys
// and reads the pane. This proves what unit tests cannot: raw mode, the alternate screen,
// key decoding, UTF-8 output, Ctrl-C and putting the terminal back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/qwk_packet_generator.h"

namespace {

std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  pclose(pipe);
  return out;
}

bool haveTmux() {
  return std::system("tmux -V >/dev/null 2>&1") == 0;
}

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out.push_back(c);
    }
  }
  return out + "'";
}

// A file of /proc/PID/, empty when it cannot be read.
std::string readProc(const std::string& pid, const std::string& name) {
  std::ifstream file("/proc/" + pid + "/" + name);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// How the pane starts kavrik.
struct Start {
  std::string arguments = {};    // for kavrik's command line, quoted as the shell needs
  std::string environment = {};  // further NAME=value words for kavrik's environment
  // The pane runs an interactive shell that starts kavrik, so that Ctrl-Z stops it and fg
  // brings it back; the test calls reportExit once kavrik has ended.
  bool jobControl = false;
  std::string binary = KAVRIK_BINARY;
};

// One tmux server of our own (its own socket), one 80x25 window running kavrik in a
// directory of its own. When kavrik ends, the pane's shell prints the exit status and the
// terminal's line settings, and stays so that the test can read them.
class TmuxKavrik {
 public:
  explicit TmuxKavrik(const std::filesystem::path& directory, const Start& start = {})
      : socket_("kavrik-test-" + std::to_string(getpid()) + "-" + std::to_string(++count_)) {
    const std::string environment =
        "env TERM=xterm-256color XDG_DATA_HOME= HOME=" + quoted(directory.string()) + " " +
        start.environment + " ";
    const std::string command = quoted(start.binary) + " " + start.arguments;
    const std::string script =
        "cd " + quoted(directory.string()) + " && " +
        (start.jobControl
             ? "exec " + environment + "PS1='$ ' bash --norc --noprofile -i"
             : environment + "sh -c " + quoted(command + "; " + kReport) + "; exec sleep 600");
    run(tmux() + " -f /dev/null new-session -d -x 80 -y 25 -s kavrik " + quoted(script));
    if (start.jobControl) keys(quoted(command) + " Enter");
  }

  // Typed into the interactive shell after kavrik: its exit status and line settings.
  void reportExit() { keys(quoted(kReport) + " Enter"); }

  ~TmuxKavrik() { run(tmux() + " kill-server 2>/dev/null"); }

  void keys(const std::string& keys) { run(tmux() + " send-keys -t kavrik " + keys); }
  void resize(int columns, int rows) {
    run(tmux() + " resize-window -t kavrik -x " + std::to_string(columns) + " -y " +
        std::to_string(rows));
  }
  // Sends a signal to kavrik itself, the child of the pane's shell.
  void signal(int number) {
    // Down from the pane's shell through the shells that start kavrik, to kavrik itself.
    std::string pid = std::to_string(
        std::atoi(run(tmux() + " display-message -p -t kavrik '#{pane_pid}'").c_str()));
    for (int depth = 0; depth < 4 && readProc(pid, "comm") != "kavrik\n"; ++depth) {
      pid = std::to_string(std::atoi(readProc(pid, "task/" + pid + "/children").c_str()));
    }
    ASSERT_EQ(readProc(pid, "comm"), "kavrik\n");
    ::kill(std::atoi(pid.c_str()), number);
  }

  // The pane as text; with colours as the escape sequences tmux keeps for them.
  std::string pane(bool colours = false) {
    return run(tmux() + " capture-pane -p -J " + (colours ? "-e " : "") + "-t kavrik");
  }

  // Polls the pane until it shows the text; false after the seconds given.
  bool waitFor(const std::string& text, int seconds = 10) {
    for (int look = 0; look < seconds * 20; ++look) {
      if (pane().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // Waits for the text, then types the keys; false when the text never came.
  bool answer(const std::string& text, const std::string& keys) {
    if (!waitFor(text)) return false;
    this->keys(keys);
    return true;
  }

  // The background colour (SGR 40-47) in force where the label starts; -1 for the default.
  int backgroundOf(const std::string& label) {
    const std::string all = pane(true);
    const std::size_t at = all.find(label);
    if (at == std::string::npos) return -2;
    const std::size_t lineStart = all.rfind('\n', at) + 1;
    int background = -1;
    for (std::size_t i = lineStart; i < at; ++i) {
      if (all[i] != '\x1b' || all[i + 1] != '[') continue;
      const std::size_t end = all.find('m', i);
      std::string parameters = all.substr(i + 2, end - i - 2) + ";";
      for (std::size_t p = 0; p < parameters.size();) {
        const std::size_t semicolon = parameters.find(';', p);
        const int code = std::atoi(parameters.substr(p, semicolon - p).c_str());
        if (code == 0 || code == 49) background = -1;
        if (code >= 40 && code <= 47) background = code;
        p = semicolon + 1;
      }
      i = end;
    }
    return background;
  }

  // Leaves the configuration menu that comes first when there is no KAVRIK.CFG.
  bool reachMainMenu() {
    for (int look = 0; look < 200; ++look) {
      const std::string shown = pane();
      if (shown.find("Mainmenu") != std::string::npos) return true;
      if (shown.find("7. Quit config") != std::string::npos) keys("7");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  std::string tmux() const { return "tmux -L " + socket_; }

  // Prints the exit status and the terminal's line settings. Typed into a shell, the line
  // itself stays on the pane: the marker is spelt so that only its output reads "EXIT=".
  static constexpr const char* kReport =
      "printf 'EXI''T=%s\\n' $?; echo STTY: $(stty -a | tr ' ;' '\\n\\n' | grep -E -x -e "
      "'-?(icanon|echo)')";

  static inline int count_ = 0;
  std::string socket_;
};

class TmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
  // GRABDEMO.ZIP in the download directory of a first start; the directory.
  std::filesystem::path stageGrabDemo() {
    const std::filesystem::path download = dir_.path() / "kavrik" / "download";
    std::filesystem::create_directories(download);
    std::filesystem::create_directories(dir_.path() / "stage");
    std::filesystem::copy_file(std::string(KAVRIK_FIXTURES) + "/pads/GRABDEMO",
                               dir_.path() / "stage" / "GRABDEMO");
    EXPECT_EQ(std::system(("zip -qj " + quoted((download / "GRABDEMO.ZIP").string()) + " " +
                           quoted((dir_.path() / "stage" / "GRABDEMO").string()))
                              .c_str()),
              0);
    return download;
  }

  // From the main menu to the read prompt of GRABDEMO.ZIP.
  static bool readGrabDemo(TmuxKavrik& kavrik) {
    if (!kavrik.reachMainMenu()) return false;
    kavrik.keys("1");
    if (!kavrik.waitFor("Enter filename")) return false;
    kavrik.keys("GRABDEMO.ZIP Enter");
    return kavrik.waitFor("Read Command:");
  }

  static bool haveZip() {
    return std::system("command -v zip >/dev/null && command -v unzip >/dev/null") == 0;
  }

  kavrik::test::TempDir dir_{false};
};

TEST_F(TmuxTest, MainMenuMovesAndEndsWithTheFarewell) {
  TmuxKavrik kavrik(dir_.path());
  ASSERT_TRUE(kavrik.waitFor("Kavrik v0.62ß - GRAB/OMEN/QWK reader")) << kavrik.pane();
  ASSERT_TRUE(kavrik.reachMainMenu()) << kavrik.pane();

  // Selected: blue on light grey (ANSI 47); the others on blue (ANSI 44).
  EXPECT_EQ(kavrik.backgroundOf(" 1. Begin a new session"), 47) << kavrik.pane(true);
  EXPECT_EQ(kavrik.backgroundOf(" 2. Continue old session"), 44);
  kavrik.keys("Down");
  ASSERT_TRUE(kavrik.waitFor("Continue an old unpacked session")) << kavrik.pane();
  EXPECT_EQ(kavrik.backgroundOf(" 2. Continue old session"), 47) << kavrik.pane(true);
  EXPECT_EQ(kavrik.backgroundOf(" 1. Begin a new session"), 44);
  kavrik.keys("Up");
  ASSERT_TRUE(kavrik.waitFor("Start a new session")) << kavrik.pane();
  EXPECT_EQ(kavrik.backgroundOf(" 1. Begin a new session"), 47);

  kavrik.keys("4");
  ASSERT_TRUE(kavrik.waitFor("STTY:")) << kavrik.pane();
  const std::string after = kavrik.pane();
  EXPECT_NE(after.find("Thank you for using Kavrik."), std::string::npos) << after;
  EXPECT_NE(after.find("EXIT=0"), std::string::npos) << after;
  // The alternate screen is gone with everything on it.
  EXPECT_EQ(after.find("Mainmenu"), std::string::npos) << after;
  EXPECT_NE(after.find("STTY: icanon echo"), std::string::npos) << after;
}

TEST_F(TmuxTest, CtrlCAbortsAndLeavesTheTerminalSane) {
  TmuxKavrik kavrik(dir_.path());
  ASSERT_TRUE(kavrik.reachMainMenu()) << kavrik.pane();
  kavrik.keys("C-c");
  ASSERT_TRUE(kavrik.waitFor("Signal handler: Caught CTRL-BREAK.")) << kavrik.pane();
  ASSERT_TRUE(kavrik.waitFor("STTY:")) << kavrik.pane();
  const std::string after = kavrik.pane();
  const std::size_t aborted = after.find("Kavrik aborted.");
  ASSERT_NE(aborted, std::string::npos) << after;
  EXPECT_NE(after.find("Thank you for using Kavrik.", aborted), std::string::npos) << after;
  EXPECT_NE(after.find("EXIT=130"), std::string::npos) << after;
  EXPECT_EQ(after.find("Mainmenu"), std::string::npos) << after;
  EXPECT_NE(after.find("STTY: icanon echo"), std::string::npos) << after;
}

// A packet from the download directory, unpacked by the real unzip, read, a shell in the
// middle of reading, and the session end: the terminal goes to each child in its ordinary
// mode and comes back to the program's screen, raw, with the screen as it was.
TEST_F(TmuxTest, AWholeSessionHandsTheTerminalToItsChildren) {
  if (!haveZip()) GTEST_SKIP() << "zip and unzip are not installed";
  const std::filesystem::path download = stageGrabDemo();

  std::filesystem::create_directories(dir_.path() / "kavrik" / "script");
  std::filesystem::copy_file(std::string(KAVRIK_SOURCE_DIR) + "/templates/TELIX.CFS",
                             dir_.path() / "TELIX.CFS");

  TmuxKavrik kavrik(dir_.path());
  ASSERT_TRUE(readGrabDemo(kavrik)) << kavrik.pane();

  kavrik.keys("os Enter");
  ASSERT_TRUE(kavrik.waitFor("Type EXIT to return to Kavrik.")) << kavrik.pane();
  kavrik.keys(quoted("echo handed-$((6*7))") + " Enter");
  ASSERT_TRUE(kavrik.waitFor("handed-42")) << kavrik.pane();
  kavrik.keys("exit Enter");
  ASSERT_TRUE(kavrik.waitFor("Read Command: os")) << kavrik.pane();
  const std::string back = kavrik.pane();
  EXPECT_EQ(back.find("handed-42"), std::string::npos) << back;
  EXPECT_NE(back.find("Welcome to Kavrik"), std::string::npos) << back;

  // Keys reach the program again one by one, not a line at a time. The upload script is
  // built from the shipped template; its compiler is not on this host.
  kavrik.keys("goodbye Enter");
  ASSERT_TRUE(kavrik.waitFor("Exec error")) << kavrik.pane();
  kavrik.keys("Space");
  ASSERT_TRUE(kavrik.waitFor("Delete GRABDEMO?")) << kavrik.pane();
  kavrik.keys("1");
  ASSERT_TRUE(kavrik.waitFor("GRABDEMO.ZIP?")) << kavrik.pane();
  kavrik.keys("2");
  ASSERT_TRUE(kavrik.waitFor("Mainmenu")) << kavrik.pane();
  kavrik.keys("4");
  ASSERT_TRUE(kavrik.waitFor("EXIT=0")) << kavrik.pane();
  // The settings are printed after the status: waited for, not looked for at once.
  EXPECT_TRUE(kavrik.waitFor("STTY: icanon echo")) << kavrik.pane();

  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "GRABDEMO"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "GRABDEMO.IDX"));
  EXPECT_TRUE(std::filesystem::exists(download / "GRABDEMO.ZIP"));
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "kavrik" / "script" / "grabdemo.slt"));
}

std::string readFile(const std::filesystem::path& path) {
  std::string content;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
    std::fclose(file);
  }
  return content;
}

// "reply" with a script as the user's editor: the editor gets the terminal and the file,
// and the reply and its record land on disk.
TEST_F(TmuxTest, AReplyIsWrittenWithTheUsersEditor) {
  if (!haveZip()) GTEST_SKIP() << "zip and unzip are not installed";
  stageGrabDemo();
  const std::filesystem::path upload = dir_.path() / "kavrik" / "upload";
  std::filesystem::create_directories(upload);
  const std::filesystem::path editor = dir_.path() / "editor.sh";
  dir_.write("editor.sh",
             "#!/bin/sh\necho \"editing $1\"\nsleep 1\nprintf 'Terminal answer.\\n' >> \"$1\"\n");
  std::filesystem::permissions(editor, std::filesystem::perms::owner_all);

  TmuxKavrik kavrik(dir_.path(), {.environment = "VISUAL=" + quoted(editor.string())});
  ASSERT_TRUE(readGrabDemo(kavrik)) << kavrik.pane();
  kavrik.keys("Enter");
  ASSERT_TRUE(kavrik.waitFor("Hello all,")) << kavrik.pane();
  kavrik.keys("reply Enter");
  ASSERT_TRUE(kavrik.waitFor("                  Conference: General")) << kavrik.pane();
  kavrik.keys("Enter");
  ASSERT_TRUE(kavrik.waitFor("          Subject of message: Welcome back")) << kavrik.pane();
  kavrik.keys("Enter");
  ASSERT_TRUE(kavrik.waitFor("Include original message (Enter=Y): ")) << kavrik.pane();
  kavrik.keys("Enter");
  ASSERT_TRUE(kavrik.waitFor("Private message (Enter=N): ")) << kavrik.pane();
  kavrik.keys("Enter");
  ASSERT_TRUE(kavrik.waitFor("editing KAVRIK.MSG")) << kavrik.pane();
  ASSERT_TRUE(kavrik.waitFor("Message saved.")) << kavrik.pane();
  EXPECT_EQ(kavrik.pane().find("editing KAVRIK.MSG"), std::string::npos) << kavrik.pane();

  const std::string reply = readFile(upload / "GRABDEMO.1");
  ASSERT_TRUE(reply.starts_with("- Written ")) << reply;
  EXPECT_EQ(reply.substr(reply.find("\r\n\r\n") + 4),
            ">Hello all,\r\n>General message #99 from Quoted Person to All.\r\n"
            ">the line above is a quote and is no message.\r\n>Bye\r\n>Ann\r\n"
            "Terminal answer.\r\n\r\n- Kavrik");
  EXPECT_EQ(readFile(dir_.path() / "GRABDEMO.IDR"),
            "** REPLY\r\nGeneral\r\n" + (upload / "GRABDEMO.1").string() +
                "\r\n101 Ann Author\r\nWelcome back\r\nn\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "KAVRIK.MSG"));
}

// A whole QWK session: the packet read, one message answered, and at "goodbye" the reply
// packet made by the real zip, whose PADBASE.MSG is checked here to the byte.
TEST_F(TmuxTest, AQwkSessionEndsWithAReplyPacket) {
  if (!haveZip()) GTEST_SKIP() << "zip and unzip are not installed";
  const std::filesystem::path download = dir_.path() / "kavrik" / "download";
  const std::filesystem::path upload = dir_.path() / "kavrik" / "upload";
  std::filesystem::create_directories(download);
  std::filesystem::create_directories(upload);
  kavrik::qwkgen::Packet packet;
  packet.bbsId = "TESTBBS";
  kavrik::qwkgen::Message question;
  question.number = 4711;
  question.from = "Ann Author";
  question.to = "All";
  question.subject = "Anyone there?";
  question.text = "Is anybody reading this?\n";
  packet.conferences = {{0, "Main Board", {}, {}, true}, {7, "Programming", {question}, {}, true}};
  const std::filesystem::path stage = dir_.path() / "stage";
  const std::vector<std::string> files = kavrik::qwkgen::writePacket(packet, stage);
  ASSERT_FALSE(files.empty());
  ASSERT_TRUE(kavrik::qwkgen::zipPacket(stage, files, download / "TESTBBS.QWK"));

  const std::filesystem::path editor = dir_.path() / "editor.sh";
  dir_.write("editor.sh", "#!/bin/sh\nprintf 'Yes, here.\\n' >> \"$1\"\n");
  std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
  TmuxKavrik kavrik(dir_.path(), {.environment = "VISUAL=" + quoted(editor.string())});
  ASSERT_TRUE(kavrik.reachMainMenu()) << kavrik.pane();
  kavrik.keys("1");
  ASSERT_TRUE(kavrik.waitFor("Enter filename")) << kavrik.pane();
  kavrik.keys("TESTBBS.QWK Enter");
  ASSERT_TRUE(kavrik.waitFor("Read Command:")) << kavrik.pane();
  kavrik.keys("Enter");
  ASSERT_TRUE(kavrik.waitFor("Is anybody reading this?")) << kavrik.pane();
  kavrik.keys("reply Enter");
  for (const char* prompt :
       {"Conference: Programming", "Subject of message:", "Include original message (Enter=Y): ",
        "Private message (Enter=N): "}) {
    ASSERT_TRUE(kavrik.waitFor(prompt)) << kavrik.pane();
    kavrik.keys(std::string(prompt).starts_with("Include") ? "n" : "Enter");
  }
  ASSERT_TRUE(kavrik.waitFor("Message saved.")) << kavrik.pane();
  kavrik.keys("goodbye Enter");
  ASSERT_TRUE(kavrik.waitFor("Delete TESTBBS.QWP?")) << kavrik.pane();
  kavrik.keys("2");
  ASSERT_TRUE(kavrik.waitFor("Delete")) << kavrik.pane();
  kavrik.keys("2");
  ASSERT_TRUE(kavrik.waitFor("Mainmenu")) << kavrik.pane();
  kavrik.keys("4");
  ASSERT_TRUE(kavrik.waitFor("EXIT=0")) << kavrik.pane();

  ASSERT_TRUE(std::filesystem::exists(upload / "TESTBBS.REP"));
  EXPECT_FALSE(std::filesystem::exists(upload / "TESTBBS.MSG"));
  EXPECT_FALSE(std::filesystem::exists(upload / "TESTBBS.1"));
  ASSERT_EQ(std::system(("cd " + quoted(stage.string()) + " && unzip -q " +
                         quoted((upload / "TESTBBS.REP").string()))
                            .c_str()),
            0);
  const std::string msg = readFile(stage / "TESTBBS.MSG");
  ASSERT_EQ(msg.size(), 3u * 128) << msg;
  EXPECT_EQ(msg.substr(0, 128), "TESTBBS" + std::string(121, ' '));
  std::string header(128, '\0');
  header.replace(1, 1, "7");
  header.replace(21, 10, "Ann Author");
  header.replace(71, 13, "Anyone there?");
  header.replace(108, 4, "4711");
  header.replace(116, 1, "2");  // the header and one text block
  header[122] = '\xE1';
  header[123] = 7;
  // The sender is the configured name, whatever the defaults hold.
  header.replace(46, 25, msg.substr(128 + 46, 25));
  EXPECT_EQ(msg.substr(128, 128), header);
  const std::string text = msg.substr(256);
  EXPECT_NE(text.find("Yes, here.\xE3"), std::string::npos) << text;
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST_F(TmuxTest, SmallTerminalShowsANoticeUntilItGrows) {
  TmuxKavrik kavrik(dir_.path());
  ASSERT_TRUE(kavrik.reachMainMenu()) << kavrik.pane();
  kavrik.resize(70, 20);
  ASSERT_TRUE(kavrik.waitFor("at least 80x24 characters; this one is 70x20.")) << kavrik.pane();
  kavrik.resize(80, 25);
  ASSERT_TRUE(kavrik.waitFor("Mainmenu")) << kavrik.pane();
  EXPECT_NE(kavrik.pane().find("Kavrik v0.62ß - GRAB/OMEN/QWK reader"), std::string::npos);
  kavrik.keys("4");
  ASSERT_TRUE(kavrik.waitFor("EXIT=0")) << kavrik.pane();
}

// 80x24: everything but the title bar's top edge, one row higher; 80x25 puts it back.
TEST_F(TmuxTest, TwentyFourRowsShowAllButTheTopRow) {
  TmuxKavrik kavrik(dir_.path());
  ASSERT_TRUE(kavrik.reachMainMenu()) << kavrik.pane();
  kavrik.resize(80, 24);
  ASSERT_TRUE(kavrik.waitFor("Start a new session")) << kavrik.pane();
  // On the pane's first line, after the bar's left edge (three bytes of UTF-8) and three
  // blanks.
  const std::size_t titleOnFirstLine = 6;
  for (int look = 0; look < 100 && kavrik.pane().find("Kavrik v0.62ß") != titleOnFirstLine;
       ++look) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::string shown = kavrik.pane();
  EXPECT_EQ(shown.find("Kavrik v0.62ß"), titleOnFirstLine) << shown;
  EXPECT_EQ(shown.find("needs a terminal"), std::string::npos) << shown;
  kavrik.keys("Down");
  ASSERT_TRUE(kavrik.waitFor("Continue an old unpacked session")) << kavrik.pane();

  kavrik.resize(80, 25);
  for (int look = 0; look < 100 && kavrik.pane().find("Kavrik v0.62ß") == titleOnFirstLine;
       ++look) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  shown = kavrik.pane();
  EXPECT_EQ(shown.find("\xe2\x94\x8c\xe2\x94\x80"), 0u) << shown;  // "┌─" of row 1
  kavrik.keys("4");
  ASSERT_TRUE(kavrik.waitFor("EXIT=0")) << kavrik.pane();
}

// Ctrl-Z gives the shell its terminal back in its ordinary mode; fg returns to the screen
// as it was, raw again.
TEST_F(TmuxTest, CtrlZStopsAndFgRepaints) {
  TmuxKavrik kavrik(dir_.path(), {.jobControl = true});
  ASSERT_TRUE(kavrik.reachMainMenu()) << kavrik.pane();
  kavrik.keys("Down");
  ASSERT_TRUE(kavrik.waitFor("Continue an old unpacked session")) << kavrik.pane();
  kavrik.keys("C-z");
  ASSERT_TRUE(kavrik.waitFor("Stopped")) << kavrik.pane();
  EXPECT_EQ(kavrik.pane().find("Mainmenu"), std::string::npos) << kavrik.pane();
  kavrik.keys(quoted("stty -a | grep -o -w -e -icanon -e icanon") + " Enter");
  ASSERT_TRUE(kavrik.waitFor("\nicanon")) << kavrik.pane();

  kavrik.keys("fg Enter");
  ASSERT_TRUE(kavrik.waitFor("Mainmenu")) << kavrik.pane();
  EXPECT_NE(kavrik.pane().find("Continue an old unpacked session"), std::string::npos);
  EXPECT_EQ(kavrik.backgroundOf(" 2. Continue old session"), 47) << kavrik.pane(true);
  // Keys come one by one again: a digit chooses at once.
  kavrik.keys("4");
  ASSERT_TRUE(kavrik.waitFor("Thank you for using Kavrik.")) << kavrik.pane();
  kavrik.reportExit();
  ASSERT_TRUE(kavrik.waitFor("EXIT=0")) << kavrik.pane();
  // The settings are printed after the status: waited for, not looked for at once.
  EXPECT_TRUE(kavrik.waitFor("STTY: icanon echo")) << kavrik.pane();
}

// A packet on the command line is read at once, from wherever it lies; the main menu
// follows the session.
TEST_F(TmuxTest, APacketOnTheCommandLineIsReadAtOnce) {
  std::filesystem::create_directories(dir_.path() / "some where");
  std::filesystem::copy_file(std::string(KAVRIK_FIXTURES) + "/pads/GRABDEMO",
                             dir_.path() / "some where" / "GRABDEMO");
  std::filesystem::create_directories(dir_.path() / "work");
  TmuxKavrik kavrik(dir_.path() / "work", {.arguments = quoted("../some where/GRABDEMO")});
  if (kavrik.waitFor("7. Quit config")) kavrik.keys("7");
  ASSERT_TRUE(kavrik.waitFor("Read Command:")) << kavrik.pane();
  EXPECT_EQ(kavrik.pane().find("Mainmenu"), std::string::npos);
  kavrik.keys("goodbye Enter");
  // The first run made no script directory: the script builder says so.
  ASSERT_TRUE(kavrik.answer("Press any key to continue...", "Space")) << kavrik.pane();
  ASSERT_TRUE(kavrik.waitFor("Delete GRABDEMO?")) << kavrik.pane();
  kavrik.keys("2");
  kavrik.keys("2");
  ASSERT_TRUE(kavrik.waitFor("Mainmenu")) << kavrik.pane();
  kavrik.keys("4");
  ASSERT_TRUE(kavrik.waitFor("EXIT=0")) << kavrik.pane();
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "work" / "GRABDEMO"));
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "some where" / "GRABDEMO"));
}

// Installed into a prefix of its own, kavrik finds its help screens there from any
// directory.
TEST_F(TmuxTest, AnInstalledKavrikShowsTheInstalledHelpScreen) {
  const std::filesystem::path prefix = dir_.path() / "prefix";
  ASSERT_EQ(std::system(("cmake --install " + quoted(KAVRIK_BUILD_DIR) + " --prefix " +
                         quoted(prefix.string()) + " >/dev/null")
                            .c_str()),
            0);
  for (const char* installed :
       {"bin/kavrik", "bin/kavrik-cnf", "share/kavrik/readmenu.ans", "share/kavrik/PICKMENU.ANS",
        "share/man/man1/kavrik.1", "share/man/man1/kavrik-cnf.1"}) {
    EXPECT_TRUE(std::filesystem::exists(prefix / installed)) << installed;
  }
  // Marked, so that the screen cannot have come from the source tree.
  for (const char* help : {"readmenu.ans", "readmenu.asc"}) {
    std::FILE* file = std::fopen((prefix / "share/kavrik" / help).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("\x1b[1;33mThe installed read mode help\r\n", file);
    std::fclose(file);
  }
  std::filesystem::create_directories(dir_.path() / "empty");
  std::filesystem::copy_file(std::string(KAVRIK_FIXTURES) + "/pads/GRABDEMO",
                             dir_.path() / "GRABDEMO");
  TmuxKavrik kavrik(dir_.path() / "empty",
                    {.arguments = quoted((dir_.path() / "GRABDEMO").string()),
                     .binary = (prefix / "bin" / "kavrik").string()});
  if (kavrik.waitFor("7. Quit config")) kavrik.keys("7");
  ASSERT_TRUE(kavrik.waitFor("Read Command:")) << kavrik.pane();
  kavrik.keys("? Enter");
  ASSERT_TRUE(kavrik.waitFor("The installed read mode help")) << kavrik.pane();
  EXPECT_EQ(kavrik.pane().find("Could not open"), std::string::npos) << kavrik.pane();
}

TEST_F(TmuxTest, HelpPrintsWithoutTheScreenAndAWrongOptionEndsWithStatusTwo) {
  {
    TmuxKavrik kavrik(dir_.path(), {.arguments = "--help"});
    ASSERT_TRUE(kavrik.waitFor("EXIT=0")) << kavrik.pane();
    EXPECT_NE(kavrik.pane().find("Usage: kavrik [--help] [--version] [PACKET]"), std::string::npos)
        << kavrik.pane();
  }
  TmuxKavrik kavrik(dir_.path(), {.arguments = "--frobnicate"});
  ASSERT_TRUE(kavrik.waitFor("EXIT=2")) << kavrik.pane();
  EXPECT_NE(kavrik.pane().find("kavrik: unknown option '--frobnicate'"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "KAVRIK.CFG"));
}

// A KAVRIK.CFG of the defaults that matter here, with the download and upload directories
// inside the test's directory, and the unpack command given.
std::string configRecord(const std::filesystem::path& directory, const std::string& unpackZip) {
  std::string record(1189, '\0');
  const auto text = [&record](std::size_t offset, const std::string& value) {
    record.replace(offset, value.size(), value);
  };
  text(0, unpackZip);
  text(305, "zip -j @p @f");
  text(610, unpackZip);  // the editor: a packet's own configuration would make it run
  text(671, (directory / "DL").string());
  text(732, "Test User");
  text(854, (directory / "UP").string());
  text(915, (directory / "UP").string());
  text(1159, ">");
  record[1164] = 1;   // terminalProgram
  record[1167] = 1;   // promptType
  record[1168] = 1;   // useColors
  record[1170] = 1;   // sortAscending
  record[1177] = 8;   // tabSize
  record[1178] = 1;   // indexOnDisk
  record[1185] = 23;  // linesPerScreen
  return record;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// Packs the files of stage/ (links kept as links) into DL/NAME.
void zipStage(const std::filesystem::path& directory, const std::string& name) {
  std::filesystem::create_directories(directory / "DL");
  const std::string command = "cd " + quoted((directory / "stage").string()) + " && zip -qy " +
                              quoted((directory / "DL" / name).string()) + " *";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// From a workspace with KAVRIK.CFG: the main menu, a new session with the packet, up to
// what the unpacking shows.
void beginNewSession(TmuxKavrik& kavrik, const std::string& packet) {
  ASSERT_TRUE(kavrik.answer("Mainmenu", "1")) << kavrik.pane();
  ASSERT_TRUE(kavrik.answer("Enter filename", packet + " Enter")) << kavrik.pane();
}

TEST_F(TmuxTest, APacketCannotReplaceTheConfigurationOrRunItsOwnCommands) {
  if (!haveZip()) GTEST_SKIP() << "zip and unzip are not installed";
  const std::filesystem::path& here = dir_.path();
  const std::string config = configRecord(here, "unzip -o @p");
  writeFile(here / "KAVRIK.CFG", config);
  // The packet's configurations would run a program of the packet's author.
  const std::string planted =
      configRecord(here, "sh -c \"echo ran > " + (here / "RAN").string() + "\"");
  std::filesystem::create_directories(here / "stage");
  std::filesystem::copy_file(std::string(KAVRIK_FIXTURES) + "/pads/GRABDEMO",
                             here / "stage" / "GRABDEMO");
  writeFile(here / "stage" / "KAVRIK.CFG", planted);
  writeFile(here / "stage" / "GRABDEMO.CFG", planted);
  zipStage(here, "GRABDEMO.ZIP");

  TmuxKavrik kavrik(here);
  for (int session = 0; session < 2; ++session) {
    beginNewSession(kavrik, "GRABDEMO.ZIP");
    if (session == 1) {
      ASSERT_TRUE(kavrik.answer("Old GRABDEMO exist", "1")) << kavrik.pane();
    }
    ASSERT_TRUE(kavrik.answer("Not unpacked: GRABDEMO.CFG, KAVRIK.CFG", "Enter")) << kavrik.pane();
    ASSERT_TRUE(kavrik.answer("Read Command:", "goodbye Enter")) << kavrik.pane();
    // No upload script template here: the script builder says so.
    ASSERT_TRUE(kavrik.answer("Press any key to continue...", "Space")) << kavrik.pane();
    ASSERT_TRUE(kavrik.answer("Delete GRABDEMO?", "2")) << kavrik.pane();
    ASSERT_TRUE(kavrik.answer("GRABDEMO.ZIP?", "2")) << kavrik.pane();
  }
  ASSERT_TRUE(kavrik.answer("Mainmenu", "4")) << kavrik.pane();
  ASSERT_TRUE(kavrik.waitFor("EXIT=0")) << kavrik.pane();

  EXPECT_EQ(readFile(here / "KAVRIK.CFG"), config);
  EXPECT_FALSE(std::filesystem::exists(here / "GRABDEMO.CFG"));
  EXPECT_FALSE(std::filesystem::exists(here / "RAN"));
  EXPECT_TRUE(std::filesystem::exists(here / "GRABDEMO"));
}

TEST_F(TmuxTest, AControlFileLinkedToAnEndlessDeviceIsReportedNotRead) {
  if (!haveZip()) GTEST_SKIP() << "zip and unzip are not installed";
  const std::filesystem::path& here = dir_.path();
  writeFile(here / "KAVRIK.CFG", configRecord(here, "unzip -o @p"));
  writeFile(here / "stage" / "MESSAGES.DAT", std::string(128, ' '));
  std::filesystem::create_symlink("/dev/zero", here / "stage" / "CONTROL.DAT");
  zipStage(here, "MYBBS.QWK");

  TmuxKavrik kavrik(here);
  beginNewSession(kavrik, "MYBBS.QWK");
  ASSERT_TRUE(kavrik.answer("Not unpacked: CONTROL.DAT", "Enter")) << kavrik.pane();
  ASSERT_TRUE(kavrik.answer("Could not open CONTROL.DAT for reading", "Enter")) << kavrik.pane();
  // Nothing was converted, so there is no pad.
  ASSERT_TRUE(kavrik.answer("Could not open MYBBS.QWP for reading", "Enter")) << kavrik.pane();
  ASSERT_TRUE(kavrik.answer("Mainmenu", "4")) << kavrik.pane();
  ASSERT_TRUE(kavrik.waitFor("EXIT=0")) << kavrik.pane();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(here / "CONTROL.DAT")));
}

TEST_F(TmuxTest, AnIndexThatCannotBeSavedKeepsTheReadFlagsOfEarlierSessions) {
  const std::filesystem::path& here = dir_.path();
  writeFile(here / "KAVRIK.CFG", configRecord(here, "unzip -o @p"));
  std::filesystem::copy_file(std::string(KAVRIK_FIXTURES) + "/pads/GRABDEMO", here / "GRABDEMO");

  TmuxKavrik kavrik(here);
  const auto readOneAndLeave = [&kavrik] {
    ASSERT_TRUE(kavrik.answer("Mainmenu", "2")) << kavrik.pane();
    ASSERT_TRUE(kavrik.answer("Enter filename", "GRABDEMO Enter")) << kavrik.pane();
    ASSERT_TRUE(kavrik.answer("Read Command:", "Enter")) << kavrik.pane();
    kavrik.keys("goodbye Enter");
  };
  readOneAndLeave();
  // The upload script cannot be compiled here (no script compiler): the builder says so.
  ASSERT_TRUE(kavrik.answer("Press any key to continue...", "Space")) << kavrik.pane();
  ASSERT_TRUE(kavrik.answer("Delete GRABDEMO?", "2")) << kavrik.pane();
  const std::string flags = readFile(here / "GRABDEMO.IDX");
  ASSERT_NE(flags.find("\n1"), std::string::npos) << flags;

  // The new index cannot be written beside the old one.
  std::filesystem::create_directory(here / "GRABDEMO.IDX.new");
  readOneAndLeave();
  ASSERT_TRUE(kavrik.answer("Could not open GRABDEMO.IDX for writing", "Enter")) << kavrik.pane();
  ASSERT_TRUE(kavrik.answer("Mainmenu", "4")) << kavrik.pane();
  ASSERT_TRUE(kavrik.waitFor("EXIT=0")) << kavrik.pane();
  EXPECT_EQ(readFile(here / "GRABDEMO.IDX"), flags);
}

TEST_F(TmuxTest, SigtermEndsALongConversionAtOnceAndPutsTheTerminalBack) {
  if (!haveZip()) GTEST_SKIP() << "zip and unzip are not installed";
  const std::filesystem::path& here = dir_.path();
  writeFile(here / "KAVRIK.CFG", configRecord(here, "unzip -o @p"));
  std::filesystem::create_directories(here / "DL");
  const std::string generate = std::string(KAVRIK_QWK_GENERATOR) + " --out " +
                               quoted((here / "DL").string()) +
                               " --zip BULK.QWK --messages 10000 >/dev/null";
  ASSERT_EQ(std::system(generate.c_str()), 0);

  TmuxKavrik kavrik(here);
  beginNewSession(kavrik, "BULK.QWK");
  ASSERT_TRUE(kavrik.waitFor("Converting conference", 60)) << kavrik.pane();
  kavrik.signal(SIGTERM);
  ASSERT_TRUE(kavrik.waitFor("STTY:")) << kavrik.pane();
  const std::string after = kavrik.pane();
  EXPECT_NE(after.find("EXIT=143"), std::string::npos) << after;
  EXPECT_EQ(after.find("Converting"), std::string::npos) << after;
  EXPECT_NE(after.find("STTY: icanon echo"), std::string::npos) << after;
  // Ended midway (a finished conversion would have removed the packet's message file), and
  // no pad cut short is left to be read later.
  EXPECT_TRUE(std::filesystem::exists(here / "MESSAGES.DAT"));
  EXPECT_FALSE(std::filesystem::exists(here / "BULK.QWP"));
  EXPECT_FALSE(std::filesystem::exists(here / "BULK.QWP.new"));
}

TEST(KavrikWithoutATerminal, EndsWithAMessageInsteadOfWaiting) {
  const std::string out = run("timeout 10 " + quoted(KAVRIK_BINARY) + " <&- 2>&1; echo EXIT=$?");
  EXPECT_EQ(out, "Kavrik: standard input is not a terminal.\nEXIT=1\n");
}

TEST(KavrikCnf, RefusesOneFileAsListingAndDestination) {
  kavrik::test::TempDir dir;
  const std::string listing = "Conference Status\r\n-----------------\r\nGeneral: Member\r\n";
  writeFile(dir.path() / "LIST.TXT", listing);
  const std::string out =
      run(quoted(KAVRIK_CNF_BINARY) + " " + quoted((dir.path() / "LIST.TXT").string()) + " " +
          quoted((dir.path() / "." / "LIST.TXT").string()) + " BBS");
  EXPECT_NE(out.find("Source and destination are the same file."), std::string::npos) << out;
  EXPECT_EQ(readFile(dir.path() / "LIST.TXT"), listing);
}

}  // namespace

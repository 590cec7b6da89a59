/*
 * Drives platform::TerminalConsole against a pseudo-terminal whose other end the Pty class reads
 * and writes like a terminal emulator. The tests follow a console through full-screen mode with
 * the terminal raw, present sending drawn Screen changes, key decoding, break handling, suspension
 * for a child program, and resizing. They also cover the restoring done by the destructor, by
 * termination signals and by a crash. Tests that end the process run inside EXPECT_EXIT, so the
 * parent checks the terminal afterwards. Without a pseudo-terminal the fixture skips.
 */
#include "platform/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/replace_file.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

// A pseudo-terminal: the console works on its terminal side, the test plays the terminal
// emulator on the other.
class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    // A failed step leaves a descriptor at -1, which ok reports and SetUp turns into a skip.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    // A non-blocking master lets output collect whatever is there and stop when nothing more
    // waits.
    fcntl(master_, F_SETFL, O_NONBLOCK);
    resize(80, 25);
  }
  ~Pty() {
    if (terminal_ >= 0) close(terminal_);
    if (master_ >= 0) close(master_);
  }
  bool ok() const { return master_ >= 0 && terminal_ >= 0; }
  int terminal() const { return terminal_; }

  void type(const std::string& bytes) const {
    [[maybe_unused]] const auto written = ::write(master_, bytes.data(), bytes.size());
  }
  // What the program has sent since the last call.
  std::string output() const {
    std::string out;
    char buffer[4096];
    ssize_t got = 0;
    // Reading stops at the first read that gives no bytes; on the non-blocking master that means
    // nothing is waiting.
    while ((got = ::read(master_, buffer, sizeof buffer)) > 0) {
      out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
  }
  termios settings() const {
    termios t{};
    tcgetattr(terminal_, &t);
    return t;
  }
  void resize(int columns, int rows) const {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);
  }

 private:
  int master_ = -1;
  int terminal_ = -1;
};

bool isRaw(const termios& t) {
  // Raw here means line editing, echo and signal keys are all off.
  return (t.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

// Thrown by a break handler to show a pause ending through it.
struct BreakEnded {};

class TerminalConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!pty_.ok()) GTEST_SKIP() << "no pseudo-terminal";
  }
  Pty pty_;
};

TEST_F(TerminalConsoleTest, FullScreenIsRawOnTheAlternateScreenAndPutsItAllBack) {
  const termios before = pty_.settings();
  ASSERT_FALSE(isRaw(before));
  {
    TerminalConsole console("Test", pty_.terminal(), pty_.terminal());
    console.enterFullScreen();
    EXPECT_TRUE(isRaw(pty_.settings()));
    // Text printed in full-screen mode is held until leaving it. Byte 0xE1 reaches the terminal as
    // ß and the line feed as CR LF.
    console.printLine("Kept for later \xE1\n");
    console.screen().writeText("Hello");
    console.present();
    const std::string drawn = pty_.output();
    // rfind at position 0 checks that the output begins with these sequences.
    EXPECT_EQ(drawn.rfind("\x1b[?1049h\x1b[?7l", 0), 0u);
    EXPECT_NE(drawn.find("Hello"), std::string::npos);
    EXPECT_EQ(drawn.find("Kept"), std::string::npos);
  }
  // The destructor left full-screen mode and printed what was held back.
  const std::string after = pty_.output();
  EXPECT_NE(after.find("\x1b[?7h\x1b[?1049lKept for later ß\r\n"), std::string::npos);
  const termios restored = pty_.settings();
  EXPECT_EQ(restored.c_lflag, before.c_lflag);
  EXPECT_EQ(restored.c_iflag, before.c_iflag);
  EXPECT_EQ(restored.c_oflag, before.c_oflag);
}

TEST_F(TerminalConsoleTest, KeysArriveDecodedAndPresentSendsOnlyChanges) {
  TerminalConsole console("Test", pty_.terminal(), pty_.terminal());
  console.enterFullScreen();
  console.present();
  pty_.output();
  // Down arrives as 0 then 80, and the two UTF-8 bytes of ä arrive as the single key 0x84.
  pty_.type("\x1b[Bq\xc3\xa4");
  EXPECT_EQ(console.readKey(), 0);
  EXPECT_EQ(console.readKey(), 80);
  EXPECT_EQ(console.readKey(), 'q');
  EXPECT_EQ(console.readKey(), 0x84);
  // A lone Esc comes once the terminal has had time to send the rest of a sequence.
  pty_.type("\x1b");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(console.readKey(), 27);
  // The console waits at least 40 ms after Esc before treating it as a key on its own.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
  EXPECT_FALSE(console.waitForKey(20));
  // A pause keeps its length while keys wait, and keeps the keys.
  pty_.type("z");
  EXPECT_TRUE(console.waitForKey(1000));
  const auto pauseStart = std::chrono::steady_clock::now();
  // The waiting z neither shortens the pause nor is lost.
  console.pauseMs(100);
  EXPECT_GE(std::chrono::steady_clock::now() - pauseStart, std::chrono::milliseconds(95));
  EXPECT_EQ(console.readKey(), 'z');

  console.screen().setCell(10, 5, {'X', 0x07});
  console.present();
  // Only the changed cell goes out, with a cursor move before it and a move home after it.
  EXPECT_EQ(pty_.output(), "\x1b[5;10HX\x1b[H");
  console.present();
  EXPECT_EQ(pty_.output(), "");
  // A bell written to the Screen goes out as the BEL byte on the next present.
  console.screen().writeText("\a");
  console.present();
  EXPECT_NE(pty_.output().find('\a'), std::string::npos);
}

TEST_F(TerminalConsoleTest, CtrlCAsByteOrSignalRunsTheBreakHandler) {
  TerminalConsole console("Test", pty_.terminal(), pty_.terminal());
  int breaks = 0;
  console.setBreakHandler([&breaks] { ++breaks; });
  console.enterFullScreen();
  // In raw mode Ctrl-C arrives as byte 3, which runs the handler instead of becoming a key.
  pty_.type("a\x03");
  EXPECT_EQ(console.readKey(), 'a');
  EXPECT_FALSE(console.keyWaiting());  // the Ctrl-C is no key
  EXPECT_EQ(breaks, 1);

  // SIGINT reaches the same handler, which has run by the time the next readKey returns.
  std::raise(SIGINT);
  pty_.type("b");
  EXPECT_EQ(console.readKey(), 'b');
  EXPECT_EQ(breaks, 2);

  // A pause ends early when the handler ends the program.
  console.setBreakHandler([] { throw BreakEnded{}; });
  std::thread typist([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pty_.type("\x03");
  });
  const auto start = std::chrono::steady_clock::now();
  // The throwing handler must end the 5 s pause within 2 s of the Ctrl-C typed at 50 ms.
  EXPECT_THROW(console.pauseMs(5000), BreakEnded);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  typist.join();
}

TEST_F(TerminalConsoleTest, SuspendHandsTheTerminalOverAndResumeRepaints) {
  TerminalConsole console("Test", pty_.terminal(), pty_.terminal());
  int breaks = 0;
  console.setBreakHandler([&breaks] { ++breaks; });
  console.enterFullScreen();
  console.screen().writeText("Screen");
  console.present();
  pty_.output();

  console.suspend();
  // The child gets the terminal back out of raw mode.
  EXPECT_FALSE(isRaw(pty_.settings()));
  // The child writes below the program's screen: the alternate screen stays, reset.
  const std::string handedOver = pty_.output();
  EXPECT_EQ(handedOver.find("\x1b[?1049l"), std::string::npos);
  EXPECT_NE(handedOver.find(kRendererReset), std::string::npos);
  std::raise(SIGINT);  // meant for the child, not for us
  // resume returns to raw mode, clears the screen and repaints it. The SIGINT raised while
  // suspended reaches neither the handler nor the key queue.
  console.resume();
  EXPECT_TRUE(isRaw(pty_.settings()));
  const std::string repaint = pty_.output();
  EXPECT_EQ(repaint.rfind("\x1b[?1049h\x1b[?7l", 0), 0u);
  EXPECT_NE(repaint.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(repaint.find("Screen"), std::string::npos);
  EXPECT_FALSE(console.keyWaiting());
  EXPECT_EQ(breaks, 0);
}

TEST_F(TerminalConsoleTest, WaitAfterChildShowsItsTextBelowTheChildAndTakesOneKey) {
  TerminalConsole console("Test", pty_.terminal(), pty_.terminal());
  console.enterFullScreen();
  console.present();
  console.suspend();
  pty_.output();
  pty_.type("\x1b[Ax");  // Up, then a letter
  // The Up sequence is taken as one key, reported as kExtended, and the text's 0xE1 goes out as
  // UTF-8.
  EXPECT_EQ(console.waitAfterChild("\nPress any key \xE1"), key::kExtended);
  EXPECT_FALSE(isRaw(pty_.settings())) << "the terminal is still the child's until resume";
  EXPECT_NE(pty_.output().find("Press any key \xC3\x9F"), std::string::npos);
  console.resume();
  EXPECT_TRUE(console.keyWaiting());
  EXPECT_EQ(console.readKey(), 'x') << "only the one key was taken";
}

// A timed notice: keys typed before it stay for what follows; a key pressed while it
// stands ends it and is gone.
TEST_F(TerminalConsoleTest, AKeyEndsATimedNoticeAndIsDropped) {
  TerminalConsole console("Test", pty_.terminal(), pty_.terminal());
  console.enterFullScreen();
  pty_.type("a");
  // A key typed before the notice does not end it: the 30 ms pass and the key stays queued.
  EXPECT_FALSE(console.pauseUnlessKey(30));
  std::thread presser([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pty_.type("\x1b[B");  // Down: two codes, one key
  });
  // Down pressed during the notice ends it, and both of its codes are dropped.
  EXPECT_TRUE(console.pauseUnlessKey(60'000));
  presser.join();
  EXPECT_EQ(console.readKey(), 'a');
  EXPECT_FALSE(console.keyWaiting());
  console.leaveFullScreen();
}

TEST_F(TerminalConsoleTest, SmallTerminalShowsANoticeThenRepaints) {
  TerminalConsole console("Test", pty_.terminal(), pty_.terminal());
  console.enterFullScreen();
  console.screen().writeText("Screen");
  console.present();
  pty_.output();

  // Below 80x24, present shows a notice naming both sizes in place of the screen.
  pty_.resize(60, 20);
  std::raise(SIGWINCH);
  console.present();
  const std::string notice = pty_.output();
  EXPECT_NE(notice.find("Test needs a terminal of at least 80x24 characters; this one is 60x20."),
            std::string::npos)
      << notice;
  EXPECT_EQ(notice.find("Screen"), std::string::npos);
  console.screen().writeText(" more");
  console.present();
  // While the notice stands, screen changes are kept but not sent.
  EXPECT_EQ(pty_.output(), "");

  pty_.resize(100, 30);
  std::raise(SIGWINCH);
  // Once the terminal is large enough again, present clears it and repaints, including what was
  // drawn meanwhile.
  console.present();
  const std::string repaint = pty_.output();
  EXPECT_NE(repaint.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(repaint.find("Screen more"), std::string::npos);
}

TEST(TerminalConsoleInput, WithoutATerminalKeysComeFromTheInputAndItsEndEndsTheProgram) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string keys = "ab\r\x1b[A";
  ASSERT_EQ(::write(fds[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  close(fds[1]);
  // With a pipe as input, keys are decoded as from a terminal: CR is 13, and ESC [ A is 0 then 72.
  // Reading past the end must exit with 128 + SIGHUP, so _Exit(1) or _Exit(2) marks a failure.
  EXPECT_EXIT(
      {
        const int null = open("/dev/null", O_WRONLY);
        TerminalConsole console("Test", fds[0], null);
        console.enterFullScreen();
        const bool ok = console.readKey() == 'a' && console.readKey() == 'b' &&
                        console.readKey() == 13 && console.readKey() == 0 &&
                        console.readKey() == 72 && !console.keyWaiting();
        if (!ok) std::_Exit(1);
        console.readKey();  // nothing will ever come
        std::_Exit(2);
      },
      ::testing::ExitedWithCode(128 + SIGHUP), "");
  close(fds[0]);
}

TEST_F(TerminalConsoleTest, TerminationSignalRestoresAndEndsWhereverTheProgramIs) {
  const int terminal = pty_.terminal();
  kavrik::test::TempDir dir;
  dir.write("PAD.IDX", "old flags");
  for (const int signal : {SIGTERM, SIGHUP}) {
    // For each signal, the child must restore the terminal, remove the half-written .new file and
    // exit with 128 plus the signal's number, even while it never calls the console.
    EXPECT_EXIT(
        {
          TerminalConsole console("Test", terminal, terminal);
          console.enterFullScreen();
          FileReplacement replacement("PAD.IDX");
          std::fputs("half", replacement.file());
          std::fflush(replacement.file());
          std::raise(signal);
          // Busy, never asking the console for anything.
          volatile unsigned spin = 0;
          for (;;) spin = spin + 1u;
        },
        ::testing::ExitedWithCode(128 + signal), "");
    // Reads what the exited child left on the terminal.
    const std::string out = pty_.output();
    EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos);
    EXPECT_FALSE(isRaw(pty_.settings()));
    // The half-written file is gone; the old one is whole.
    EXPECT_EQ(dir.read("PAD.IDX"), "old flags");
    EXPECT_FALSE(dir.exists("PAD.IDX.new"));
  }
}

TEST_F(TerminalConsoleTest, CrashPutsTheTerminalBackAndStillCrashes) {
  const int terminal = pty_.terminal();
  // After the console restores the terminal, abort must still end the child by SIGABRT.
  EXPECT_EXIT(
      {
        TerminalConsole console("Test", terminal, terminal);
        console.enterFullScreen();
        std::abort();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  const std::string out = pty_.output();
  EXPECT_NE(out.find("\x1b[?7h\x1b[?1049l"), std::string::npos);
  EXPECT_FALSE(isRaw(pty_.settings()));
}

}  // namespace
}  // namespace platform

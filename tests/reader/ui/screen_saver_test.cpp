#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <stdexcept>
#include <utility>

#include "platform/clock.h"
#include "platform/console.h"
#include "reader/config/config_file.h"
#include "reader/kavrik.h"
#include "reader/ui/keys.h"
#include "reader/ui/screen_saver.h"

namespace kavrik::test {
namespace {

// A console whose keys arrive at given times of its clock, so that a test can let the
// keyboard stay idle while the program waits.
class TimedConsole final : public platform::Console {
 public:
  explicit TimedConsole(platform::FixedClock& clock) : clock_(clock) {}

  void keyAt(std::int64_t ms, int code) { script_.emplace_back(ms, code); }
  void onPause(std::function<void()> look) { look_ = std::move(look); }
  int pauses() const { return pauses_; }

  void pauseMs(int milliseconds) override {
    ++pauses_;
    clock_.advanceMs(milliseconds);
    if (look_) look_();
  }
  void present() override {}
  void enterFullScreen() override {}
  void leaveFullScreen() override {}
  void printLine(std::string_view) override {}
  void suspend() override {}
  void resume() override {}

 protected:
  bool fillKeys(int timeoutMs) override {
    if (script_.empty() && timeoutMs < 0) throw std::runtime_error("waits for a key forever");
    if (clock_.milliseconds() > 3'600'000) throw std::runtime_error("an hour without a key");
    if (!due() && timeoutMs > 0) clock_.advanceMs(timeoutMs);
    if (!due() && timeoutMs < 0) clock_.advanceMs(script_.front().first - clock_.milliseconds());
    if (!due()) return false;
    pending().push_back(script_.front().second);
    script_.pop_front();
    return true;
  }
  bool takeBreak() override { return false; }

 private:
  bool due() const { return !script_.empty() && script_.front().first <= clock_.milliseconds(); }

  platform::FixedClock& clock_;
  std::deque<std::pair<std::int64_t, int>> script_;
  std::function<void()> look_;
  int pauses_ = 0;
};

struct SaverHarness {
  SaverHarness() : console(clock), k(console, clock) { applyDefaultConfig(k); }

  platform::FixedClock clock;
  TimedConsole console;
  Kavrik k;
};

// Something on every cell, in many colours, and a narrow window with its own colour,
// cursor and cursor shape.
void paintBusyScreen(platform::Screen& screen) {
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      screen.setCell(column, row,
                     {static_cast<std::uint8_t>('!' + (row * 7 + column) % 90),
                      static_cast<std::uint8_t>((row * 13 + column * 5) % 256)});
    }
  }
  screen.setWindow(10, 5, 60, 20);
  screen.setAttribute(0x4E);
  screen.moveCursor(7, 3);
  screen.setCursorShape(platform::CursorShape::Block);
}

TEST(ScreenSaver, WormsCrawlUntilAKeyAndTheScreenComesBackExactly) {
  SaverHarness h;
  platform::Screen& screen = h.k.screen();
  paintBusyScreen(screen);
  const std::string text = screen.dump();
  const std::string attributes = screen.attributeDump();

  int mostFaces = 0;
  bool cornerWritten = false;
  h.console.onPause([&] {
    int faces = 0;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const platform::Cell& cell = screen.cell(column, row);
        if (cell.character == 0x02) {
          ++faces;
          EXPECT_EQ(cell.attribute & 0xF0, 0) << "a worm on a black background";
          EXPECT_GE(cell.attribute & 0x0F, 1);
          EXPECT_LE(cell.attribute & 0x0F, 14);
        } else {
          EXPECT_EQ(cell.character, ' ') << column << "," << row;
        }
      }
    }
    cornerWritten |= screen.cell(80, 25).character != ' ';
    mostFaces = std::max(mostFaces, faces);
  });
  h.console.keyAt(5000, 'x');
  h.console.keyAt(5000, 'y');

  screenSaver(h.k);

  EXPECT_GE(h.console.pauses(), 400);  // one short pause a round, until the key came
  EXPECT_GT(mostFaces, 5 * 10);        // the worms have grown their trails
  EXPECT_LE(mostFaces, 5 * 20);
  EXPECT_FALSE(cornerWritten);
  EXPECT_FALSE(h.console.keyWaiting()) << "both waiting keys are swallowed";
  EXPECT_EQ(screen.dump(), text);
  EXPECT_EQ(screen.attributeDump(), attributes);
  EXPECT_EQ(screen.window(), (platform::Rect{10, 5, 60, 20}));
  EXPECT_EQ(screen.attribute(), 0x4E);
  EXPECT_EQ(screen.cursorColumn(), 7);
  EXPECT_EQ(screen.cursorRow(), 3);
  EXPECT_EQ(screen.cursorShape(), platform::CursorShape::Block);
}

TEST(ScreenSaver, WaitKeyStartsItAfterTheIdleTimeAndTheKeyThatStopsItIsLost) {
  {
    SaverHarness h;
    h.k.config.set(cfg::saverTimeout, 5);
    h.console.keyAt(5900, 'a');  // within the sixth second: no saver yet
    EXPECT_EQ(waitKey(h.k), 'a');
    EXPECT_EQ(h.console.pauses(), 0);
  }
  {
    // A negative idle time (the field takes a sign) would start the saver at every key
    // wait and swallow every key; it means no saver, like 0.
    SaverHarness h;
    h.k.config.set(cfg::saverTimeout, -5);
    h.console.keyAt(60'000, 'a');
    EXPECT_EQ(waitKey(h.k), 'a');
    EXPECT_EQ(h.console.pauses(), 0);
  }
  SaverHarness h;
  h.k.config.set(cfg::saverTimeout, 5);
  paintBusyScreen(h.k.screen());
  const std::string text = h.k.screen().dump();
  h.console.keyAt(8000, 'a');
  h.console.keyAt(9000, 'b');
  EXPECT_EQ(waitKey(h.k), 'b');
  EXPECT_GT(h.console.pauses(), 0);
  EXPECT_EQ(h.k.screen().dump(), text);
}

// Through the console, a character in the bottom-right cell would scroll the screen.
TEST(ScreenSaver, NoWormEverEntersTheBottomRightCell) {
  SaverHarness h;
  int cornerVisits = 0;
  int bottomRowVisits = 0;
  h.console.onPause([&] {
    cornerVisits += h.k.screen().cell(80, 25).character == 0x02;
    bottomRowVisits += h.k.screen().cell(79, 25).character == 0x02;
  });
  h.console.keyAt(1'000'000, 'x');
  screenSaver(h.k);
  EXPECT_EQ(cornerVisits, 0);
  EXPECT_GT(bottomRowVisits, 0);
}

}  // namespace
}  // namespace kavrik::test

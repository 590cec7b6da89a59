/*
 * Fills an idle screen with five coloured worms until a key arrives, then puts the screen back.
 * screenSaver saves all the cells, the text state and the cursor shape, hatches each worm at a
 * random spot and clears the screen to black. It then moves one worm per round, with a short
 * pause, until a key is waiting. Those keys are drained so that none of them reaches the caller.
 * Each worm remembers its last 20 positions: crawl draws the head, blanks the tail and shifts the
 * body along.
 */
#include "reader/ui/screen_saver.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/console.h"
#include "platform/screen.h"
#include "reader/ui/ui_context.h"

namespace kavrik {

namespace {

constexpr int kWorms = 5;
constexpr int kWormLength = 20;
constexpr std::uint8_t kFace = 0x02;
// Each round moves one worm; the pause keeps them visible on a terminal that would
// otherwise draw thousands of rounds a second.
constexpr int kRoundPauseMs = 10;

struct Position {
  int column = 1;
  int row = 1;
};

struct Worm {
  std::array<Position, kWormLength> body;  // the head first
  int columnStep = 1;
  int rowStep = 1;
  int colour = 1;
};

// r * n / 32768 over a fresh random value r: 0 to n - 1.
int draw(UiContext& k, int n) {
  // For example, r = 16384 and n = 77 give 38.
  return static_cast<int>(static_cast<long>(k.random.next()) * n / 32768);
}

Worm hatch(UiContext& k);
void crawl(UiContext& k, Worm& worm);

}  // namespace

void screenSaver(UiContext& k) {
  platform::Screen& screen = k.screen();
  std::vector<std::uint8_t> saved;
  screen.saveRect(1, 1, platform::Screen::kColumns, platform::Screen::kRows, saved);
  const platform::TextState state = screen.getTextState();
  const platform::CursorShape shape = screen.cursorShape();
  screen.setWindow(1, 1, platform::Screen::kColumns, platform::Screen::kRows);

  std::array<Worm, kWorms> worms;
  for (Worm& worm : worms) worm = hatch(k);

  screen.setBackground(0);
  screen.clearWindow();
  screen.setCursorShape(platform::CursorShape::Hidden);

  for (int turn = 0; !k.console.keyWaiting(); turn = (turn + 1) % kWorms) {
    crawl(k, worms[static_cast<std::size_t>(turn)]);
    k.console.pauseMs(kRoundPauseMs);
  }
  while (k.console.keyWaiting()) k.console.readKey();

  screen.restoreRect(1, 1, platform::Screen::kColumns, platform::Screen::kRows, saved);
  screen.setTextState(state);
  screen.setCursorShape(shape);
}

namespace {

Worm hatch(UiContext& k) {
  Worm worm;
  Position start;
  // Start columns fall in 2 to 78 and rows in 2 to 23, inside the border.
  start.column = 2 + draw(k, 77);
  start.row = 2 + draw(k, 22);
  // All segments start on one cell, so the worm grows out from a point over its first 20 moves.
  worm.body.fill(start);
  worm.columnStep = draw(k, 2) == 0 ? -1 : 1;
  worm.rowStep = draw(k, 2) == 0 ? -1 : 1;
  // The colour lies in 1 to 14, so a worm is never black on the black background.
  worm.colour = 1 + draw(k, 14);
  return worm;
}

void crawl(UiContext& k, Worm& worm) {
  platform::Screen& screen = k.screen();
  screen.setForeground(worm.colour);
  const std::uint8_t attribute = screen.attribute();
  const Position head = worm.body.front();
  const Position tail = worm.body.back();
  // Cells are set directly: written through the console, the bottom-right cell would
  // scroll the screen.
  screen.setCell(head.column, head.row, {kFace, attribute});
  // When the head and tail share a cell, as on a fresh worm's first move, the blank written second
  // wins.
  screen.setCell(tail.column, tail.row, {' ', attribute});

  for (int i = kWormLength - 1; i > 0; --i) {
    worm.body[static_cast<std::size_t>(i)] = worm.body[static_cast<std::size_t>(i - 1)];
  }
  Position& next = worm.body.front();
  next.column += worm.columnStep;
  // The position moves before the test, so a worm can reach column 1 or the last column. From
  // column 79 with step +1 it goes to 80, the step flips, and it returns to 79 next round. A
  // random 1-in-50 draw also turns it.
  if (next.column < 2 || next.column > platform::Screen::kColumns - 1 || draw(k, 50) == 1) {
    worm.columnStep = -worm.columnStep;
  }
  next.row += worm.rowStep;
  if (next.row < 2 || next.row > platform::Screen::kRows - 1 || draw(k, 50) == 1) {
    worm.rowStep = -worm.rowStep;
  }
  // The head is kept off the bottom-right corner cell.
  if (next.column == platform::Screen::kColumns && next.row == platform::Screen::kRows) {
    next.column = platform::Screen::kColumns - 1;
  }
}

}  // namespace

}  // namespace kavrik

// What the renderer sends for typical screen updates, and how long it takes: a typed
// character, a message page scrolled by one line, and a full repaint. The byte counts are the
// figure that matters on a slow or remote terminal.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/renderer.h"

namespace {

using platform::Frame;
using platform::Screen;

// A reading screen: title bar, header lines in colour, message text below.
Frame messageScreen(int firstLine) {
  Frame frame;
  for (int row = 1; row <= Screen::kRows; ++row) {
    const std::uint8_t attribute = row <= 3 ? 0x3E : row <= 6 ? 0x0B : 0x07;
    // Lines of different lengths and words, as in a message.
    const std::string words = "the quick brown fox jumps over the lazy dog \xE1\xC4\xCD ";
    const int line = firstLine + row;
    const std::string text = std::to_string(line) + ": " + words.substr(line * 7 % 20) +
                             words.substr(0, static_cast<std::size_t>(line * 13 % 40));
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const std::size_t i = static_cast<std::size_t>(column - 1);
      const char c = i < text.size() ? text[i] : ' ';
      frame.at(column, row) = {static_cast<std::uint8_t>(c), attribute};
    }
  }
  frame.cursorColumn = 1;
  frame.cursorRow = 25;
  return frame;
}

void run(benchmark::State& state, const Frame* last, const Frame& next) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    Frame frame = next;
    const std::string out = platform::render(last, frame);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_sent"] = static_cast<double>(bytes);
}

void BM_RenderOneChangedCell(benchmark::State& state) {
  Frame last = messageScreen(0);
  platform::render(nullptr, last);
  Frame next = last;
  next.at(40, 24).character = 'x';
  next.cursorColumn = 41;
  next.cursorRow = 24;
  run(state, &last, next);
}
BENCHMARK(BM_RenderOneChangedCell);

void BM_RenderScrolledPage(benchmark::State& state) {
  Frame last = messageScreen(0);
  platform::render(nullptr, last);
  run(state, &last, messageScreen(1));
}
BENCHMARK(BM_RenderScrolledPage);

void BM_RenderFullRepaint(benchmark::State& state) {
  run(state, nullptr, messageScreen(0));
}
BENCHMARK(BM_RenderFullRepaint);

}  // namespace

// Every character the reader shows passes through the Screen, and help screens through the
// ANSI interpreter as well. The baseline copies the same bytes into a screen-sized buffer,
// the least any output path must do.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ansi_interpreter.h"
#include "platform/screen.h"

namespace {

// A page of message text: 79-character lines ending in "\n\r", as the pager writes them.
std::string messageText() {
  std::string text;
  for (int line = 0; line < 400; ++line) {
    for (int column = 0; column < 79; ++column) {
      text += static_cast<char>('a' + (line + column) % 26);
    }
    text += "\n\r";
  }
  return text;
}

// A coloured help screen: a colour change every few characters, positioning now and then.
std::string helpScreen() {
  std::string text = "\x1b[2J";
  for (int line = 1; line <= 24; ++line) {
    text += "\x1b[" + std::to_string(line) + ";1H";
    for (int item = 0; item < 8; ++item) {
      text += "\x1b[1;3" + std::to_string(item % 8) + ";4" + std::to_string(line % 8) + "m";
      text += "Item text";
    }
    text += "\x1b[0m\x1b[K";
  }
  return text;
}

void BM_BaselineCopy(benchmark::State& state) {
  const std::string text = messageText();
  std::vector<char> cells(static_cast<std::size_t>(platform::Screen::kColumns) *
                          platform::Screen::kRows * 2);
  for (auto _ : state) {
    for (std::size_t at = 0; at < text.size(); at += cells.size()) {
      const std::size_t n = std::min(cells.size(), text.size() - at);
      std::memcpy(cells.data(), text.data() + at, n);
    }
    benchmark::DoNotOptimize(cells.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BaselineCopy);

void BM_ScreenWriteText(benchmark::State& state) {
  const std::string text = messageText();
  platform::Screen screen;
  screen.setWindow(1, 4, 80, 24);
  for (auto _ : state) {
    screen.writeText(text);
    benchmark::DoNotOptimize(screen.cell(1, 4));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ScreenWriteText);

void BM_AnsiPlainText(benchmark::State& state) {
  const std::string text = messageText();
  platform::Screen screen;
  platform::AnsiInterpreter ansi(screen);
  for (auto _ : state) {
    ansi.feed(text);
    benchmark::DoNotOptimize(screen.cell(1, 1));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AnsiPlainText);

void BM_AnsiHelpScreen(benchmark::State& state) {
  const std::string text = helpScreen();
  platform::Screen screen;
  platform::AnsiInterpreter ansi(screen);
  for (auto _ : state) {
    ansi.feed(text);
    benchmark::DoNotOptimize(screen.cell(1, 1));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AnsiHelpScreen);

}  // namespace

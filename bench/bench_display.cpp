// Showing a message on a pad of 10000 messages: the CPU time of showMessage against a plain
// copy of the same lines onto the screen, and the bytes the terminal receives when a
// message replaces the one before it, against a full repaint of the same screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/renderer.h"
#include "reader/config/config_file.h"
#include "reader/kavrik.h"
#include "reader/pad/pad_index.h"
#include "reader/reading/message_display.h"
#include "tests/support/headless_console.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kMessages = 10000;
constexpr int kTextLines = 16;  // a message that fits one screen

// A GRAB pad written as it is made: conferences of 500 messages, every third one a reply,
// some quoted lines.
void writePad(const std::string& name) {
  platform::FilePtr file = platform::openFile(name, "wb");
  std::string message;
  for (int i = 1; i <= kMessages; ++i) {
    message = "Conference " + std::to_string(i / 500) + " message #" + std::to_string(i) +
              " from Ann Author to All.\n   Entered on 2nd Mar, 1994 at 09:05, " +
              std::to_string(kTextLines) + " lines.\n";
    if (i % 3 == 0) message += "   Reply to msg # " + std::to_string(i - 1) + ".\n";
    message += "Subject: Re: message number " + std::to_string(i) + "\n";
    message += "==============================\n\n";
    for (int line = 0; line < kTextLines; ++line) {
      message += line % 5 == 1 ? "> " : "";
      message += "The quick brown fox jumps over the lazy dog,\tline " + std::to_string(line) +
                 " of message " + std::to_string(i) + ".\n";
    }
    std::fwrite(message.data(), 1, message.size(), file.get());
  }
}

struct Reading {
  explicit Reading(bool clearBeforeMessage) : console(clock), k(console, clock) {
    kavrik::applyDefaultConfig(k);
    k.config.set(kavrik::cfg::clearBeforeMessage, clearBeforeMessage ? 1 : 0);
    k.session.padBase = "BENCH";
    k.session.padFile = "BENCH";
    writePad("BENCH");
    const std::optional<int> count = kavrik::buildIndex(k, "BENCH");
    k.session.messageCount = static_cast<std::int16_t>(count.value_or(0));
    k.padFiles.pad.open("BENCH", platform::LineReader::Mode::Text);
    k.pager.pageLength = 0;  // nothing waits for a key
  }
  bool ready() const { return k.session.messageCount == kMessages && k.padFiles.pad.isOpen(); }
  // Messages spread over the whole pad, so that reads do not stay in one buffer.
  static int messageAt(std::int64_t i) { return static_cast<int>(i * 7919 % kMessages); }

  kavrik::test::TempDir dir;
  platform::FixedClock clock;
  kavrik::test::HeadlessConsole console;
  kavrik::Kavrik k;
};

// The baseline: seek to the message and copy its lines onto the screen, no header parsing,
// colours or paging.
void CopyLinesToScreen(benchmark::State& state) {
  Reading r(true);
  if (!r.ready()) state.SkipWithError("pad not indexed");
  platform::Screen& screen = r.k.screen();
  platform::LineReader& pad = r.k.padFiles.pad.lines();
  std::string line;
  std::int64_t i = 0;
  for (auto _ : state) {
    const int n = Reading::messageAt(i++);
    screen.clearWindow();
    pad.seek(r.k.session.messageOffsets[static_cast<std::size_t>(n)]);
    for (int lines = 0; lines < kTextLines + 6 && pad.readLine(line, 160); ++lines) {
      screen.writeText(line);
      screen.writeText("\r");
    }
  }
}
BENCHMARK(CopyLinesToScreen)->Unit(benchmark::kMicrosecond);

void ShowMessage(benchmark::State& state) {
  Reading r(state.range(0) != 0);
  if (!r.ready()) state.SkipWithError("pad not indexed");
  std::int64_t i = 0;
  for (auto _ : state) {
    if (kavrik::showMessage(r.k, Reading::messageAt(i++)) != kavrik::ShowResult::Ended) {
      state.SkipWithError("message not shown to its end");
      break;
    }
  }
}
// Argument: clearBeforeMessage.
BENCHMARK(ShowMessage)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Bytes sent when the next message replaces the one on the terminal, and for comparison a
// full repaint of the same screen. With clearBeforeMessage the header and the text repeat
// their layout, so only the cells that differ are sent; a scrolling screen changes most.
void BytesForNextMessage(benchmark::State& state) {
  Reading r(state.range(0) != 0);
  if (!r.ready()) state.SkipWithError("pad not indexed");
  double changedBytes = 0;
  double repaintBytes = 0;
  double changedCells = 0;
  int shown = 0;
  for (auto _ : state) {
    const int n = Reading::messageAt(shown);
    benchmark::DoNotOptimize(kavrik::showMessage(r.k, n));
    platform::Frame last = platform::captureFrame(r.k.screen());
    platform::render(nullptr, last);
    benchmark::DoNotOptimize(kavrik::showMessage(r.k, (n + 1) % kMessages));
    platform::Frame next = platform::captureFrame(r.k.screen());
    changedBytes += static_cast<double>(platform::render(&last, next).size());
    for (std::size_t c = 0; c < next.cells.size(); ++c)
      changedCells += next.cells[c] != last.cells[c];
    repaintBytes += static_cast<double>(platform::render(nullptr, next).size());
    ++shown;
  }
  state.counters["bytes_sent"] = changedBytes / shown;
  state.counters["changed_cells"] = changedCells / shown;
  state.counters["full_repaint_bytes"] = repaintBytes / shown;
}
BENCHMARK(BytesForNextMessage)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

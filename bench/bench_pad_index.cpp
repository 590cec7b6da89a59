// The index of a GRAB pad of 10000 messages: building it from the pad against a plain
// buffered read of the same bytes, and reading the saved index back. Peak memory shows
// that the build streams: a pad ten times larger needs no more. A text search over the
// same pad that finds nothing reads it all, so it compares with the plain read too.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/peak_memory.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "reader/config/config_file.h"
#include "reader/kavrik.h"
#include "reader/pad/pad_index.h"
#include "reader/reading/text_search.h"
#include "tests/support/headless_console.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kMessages = 10000;

// A pad of kMessages messages with textLines lines of text each, written as it is made.
std::uint64_t writePad(const std::string& name, int textLines) {
  platform::FilePtr file = platform::openFile(name, "wb");
  std::uint64_t size = 0;
  std::string message;
  for (int i = 1; i <= kMessages; ++i) {
    message = "Conference " + std::to_string(i / 500) + " message #" + std::to_string(i) +
              " from Ann Author to All.\n   Entered on 2nd Mar, 1994 at 09:05, " +
              std::to_string(textLines) + " lines.\n";
    if (i % 3 == 0) message += "   Reply to msg # " + std::to_string(i - 1) + ".\n";
    message += "Subject: Re: message number " + std::to_string(i) + "\n";
    message += "==============================\n\n";
    for (int line = 0; line < textLines; ++line) {
      message += "The quick brown fox jumps over the lazy dog, line " + std::to_string(line) +
                 " of a message.\n";
    }
    size += std::fwrite(message.data(), 1, message.size(), file.get());
  }
  return size;
}

struct PadSession {
  explicit PadSession(int textLines) : console(clock), k(console, clock) {
    kavrik::applyDefaultConfig(k);
    k.session.padBase = "BENCH";
    k.session.padFile = "BENCH";
    bytes = writePad("BENCH", textLines);
  }
  kavrik::test::TempDir dir;
  platform::FixedClock clock;
  kavrik::test::HeadlessConsole console;
  kavrik::Kavrik k;
  std::uint64_t bytes = 0;
};

// The baseline: the same file through fread in 64 KiB pieces.
void PlainRead(benchmark::State& state) {
  PadSession pad(static_cast<int>(state.range(0)));
  std::vector<char> buffer(64 * 1024);
  for (auto _ : state) {
    platform::FilePtr file = platform::openFile("BENCH", "rb");
    std::size_t total = 0;
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) total += got;
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pad.bytes));
  state.counters["pad_MB"] = static_cast<double>(pad.bytes) / 1e6;
}

void BuildIndex(benchmark::State& state) {
  PadSession pad(static_cast<int>(state.range(0)));
  const long before = peakKilobytes();
  for (auto _ : state) {
    const std::optional<int> count = kavrik::buildIndex(pad.k, "BENCH");
    if (!count || *count != kMessages) state.SkipWithError("wrong number of messages");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pad.bytes));
  state.counters["pad_MB"] = static_cast<double>(pad.bytes) / 1e6;
  state.counters["peak_rss_MB"] = static_cast<double>(peakKilobytes()) / 1024;
  state.counters["peak_growth_MB"] = static_cast<double>(peakKilobytes() - before) / 1024;
}

// The same build without the summary file: the scan and the header parsing alone.
void BuildIndexWithoutSummary(benchmark::State& state) {
  PadSession pad(static_cast<int>(state.range(0)));
  pad.k.config.set(kavrik::cfg::indexOnDisk, 0);
  for (auto _ : state) {
    const std::optional<int> count = kavrik::buildIndex(pad.k, "BENCH");
    if (!count || *count != kMessages) state.SkipWithError("wrong number of messages");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pad.bytes));
}

void ReadIndex(benchmark::State& state) {
  PadSession pad(static_cast<int>(state.range(0)));
  pad.k.session.messageCount = static_cast<std::int16_t>(*kavrik::buildIndex(pad.k, "BENCH"));
  kavrik::saveIndex(pad.k, kavrik::padStamp("BENCH"));
  for (auto _ : state) {
    if (!kavrik::readIndex(pad.k) || pad.k.session.messageCount != kMessages) {
      state.SkipWithError("index not read");
    }
  }
  // Against the pad's size, so that the rate compares with the build's.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pad.bytes));
}

void FindNothing(benchmark::State& state) {
  PadSession pad(static_cast<int>(state.range(0)));
  pad.k.session.messageCount = static_cast<std::int16_t>(*kavrik::buildIndex(pad.k, "BENCH"));
  const std::string needle = kavrik::foldedText("Not In The Pad");
  for (auto _ : state) {
    if (kavrik::findInPad(pad.k, "BENCH", needle, 4999)) state.SkipWithError("found");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pad.bytes));
  state.counters["pad_MB"] = static_cast<double>(pad.bytes) / 1e6;
}

// The read flags at the session end: written beside the old index and renamed over it.
void SaveIndex(benchmark::State& state) {
  PadSession pad(2);
  pad.k.session.messageCount = static_cast<std::int16_t>(*kavrik::buildIndex(pad.k, "BENCH"));
  const std::uint16_t stamp = kavrik::padStamp("BENCH");
  for (auto _ : state) {
    if (!kavrik::writeIndexReporting(pad.k, stamp, true)) state.SkipWithError("index not saved");
  }
}

// 30 text lines give a pad of about 21 MB, 2 lines one of about 2 MB.
BENCHMARK(PlainRead)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildIndex)->Arg(2)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildIndexWithoutSummary)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadIndex)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(FindNothing)->Arg(2)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveIndex)->Unit(benchmark::kMillisecond);

}  // namespace

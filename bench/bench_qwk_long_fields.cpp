// What HEADERS.DAT costs the QWK import: the same 100,000 messages converted without it and
// with a section of today's size for every message (whole names and subject, message ID,
// dates, UTF-8 flag), in the same run. The ratio is the counter to watch; peak memory shows
// that the sections are read on demand, not held.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/peak_memory.h"
#include "platform/clock.h"
#include "reader/config/config_file.h"
#include "reader/kavrik.h"
#include "reader/packets/qwk_import.h"
#include "tests/support/headless_console.h"
#include "tests/support/temp_dir.h"
#include "tools/qwk_packet_generator.h"

namespace {

namespace fs = std::filesystem;
namespace gen = kavrik::qwkgen;

constexpr int kMessages = 100000;
constexpr int kConferences = 5;

// Both packets, written once; each run works on hard links to one of them, since the
// import deletes what it has converted.
struct Packets {
  Packets() {
    for (const bool withHeaders : {false, true}) {
      const fs::path directory = dir.path() / (withHeaders ? "headers" : "plain");
      gen::PacketWriter writer(directory, {});
      gen::Packet description;
      for (int c = 0; c < kConferences; ++c) {
        description.conferences.push_back(
            {static_cast<std::uint32_t>(c), "Conference " + std::to_string(c), {}, {}, true});
      }
      for (int i = 0; i < kMessages; ++i) {
        gen::Message m;
        m.number = static_cast<std::uint32_t>(i + 1);
        m.from = "Alexandra Konstantinopoulou";
        m.to = "Everybody in the whole echo";
        m.subject = "A subject of today, longer than a QWK header holds";
        m.text = std::string(70, 'x') + "\n" + std::string(300, 'y') + "\n" +
                 std::string(200, 'z') + "\n";
        if (withHeaders) {
          m.headersSection = "Message-ID:  <" + std::to_string(i) + ".dove-gen@bbs.example>\r\n" +
                             "WhenWritten:  20261213 073500-0500  1e0\r\n"
                             "WhenImported: 20261213 073501-0500  1e0\r\n"
                             "Sender:       " +
                             m.from + "\r\nSenderNetAddr: EXAMPLE\r\nTo:           " + m.to +
                             "\r\nSubject:      " + m.subject + "\r\nUtf8 = false\r\n\r\n";
        }
        // Conference after conference, as BBSes write their packets.
        writer.add(static_cast<std::uint32_t>(i / (kMessages / kConferences)), m);
      }
      if (!writer.finish(description)) std::abort();
      files[withHeaders] = writer.files();
    }
  }

  void unpack(bool withHeaders) {
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
      if (entry.is_regular_file()) fs::remove(entry.path());
    }
    const fs::path directory = dir.path() / (withHeaders ? "headers" : "plain");
    for (const std::string& file : files[withHeaders]) {
      fs::create_hard_link(directory / file, file);
    }
  }

  kavrik::test::TempDir dir;
  std::vector<std::string> files[2];
};

Packets& packets() {
  static Packets made;
  return made;
}

double secondsPerRun[2] = {0, 0};

void Convert(benchmark::State& state) {
  const bool withHeaders = state.range(0) != 0;
  Packets& made = packets();
  platform::FixedClock clock;
  kavrik::test::HeadlessConsole console(clock);
  kavrik::Kavrik k(console, clock);
  kavrik::applyDefaultConfig(k);
  const long peakBefore = peakKilobytes();
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    made.unpack(withHeaders);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (kavrik::convertQwk(k, "BENCH.QWP") != kavrik::QwkImportResult::Converted) {
      state.SkipWithError("conversion failed");
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  secondsPerRun[withHeaders] = total / static_cast<double>(state.iterations());
  state.counters["us_per_message"] = secondsPerRun[withHeaders] * 1e6 / kMessages;
  state.counters["peak_growth_MB"] = static_cast<double>(peakKilobytes() - peakBefore) / 1024;
  if (withHeaders && secondsPerRun[0] > 0) {
    state.counters["ratio_to_plain"] = secondsPerRun[1] / secondsPerRun[0];
  }
}
BENCHMARK(Convert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

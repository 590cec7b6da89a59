// The QWK import of a generated packet of 10000 messages (about 20 MB of MESSAGES.DAT):
// the conversion alone and with the pad index built after it, against cp copying the same
// MESSAGES.DAT in the same run. Peak memory shows that the conversion streams.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/process.h"
#include "reader/config/config_file.h"
#include "reader/kavrik.h"
#include "reader/packets/qwk_import.h"
#include "reader/pad/pad_index.h"
#include "tests/support/headless_console.h"
#include "tests/support/temp_dir.h"
#include "tools/qwk_packet_generator.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMessages = 10000;
constexpr int kAverageTextBytes = 1800;

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The packet, written once into its own directory; each run works on hard links to it,
// since the import deletes what it has converted.
struct PacketSession {
  PacketSession() : console(clock), k(console, clock) {
    kavrik::applyDefaultConfig(k);
    k.session.padBase = "BENCH";
    k.session.padFile = "BENCH.QWP";
    files = kavrik::qwkgen::writeBulkPacket(packet, kMessages, kAverageTextBytes, 1994);
    if (files.empty()) std::abort();
    messagesBytes = fs::file_size(packet / "MESSAGES.DAT");
  }

  void unpack() {
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
      if (entry.is_regular_file()) fs::remove(entry.path());
    }
    for (const std::string& file : files) fs::create_hard_link(packet / file, file);
  }

  kavrik::test::TempDir dir;  // the working directory
  fs::path packet = dir.path() / "packet";
  platform::FixedClock clock;
  kavrik::test::HeadlessConsole console;
  kavrik::Kavrik k;
  std::vector<std::string> files;
  std::uint64_t messagesBytes = 0;
};

void report(benchmark::State& state, const PacketSession& session, long peakBefore) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * session.messagesBytes));
  state.counters["messages_MB"] = static_cast<double>(session.messagesBytes) / 1e6;
  state.counters["peak_rss_MB"] = static_cast<double>(peakKilobytes()) / 1024;
  state.counters["peak_growth_MB"] = static_cast<double>(peakKilobytes() - peakBefore) / 1024;
}

// The baseline: cp copying MESSAGES.DAT.
void CopyMessages(benchmark::State& state) {
  PacketSession session;
  const std::string source = (session.packet / "MESSAGES.DAT").string();
  for (auto _ : state) {
    const platform::SpawnResult copied = platform::spawnAndWait({"cp", source, "COPY.DAT"});
    if (copied.dosError != 0 || copied.exitStatus != 0) state.SkipWithError("cp failed");
    state.PauseTiming();
    fs::remove("COPY.DAT");
    state.ResumeTiming();
  }
  report(state, session, peakKilobytes());
}

void ConvertQwk(benchmark::State& state, bool thenIndex) {
  PacketSession session;
  const long before = peakKilobytes();
  for (auto _ : state) {
    state.PauseTiming();
    session.unpack();
    state.ResumeTiming();
    if (kavrik::convertQwk(session.k, "BENCH.QWP") != kavrik::QwkImportResult::Converted) {
      state.SkipWithError("not converted");
    }
    if (thenIndex) {
      const std::optional<int> count = kavrik::buildIndex(session.k, "BENCH.QWP");
      if (!count || *count != kMessages) state.SkipWithError("wrong number of messages");
    }
  }
  report(state, session, before);
}

void Convert(benchmark::State& state) {
  ConvertQwk(state, false);
}
void ConvertAndIndex(benchmark::State& state) {
  ConvertQwk(state, true);
}

// Wall-clock time: the copy does its work in a child process.
BENCHMARK(CopyMessages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Convert)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ConvertAndIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

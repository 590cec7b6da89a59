// The QWK import of a big packet, as the user meets it from Enter on the packet's name to
// the Read prompt. A generated packet of 100,000 ordinary messages (about 58 MB of
// MESSAGES.DAT) is zipped, and one run measures side by side:
//   - unzip of the archive, the reference every reader has to pay;
//   - the conversion and the index built after it, from the unpacked files to the offset
//     table, read flags, BENCH.IDX and BENCH.NDX;
//   - the conversion per message at 10,000 and at 100,000 messages, which should not grow;
//   - a continued session, which only reads BENCH.IDX back;
//   - the peak memory of the conversion, in a fresh child process (getrusage of the child),
//     at both sizes, which should stay flat.
// The ratios are counters of the BigPacket benchmark. Each phase is timed in every
// iteration, and the fastest time of each counts: on a shared machine the fastest run is
// the one least disturbed by the others.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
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

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kSmall = 10000;
constexpr int kBig = 100000;
// Ordinary messages: a few lines of text, as an echo conference carries them. With the
// header block and the last block's padding this makes about 580 bytes of MESSAGES.DAT a
// message.
constexpr int kAverageTextBytes = 355;
constexpr std::string_view kPadFile = "BENCH.QWP";
// The child process that converts in a directory of its own, for its peak memory.
constexpr std::string_view kChildOption = "--convert-in";

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A generated packet, kept for the whole run in a directory of its own, optionally zipped.
struct GeneratedPacket {
  GeneratedPacket(int messages, bool zipped) : dir(false), messageCount(messages) {
    files =
        kavrik::qwkgen::writeBulkPacket(dir.path() / "files", messages, kAverageTextBytes, 1994);
    if (files.empty()) std::abort();
    messagesBytes = fs::file_size(dir.path() / "files" / "MESSAGES.DAT");
    if (zipped && !kavrik::qwkgen::zipPacket(dir.path() / "files", files, archive())) {
      std::abort();
    }
  }

  fs::path archive() const { return dir.path() / "BENCH.QWK"; }

  // The unpacked files in the current directory, as hard links: the import deletes what
  // it has converted.
  void linkInto(const fs::path& directory) const {
    for (const std::string& file : files) {
      fs::create_hard_link(dir.path() / "files" / file, directory / file);
    }
  }

  kavrik::test::TempDir dir;
  int messageCount;
  std::vector<std::string> files;
  std::uint64_t messagesBytes = 0;
};

// Made once a run: the big one takes seconds to write and zip.
const GeneratedPacket& packetOf(int messages) {
  static std::map<int, std::unique_ptr<GeneratedPacket>> packets;
  std::unique_ptr<GeneratedPacket>& packet = packets[messages];
  if (!packet) packet = std::make_unique<GeneratedPacket>(messages, messages == kBig);
  return *packet;
}

// A reader on the headless console, set up for a new QWK session on BENCH.QWP.
struct Reader {
  Reader() : console(clock), k(console, clock) {
    kavrik::applyDefaultConfig(k);
    k.session.padBase = "BENCH";
    k.session.padFile = std::string(kPadFile);
    k.session.isQwk = true;
  }
  platform::FixedClock clock;
  kavrik::test::HeadlessConsole console;
  kavrik::Kavrik k;
};

bool converted(Reader& reader) {
  return kavrik::convertQwk(reader.k, kPadFile) == kavrik::QwkImportResult::Converted;
}

bool indexed(Reader& reader, int messages) {
  return kavrik::openPadIndex(reader.k) && reader.k.session.messageCount == messages;
}

// What the child does: the conversion (and with "index" the index) in directory.
int runChild(const char* directory, std::string_view what) {
  std::error_code error;
  fs::current_path(directory, error);
  if (error) return 3;
  if (what == "idle") return 0;
  Reader reader;
  if (!converted(reader)) return 1;
  if (what == "index" && !kavrik::openPadIndex(reader.k)) return 2;
  return 0;
}

// Peak resident memory in MB of a fresh process that does what in directory; 0 when it
// failed.
double childPeakMegabytes(const fs::path& directory, const char* what) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string dirText = directory.string();
  std::vector<char*> argv = {const_cast<char*>(self.c_str()),
                             const_cast<char*>(kChildOption.data()),
                             const_cast<char*>(dirText.c_str()), const_cast<char*>(what), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return 0;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return 0;
  }
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

double peakOfConversion(const GeneratedPacket& packet, const char* what) {
  kavrik::test::TempDir work(false);
  packet.linkInto(work.path());
  return childPeakMegabytes(work.path(), what);
}

struct Fastest {
  double seconds = std::numeric_limits<double>::max();
  void take(double value) { seconds = std::min(seconds, value); }
  double ms() const { return seconds * 1e3; }
};

// The whole comparison; the benchmark's own time is the conversion plus index of the big
// packet.
void BigPacket(benchmark::State& state) {
  const GeneratedPacket& big = packetOf(kBig);
  const GeneratedPacket& small = packetOf(kSmall);

  state.counters["peak_idle_MB"] = peakOfConversion(small, "idle");
  state.counters["peak_convert_10k_MB"] = peakOfConversion(small, "convert");
  state.counters["peak_convert_100k_MB"] = peakOfConversion(big, "convert");
  state.counters["peak_convert_index_100k_MB"] = peakOfConversion(big, "index");

  Fastest unzip;
  Fastest convert;
  Fastest index;
  Fastest convertAndIndex;
  Fastest continued;
  Fastest convertSmall;
  for (auto _ : state) {
    {
      kavrik::test::TempDir work;
      Clock::time_point start = Clock::now();
      const platform::SpawnResult unzipped =
          platform::spawnAndWait({"unzip", "-o", "-qq", big.archive().string()});
      unzip.take(secondsSince(start));
      if (unzipped.dosError != 0 || unzipped.exitStatus != 0) {
        state.SkipWithError("unzip failed");
        break;
      }

      Reader reader;
      start = Clock::now();
      const bool bigConverted = converted(reader);
      const double convertSeconds = secondsSince(start);
      start = Clock::now();
      const bool bigIndexed = indexed(reader, kBig);
      const double indexSeconds = secondsSince(start);
      if (!bigConverted || !bigIndexed) {
        state.SkipWithError("the big packet was not converted and indexed");
        break;
      }
      convert.take(convertSeconds);
      index.take(indexSeconds);
      convertAndIndex.take(convertSeconds + indexSeconds);
      state.SetIterationTime(convertSeconds + indexSeconds);

      // The next session on the same pad: BENCH.IDX fits and is read back.
      Reader next;
      if (!kavrik::savedIndexFits(next.k, kavrik::padStamp(kPadFile))) {
        state.SkipWithError("the saved index does not fit the pad");
        break;
      }
      start = Clock::now();
      const bool read = indexed(next, kBig);
      continued.take(secondsSince(start));
      if (!read) {
        state.SkipWithError("the saved index was not read");
        break;
      }
    }
    {
      kavrik::test::TempDir work;
      small.linkInto(fs::current_path());
      Reader reader;
      const Clock::time_point start = Clock::now();
      const bool smallConverted = converted(reader);
      convertSmall.take(secondsSince(start));
      if (!smallConverted) {
        state.SkipWithError("the small packet was not converted");
        break;
      }
    }
  }

  const double perMessageSmall = convertSmall.seconds / kSmall * 1e6;
  const double perMessageBig = convert.seconds / kBig * 1e6;
  state.counters["messages_MB"] = static_cast<double>(big.messagesBytes) / 1e6;
  state.counters["unzip_ms"] = unzip.ms();
  state.counters["convert_ms"] = convert.ms();
  state.counters["index_ms"] = index.ms();
  state.counters["convert_index_ms"] = convertAndIndex.ms();
  // Goal: 0.25 at most.
  state.counters["convert_index_per_unzip"] = convertAndIndex.seconds / unzip.seconds;
  state.counters["us_per_message_10k"] = perMessageSmall;
  state.counters["us_per_message_100k"] = perMessageBig;
  // Goal: 1 at most.
  state.counters["per_message_100k_per_10k"] = perMessageBig / perMessageSmall;
  // Goal: under 20 ms.
  state.counters["continued_ms"] = continued.ms();
}
BENCHMARK(BigPacket)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

// The conversion alone, at either size: the one to profile.
void Convert(benchmark::State& state) {
  const GeneratedPacket& packet = packetOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto work = std::make_unique<kavrik::test::TempDir>();
    packet.linkInto(fs::current_path());
    Reader reader;
    state.ResumeTiming();
    if (!converted(reader)) state.SkipWithError("not converted");
    state.PauseTiming();
    work.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * packet.messagesBytes));
  state.counters["per_message"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(packet.messageCount),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Convert)->Arg(kSmall)->Arg(kBig)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && argv[1] == kChildOption) return runChild(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

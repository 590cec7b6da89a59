// The QWK import of a big packet, as the user meets it from Enter on the packet's name to
// the Read prompt. A generated packet of 100,000 ordinary messages (about 58 MB of
// MESSAGES.DAT) is zipped, and one run measures side by side:
//   - unzip of the archive, the reference every reader has to pay;
//   - the conversion and the index built after it, from the unpacked files to the offset
//     table, read flags, BENCH.IDX and BENCH.NDX;
//   - the floor under any conversion: MESSAGES.DAT read and files of the pad's and the
//     summary file's sizes written in large pieces, as durably as the import writes them,
//     without a look at a byte; what the conversion takes above it is what work can save;
//   - the conversion per message at 10,000 and at 100,000 messages, which should not grow;
//   - a continued session, which only reads BENCH.IDX back;
//   - the peak memory of the conversion, in a fresh child process (getrusage of the child),
//     at both sizes, which should stay flat.
// The ratios are counters of the BigPacket benchmark. Each phase is timed in every
// iteration, and the fastest time of each counts: on a shared machine the fastest run is
// the one least disturbed by the others. Processor time (user and system) is counted
// beside wall time, for unzip too; its ratio is the steadier one on a loaded machine.
// Convert runs the conversion alone, also for a packet of 2,000 conferences.
//
// For a profiler or a real terminal, the conversion runs on its own in an unpacked packet
// (kavrik-qwk-generator --messages 100000 --text-bytes 355 writes one):
//   bench_qwk_import --convert-in DIRECTORY convert|index|terminal
// "terminal" draws on the terminal it runs in, as the reader does.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/replace_file.h"
#include "platform/terminal_console.h"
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
constexpr int kConferences = 5;
constexpr int kManyConferences = 2000;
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
  GeneratedPacket(int messages, int conferences, bool zipped) : dir(false), messageCount(messages) {
    files = kavrik::qwkgen::writeBulkPacket(dir.path() / "files", messages, kAverageTextBytes, 1994,
                                            conferences);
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
const GeneratedPacket& packetOf(int messages, int conferences = kConferences) {
  static std::map<std::pair<int, int>, std::unique_ptr<GeneratedPacket>> packets;
  std::unique_ptr<GeneratedPacket>& packet = packets[{messages, conferences}];
  if (!packet) {
    packet = std::make_unique<GeneratedPacket>(messages, conferences,
                                               messages == kBig && conferences == kConferences);
  }
  return *packet;
}

void setUpSession(kavrik::Kavrik& k) {
  kavrik::applyDefaultConfig(k);
  k.session.padBase = "BENCH";
  k.session.padFile = std::string(kPadFile);
  k.session.isQwk = true;
}

// A reader on the headless console, set up for a new QWK session on BENCH.QWP.
struct Reader {
  Reader() : console(clock), k(console, clock) { setUpSession(k); }
  platform::FixedClock clock;
  kavrik::test::HeadlessConsole console;
  kavrik::Kavrik k;
};

bool converted(kavrik::Kavrik& k) {
  return kavrik::convertQwk(k, kPadFile) == kavrik::QwkImportResult::Converted;
}

bool indexed(kavrik::Kavrik& k, int messages) {
  return kavrik::openPadIndex(k) && k.session.messageCount == messages;
}

// What the child does in directory: nothing ("idle"), the conversion ("convert"), the
// conversion and the index ("index"), or both drawn on the terminal ("terminal"), which
// shows what the progress line costs when someone watches it.
int runChild(const char* directory, std::string_view what) {
  std::error_code error;
  fs::current_path(directory, error);
  if (error) return 3;
  if (what == "idle") return 0;
  if (what == "terminal") {
    platform::SystemClock clock;
    platform::TerminalConsole console("bench_qwk_import");
    kavrik::Kavrik k(console, clock);
    setUpSession(k);
    console.enterFullScreen();
    const bool done = converted(k) && kavrik::openPadIndex(k);
    console.leaveFullScreen();
    return done ? 0 : 1;
  }
  Reader reader;
  if (!converted(reader.k)) return 1;
  if (what == "index" && !kavrik::openPadIndex(reader.k)) return 2;
  return 0;
}

double secondsOf(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

double cpuSecondsOf(const rusage& usage) {
  return secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
}

// What a phase cost: the time that passed, and the processor time it took (user and
// system). On a shared machine the first depends on the others' load; the second much less.
struct Cost {
  double wall = 0;
  double cpu = 0;
  double peakMegabytes = 0;  // of a child process
};

template <typename Work>
Cost costOf(Work work) {
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  const Clock::time_point start = Clock::now();
  work();
  Cost cost;
  cost.wall = secondsSince(start);
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  cost.cpu = cpuSecondsOf(after) - cpuSecondsOf(before);
  return cost;
}

// Runs a program in the current directory and waits for it; nullopt when it failed.
std::optional<Cost> childCost(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    return std::nullopt;
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return Cost{secondsSince(start), cpuSecondsOf(usage),
              static_cast<double>(usage.ru_maxrss) / 1024};
}

// Peak resident memory in MB of a fresh process that does what (see runChild) on the
// unpacked packet; 0 when it failed.
double peakOfConversion(const GeneratedPacket& packet, const char* what) {
  kavrik::test::TempDir work(false);
  packet.linkInto(work.path());
  const std::optional<Cost> cost =
      childCost({fs::read_symlink("/proc/self/exe").string(), std::string(kChildOption),
                 work.path().string(), what});
  return cost ? cost->peakMegabytes : 0;
}

// The floor's pieces: large enough that the number of calls hardly counts.
constexpr std::size_t kFloorPiece = 64 * 1024;

// A file of the floor, written as the import writes its pad: beside its name, with the
// writeback hints, the flush to the disk and the rename of FileReplacement.
class FloorFile {
 public:
  FloorFile(std::string_view name, std::uint64_t size) : file_(name), size_(size) {
    if (file_.file() != nullptr) std::setvbuf(file_.file(), nullptr, _IONBF, 0);
  }
  bool isOpen() const { return file_.file() != nullptr; }
  // Writes whole pieces until the file has its share of the input read so far, or the rest
  // of it at the end.
  bool keepPace(std::uint64_t read, std::uint64_t input, bool last,
                const std::vector<char>& piece) {
    const std::uint64_t due = last ? size_ : size_ * read / input;
    while (written_ < due && (last || due - written_ >= piece.size())) {
      const std::size_t n =
          static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), due - written_));
      if (std::fwrite(piece.data(), 1, n, file_.file()) != n) return false;
      file_.wrote(n);
      written_ += n;
    }
    return true;
  }
  bool commit() { return file_.commit(); }

 private:
  platform::FileReplacement file_;
  std::uint64_t size_;
  std::uint64_t written_ = 0;
};

// The least any conversion of messages into a pad of padBytes and a summary file of
// summaryBytes has to do: read it and write them, in the current directory.
bool writeFloor(const fs::path& messages, std::uint64_t padBytes, std::uint64_t summaryBytes) {
  const std::uint64_t input = fs::file_size(messages);
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(messages.c_str(), "rb"),
                                                           &std::fclose);
  FloorFile pad("FLOOR.QWP", padBytes);
  FloorFile summary("FLOOR.NDX", summaryBytes);
  if (!in || input == 0 || !pad.isOpen() || !summary.isOpen()) return false;
  std::setvbuf(in.get(), nullptr, _IONBF, 0);
  std::vector<char> piece(kFloorPiece);
  std::uint64_t read = 0;
  for (bool last = false; !last;) {
    const std::size_t got = std::fread(piece.data(), 1, piece.size(), in.get());
    read += got;
    last = got < piece.size();
    if (!pad.keepPace(read, input, last, piece) || !summary.keepPace(read, input, last, piece)) {
      return false;
    }
  }
  return pad.commit() && summary.commit();
}

// The least each phase took over the rounds, in wall and in processor time.
struct Fastest {
  double wall = std::numeric_limits<double>::max();
  double cpu = std::numeric_limits<double>::max();
  void take(const Cost& cost) {
    wall = std::min(wall, cost.wall);
    cpu = std::min(cpu, cost.cpu);
  }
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
  Fastest floor;
  Fastest continued;
  Fastest convertSmall;
  const auto fail = [&](const char* what) { state.SkipWithError(what); };
  for (auto _ : state) {
    {
      kavrik::test::TempDir work;
      const std::optional<Cost> unzipped =
          childCost({"unzip", "-o", "-qq", big.archive().string()});
      if (!unzipped) return fail("unzip failed");
      unzip.take(*unzipped);

      Reader reader;
      bool done = false;
      const Cost converting = costOf([&] { done = converted(reader.k); });
      if (!done) return fail("the big packet was not converted");
      const Cost indexing = costOf([&] { done = indexed(reader.k, kBig); });
      if (!done) return fail("the big packet was not indexed");
      convert.take(converting);
      index.take(indexing);
      convertAndIndex.take({converting.wall + indexing.wall, converting.cpu + indexing.cpu, 0});
      state.SetIterationTime(converting.wall + indexing.wall);

      const Cost floorCost = costOf([&] {
        done = writeFloor(big.dir.path() / "files" / "MESSAGES.DAT", fs::file_size(kPadFile),
                          fs::file_size("BENCH.NDX"));
      });
      if (!done) return fail("the floor's files were not written");
      floor.take(floorCost);

      // The next session on the same pad: BENCH.IDX fits and is read back.
      Reader next;
      if (!kavrik::savedIndexFits(next.k, kavrik::padStamp(kPadFile))) {
        return fail("the saved index does not fit the pad");
      }
      continued.take(costOf([&] { done = indexed(next.k, kBig); }));
      if (!done) return fail("the saved index was not read");
    }
    {
      kavrik::test::TempDir work;
      small.linkInto(fs::current_path());
      Reader reader;
      bool done = false;
      convertSmall.take(costOf([&] { done = converted(reader.k); }));
      if (!done) return fail("the small packet was not converted");
    }
  }

  state.counters["messages_MB"] = static_cast<double>(big.messagesBytes) / 1e6;
  state.counters["unzip_ms"] = unzip.wall * 1e3;
  state.counters["convert_ms"] = convert.wall * 1e3;
  state.counters["index_ms"] = index.wall * 1e3;
  state.counters["convert_index_ms"] = convertAndIndex.wall * 1e3;
  state.counters["unzip_cpu_ms"] = unzip.cpu * 1e3;
  state.counters["convert_index_cpu_ms"] = convertAndIndex.cpu * 1e3;
  // Goal: 0.25 at most.
  state.counters["convert_index_per_unzip"] = convertAndIndex.wall / unzip.wall;
  state.counters["convert_index_per_unzip_cpu"] = convertAndIndex.cpu / unzip.cpu;
  // What no conversion can go below on this machine; the headroom is the difference.
  state.counters["floor_ms"] = floor.wall * 1e3;
  state.counters["floor_per_unzip"] = floor.wall / unzip.wall;
  state.counters["floor_per_unzip_cpu"] = floor.cpu / unzip.cpu;
  const double perMessageSmall = convertSmall.wall / kSmall;
  const double perMessageBig = convert.wall / kBig;
  state.counters["us_per_message_10k"] = perMessageSmall * 1e6;
  state.counters["us_per_message_100k"] = perMessageBig * 1e6;
  // Goal: 1 at most.
  state.counters["per_message_100k_per_10k"] = perMessageBig / perMessageSmall;
  state.counters["per_message_100k_per_10k_cpu"] =
      (convert.cpu / kBig) / (convertSmall.cpu / kSmall);
  // Goal: under 20 ms.
  state.counters["continued_ms"] = continued.wall * 1e3;
}
BENCHMARK(BigPacket)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

// The conversion alone, at either size: the one to profile.
void Convert(benchmark::State& state) {
  const GeneratedPacket& packet =
      packetOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    auto work = std::make_unique<kavrik::test::TempDir>();
    packet.linkInto(fs::current_path());
    Reader reader;
    state.ResumeTiming();
    if (!converted(reader.k)) state.SkipWithError("not converted");
    state.PauseTiming();
    work.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * packet.messagesBytes));
  state.counters["per_message"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(packet.messageCount),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// A packet of many conferences, as a full echo download brings, shows what grows with them.
BENCHMARK(Convert)
    ->Args({kSmall, kConferences})
    ->Args({kBig, kConferences})
    ->Args({kBig, kManyConferences})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && argv[1] == kChildOption) return runChild(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

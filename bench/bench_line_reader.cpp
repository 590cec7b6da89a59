// The line reader over a 20 MB pad against the plain fread loop that bounds it: reading the
// lines of a pad is the hot path of building its index.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dos_file.h"

namespace {

constexpr std::size_t kPadSize = 20u << 20;

// A pad-like file made once: CR LF lines of 0 to 78 characters, a header line now and then.
class PadFile {
 public:
  PadFile() {
    std::string pattern = "/tmp/kavrik-bench-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) std::abort();
    path_ = pattern;
    std::string text;
    text.reserve(kPadSize + 128);
    unsigned seed = 1994;
    while (text.size() < kPadSize) {
      seed = seed * 1103515245u + 12345u;
      const unsigned length = (seed >> 16) % 79;
      if ((seed >> 8) % 40 == 0) {
        text += "Date: 07-15-94 13:45  Number: 1234  From: SOMEONE  To: ALL\r\n";
      }
      text.append(length, static_cast<char>('a' + (seed >> 24) % 26));
      text += "\r\n";
    }
    size_ = text.size();
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    close(fd);
  }
  ~PadFile() { unlink(path_.c_str()); }

  const std::string& path() const { return path_; }
  std::size_t size() const { return size_; }

 private:
  std::string path_;
  std::size_t size_ = 0;
};

const PadFile& pad() {
  static const PadFile file;
  return file;
}

void lineReader(benchmark::State& state, platform::LineReader::Mode mode) {
  const auto bufferSize = static_cast<std::size_t>(state.range(0));
  std::string line;
  for (auto _ : state) {
    platform::FilePtr file = platform::openFile(pad().path(), "rb");
    platform::LineReader reader(file.get(), mode);
    std::size_t lines = 0;
    while (reader.readLine(line, bufferSize)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pad().size()));
}

void BM_LineReaderText(benchmark::State& state) {
  lineReader(state, platform::LineReader::Mode::Text);
}
void BM_LineReaderBinary(benchmark::State& state) {
  lineReader(state, platform::LineReader::Mode::Binary);
}

// The baseline: the same bytes read in 64 KiB blocks with nothing done to them.
void BM_FreadLoop(benchmark::State& state) {
  std::vector<char> block(64 * 1024);
  for (auto _ : state) {
    std::FILE* file = std::fopen(pad().path().c_str(), "rb");
    std::size_t total = 0, got;
    while ((got = std::fread(block.data(), 1, block.size(), file)) > 0) total += got;
    std::fclose(file);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pad().size()));
}

// What a straight port would do: fgets line by line on a binary stream.
void BM_FgetsLoop(benchmark::State& state) {
  std::vector<char> buffer(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::FILE* file = std::fopen(pad().path().c_str(), "rb");
    std::size_t lines = 0;
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), file)) ++lines;
    std::fclose(file);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pad().size()));
}

}  // namespace

BENCHMARK(BM_FreadLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineReaderText)->Arg(80)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineReaderBinary)->Arg(80)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FgetsLoop)->Arg(80)->Arg(4096)->Unit(benchmark::kMillisecond);

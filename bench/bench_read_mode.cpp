// Read mode on a pad of 10000 messages in five conferences of 2000, with the summary file:
// "show unread all" over the whole pad, "view all" of one conference, a jump by message
// number to the far end of a conference, and pick by subject up to its first page. Each
// should take a few milliseconds of CPU.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/dos_file.h"
#include "reader/config/config_file.h"
#include "reader/kavrik.h"
#include "reader/pad/pad_index.h"
#include "reader/pad/summary_reader.h"
#include "reader/reading/conference_status.h"
#include "reader/reading/pick_by_subject.h"
#include "reader/reading/read_mode_commands.h"
#include "tests/support/headless_console.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kMessages = 10000;
constexpr int kPerConference = 2000;

void writePad(const std::string& name) {
  platform::FilePtr file = platform::openFile(name, "wb");
  std::string message;
  for (int i = 0; i < kMessages; ++i) {
    const int number = i + 1;
    message = "Area " + std::to_string(i / kPerConference) + " message #" + std::to_string(number) +
              " from Ann Author to " + (i % 7 == 0 ? "My Name" : "All") +
              ".\n   Entered on 2nd Mar, 1994 at 09:05, 3 lines.\n";
    if (i % 3 == 0) message += "   Reply to msg # " + std::to_string(number - 1) + ".\n";
    message += "Subject: Message number " + std::to_string(number) + "\n";
    message += "==============================\n\n";
    for (int line = 0; line < 3; ++line) {
      message +=
          "The quick brown fox jumps over the lazy dog, line " + std::to_string(line) + ".\n";
    }
    std::fwrite(message.data(), 1, message.size(), file.get());
  }
}

// The pad opened as read mode holds it, built once for all benchmarks.
struct ReadingSession {
  ReadingSession() : console(clock), k(console, clock) {
    kavrik::applyDefaultConfig(k);
    k.session.padBase = "BENCH";
    k.session.padFile = "BENCH";
    k.config.set(kavrik::cfg::yourName, "My Name");
    k.config.set(kavrik::cfg::indexOnDisk, 1);
    std::filesystem::create_directory(dir.path() / "upload");
    k.config.set(kavrik::cfg::uploadDir, dir.file("upload"));
    writePad("BENCH");
    if (!kavrik::openPadIndex(k) || k.session.messageCount != kMessages ||
        !k.padFiles.pad.open("BENCH", platform::LineReader::Mode::Text)) {
      std::abort();
    }
    k.padFiles.summary = platform::openFile("BENCH.NDX", "rb");
    // Paging off: the output runs through without a key.
    k.pager.pageLength = 0;
  }

  kavrik::test::TempDir dir;
  platform::FixedClock clock;
  kavrik::test::HeadlessConsole console;
  kavrik::Kavrik k;
};

ReadingSession& session() {
  static ReadingSession* s = new ReadingSession;
  return *s;
}

// Places read mode in conference `conference` with its first message current.
void standIn(kavrik::Kavrik& k, int conference) {
  k.readMode.currentMessage = static_cast<std::int16_t>(conference * kPerConference);
  kavrik::readSummary(k, k.readMode.currentMessage);
}

void BM_ShowUnreadAll(benchmark::State& state) {
  kavrik::Kavrik& k = session().k;
  standIn(k, 0);
  for (auto _ : state) {
    kavrik::showAllStatus(k, true, "BENCH");
  }
}
BENCHMARK(BM_ShowUnreadAll)->Unit(benchmark::kMillisecond);

void BM_ViewAllOfAConference(benchmark::State& state) {
  kavrik::Kavrik& k = session().k;
  k.readMode.words.word = {"view", "all", "x", ""};
  k.readMode.wordCount = 3;
  for (auto _ : state) {
    standIn(k, 2);
    kavrik::readmode::viewCommand(k);
  }
}
BENCHMARK(BM_ViewAllOfAConference)->Unit(benchmark::kMillisecond);

void BM_JumpToTheLastMessageOfAConference(benchmark::State& state) {
  kavrik::Kavrik& k = session().k;
  const std::string last = std::to_string(4 * kPerConference);
  for (auto _ : state) {
    // From the middle of the conference: walk back to its start, then through all of it.
    k.readMode.currentMessage = static_cast<std::int16_t>(3 * kPerConference + kPerConference / 2);
    kavrik::readSummary(k, k.readMode.currentMessage);
    kavrik::readmode::jumpToNumber(k, last);
  }
  if (k.readMode.currentMessage != 4 * kPerConference - 1) state.SkipWithError("no jump");
}
BENCHMARK(BM_JumpToTheLastMessageOfAConference)->Unit(benchmark::kMillisecond);

// The subject list of a conference of 2000 messages, each with a subject of its own (so the
// table fills up), drawn and left again with Esc.
void BM_PickSubjectListOfAConference(benchmark::State& state) {
  ReadingSession& s = session();
  kavrik::Kavrik& k = s.k;
  for (auto _ : state) {
    standIn(k, 1);
    s.console.type("\x1b");
    if (kavrik::pickBySubject(k, k.readMode.currentMessage, "BENCH") != kavrik::PickResult::Left) {
      state.SkipWithError("no list");
    }
  }
}
BENCHMARK(BM_PickSubjectListOfAConference)->Unit(benchmark::kMillisecond);

}  // namespace

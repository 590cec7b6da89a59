// Start-up to the main menu: everything the program does before the user can choose.
#include <benchmark/benchmark.h>

#include "platform/clock.h"
#include "reader/config/config_file.h"
#include "reader/kavrik.h"
#include "reader/session/startup.h"
#include "tests/support/headless_console.h"
#include "tests/support/temp_dir.h"

namespace {

void StartupToMainMenu(benchmark::State& state) {
  kavrik::test::TempDir dir;
  kavrik::ConfigRecord config;
  kavrik::applyDefaultConfig(config);
  kavrik::saveConfigAs(config, "KAVRIK");
  for (auto _ : state) {
    platform::FixedClock clock;
    kavrik::test::HeadlessConsole console(clock);
    kavrik::Kavrik k(console, clock);
    try {
      kavrik::runKavrik(k);
    } catch (const kavrik::test::ScriptRanDry&) {
      // The main menu waits for its first key: start-up is complete.
    }
    benchmark::DoNotOptimize(k.screen().cell(1, 1));
  }
}
BENCHMARK(StartupToMainMenu)->Unit(benchmark::kMicrosecond);

}  // namespace

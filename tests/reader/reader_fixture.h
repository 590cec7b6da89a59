// A reader context on the headless console, with the default configuration, for tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "reader/config/config_file.h"
#include "reader/kavrik.h"
#include "tests/support/headless_console.h"

namespace kavrik::test {

struct ReaderHarness {
  ReaderHarness() : console(clock), k(console, clock) { applyDefaultConfig(k); }

  std::string row(int r) const { return console.screen().rowText(r); }
  // The attribute of one cell (1-based, absolute).
  int attributeAt(int column, int r) const { return console.screen().cell(column, r).attribute; }

  platform::FixedClock clock;
  HeadlessConsole console;
  Kavrik k;
};

}  // namespace kavrik::test

/*
 * Shows a help file found by findDataFile, reading it in blocks of 79 bytes and feeding each block
 * to the ANSI interpreter, which draws on the reading screen.
 */
#include "reader/reading/help_screen.h"

#include <cstdio>
#include <string>

#include "common/text_conversions.h"
#include "platform/ansi_interpreter.h"
#include "platform/dos_file.h"
#include "reader/config/data_files.h"
#include "reader/kavrik.h"
#include "reader/ui/colors.h"

namespace kavrik {
namespace {

constexpr std::size_t kBlockSize = 79;

}  // namespace

void showHelpScreen(Kavrik& k, std::string_view fileName) {
  platform::Screen& screen = k.screen();
  setColors(k, colour::lightGrey, colour::black);
  const platform::FilePtr file = platform::openFile(findDataFile(k, fileName), "rb");
  // The error names the requested file in capitals, not the path that was searched.
  if (!file) {
    screen.writeFormat("\nCould not open %s for reading.\n", common::upperCase(fileName).c_str());
    return;
  }

  screen.clearWindow();
  platform::AnsiInterpreter ansi(screen);
  char block[kBlockSize];
  for (;;) {
    const std::size_t got = std::fread(block, 1, kBlockSize, file.get());
    // Each block is written as a C string: a NUL ends that block's output.
    const std::string_view bytes(block, got);
    ansi.feed(bytes.substr(0, bytes.find('\0')));
    // A short block marks the end of the file or a failed read; a NUL cuts only its own block, and
    // reading goes on with the next one.
    if (got < kBlockSize) break;
  }
}

}  // namespace kavrik

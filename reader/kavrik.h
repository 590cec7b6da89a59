// The one context of the reader: the records that the whole program shares, and the host
// services it works through (those the dialogue elements need are its UiContext part). Every
// operation receives it by reference.
#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "reader/pad/message_header.h"
#include "reader/pad/pad_files.h"
#include "reader/reading/read_mode_state.h"
#include "reader/session/session_state.h"
#include "reader/ui/ui_context.h"

namespace kavrik {

struct Kavrik : UiContext {
  Kavrik(platform::Console& consoleRef, platform::Clock& clockRef)
      : UiContext(consoleRef, clockRef) {}

  SessionState session;
  // The header of the message last read; no current message while its number is empty.
  MessageHeader header;
  // The pad and summary file that read mode holds open.
  PadFiles padFiles;
  ReadModeState readMode;
  PagerState pager;

  // Video write mode: stored and cycled, it changes nothing on a terminal.
  bool videoDirect = true;

  // The name the configuration menu offers for a save: "KAVRIK", or the last one loaded.
  std::string lastConfigName = "KAVRIK";

  // Where help screens and script templates are looked for after the current directory.
  std::vector<std::string> dataDirectories;
};

}  // namespace kavrik

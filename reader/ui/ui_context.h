// What the dialogue elements work with: the console and the host services, the configuration
// record and the line editor's memory. The reader's context extends it, so every operation
// can hand itself to a dialogue element, and the elements know nothing of what lies above.
#pragma once

#include "platform/clock.h"
#include "platform/console.h"
#include "reader/config/config_record.h"
#include "reader/ui/line_editor.h"

namespace kavrik {

struct UiContext {
  UiContext(platform::Console& consoleRef, platform::Clock& clockRef)
      : console(consoleRef), clock(clockRef) {}

  platform::Console& console;
  platform::Clock& clock;
  platform::Random random;

  ConfigRecord config;  // the live record
  LineEditorState lineEditor;

  platform::Screen& screen() { return console.screen(); }
};

}  // namespace kavrik

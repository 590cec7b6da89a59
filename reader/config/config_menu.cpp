#include "reader/config/config_menu.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_conversions.h"
#include "reader/config/config_file.h"
#include "reader/config/config_screens.h"
#include "reader/kavrik.h"
#include "reader/ui/colors.h"
#include "reader/ui/frame_window.h"
#include "reader/ui/line_editor.h"
#include "reader/ui/menu.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"

namespace kavrik {

namespace {

void loadNamedConfig(Kavrik& k, ConfigRecord& working);
bool saveNamedConfig(Kavrik& k, const ConfigRecord& working);

const std::vector<MenuItem>& configMenuItems();

}  // namespace

bool runConfigMenu(Kavrik& k) {
  ConfigRecord working = k.config;
  k.lastConfigName = "KAVRIK";
  for (;;) {
    // Drawn over whatever the last screen or dialogue left: nothing is cleared first.
    const int choice = showMenu(k, "Choose", configMenuItems(), 1);
    k.screen().setWindow(1, 1, 80, 25);
    switch (choice) {
      case 1:
        editPaths(k, working);
        break;
      case 2:
        editPackers(k, working);
        break;
      case 3:
        editGeneral(k, working);
        break;
      case 4:
        editToggles(k, working);
        break;
      case 5:
        loadNamedConfig(k, working);
        break;
      case 6:
        if (saveNamedConfig(k, working)) return true;
        break;
      case 7:
        return false;
      default:
        break;
    }
  }
}

namespace {

const std::vector<MenuItem>& configMenuItems() {
  static const std::vector<MenuItem> items = {
      {"1. Path config", "Enter path configuration"},
      {"2. Packers config", "Enter packers configuration"},
      {"3. General config", "Enter general configuration"},
      {"4. Toggle config", "Enter toggle configuration"},
      {"5. Load config", "Load a previously saved configuration"},
      {"6. Save and exit", "Exit configuration and save changes"},
      {"7. Quit config", "Exit configuration and discard changes"},
  };
  return items;
}

constexpr int kBoxLeft = 30, kBoxTop = 11, kBoxRight = 50, kBoxBottom = 13;

// The notices of the menu: centred on column 40, row 12, white frame on blue, yellow text.
void notice(Kavrik& k, std::string_view text, int delayMs, bool restore) {
  messageBox(k, text, {.delayMs = delayMs, .restore = restore});
}

// Black on black, so the box vanishes (grey on black with colours off, as everywhere).
void clearNameBox(Kavrik& k) {
  auto& screen = k.screen();
  screen.setWindow(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom);
  setColors(k, colour::black, colour::black);
  screen.clearWindow();
  screen.setWindow(1, 1, 80, 25);
}

// The name as typed (at most 8 characters), or nothing when the user pressed Esc.
std::optional<std::string> askConfigName(Kavrik& k, std::string_view initialText) {
  auto& screen = k.screen();
  screen.setWindow(1, 1, 80, 25);
  screen.setCursorShape(platform::CursorShape::Normal);
  frameWindow(k, {kBoxLeft, kBoxTop, kBoxRight, kBoxBottom},
              {.frame = colour::white, .background = colour::blue, .title = colour::lightMagenta},
              "Enter filename");
  showStatus(k, "Enter the filename without an extension");
  screen.moveCursor(6, 1);
  std::string name;
  const EditResult result = lineEdit(k, name, 8,
                                     {.initialText = initialText,
                                      .foreground = colour::lightBlue,
                                      .background = colour::lightGrey,
                                      .replaceOnTyping = true});
  if (result == EditResult::Escape) return std::nullopt;
  return name;
}

// The name must stay a plain file name in the current directory: no extension, no
// wildcard, no directory. "/" and ":" are refused along with "\" because on this host they
// too lead out of the current directory (a separator and a drive prefix).
bool isValidConfigName(std::string_view name) {
  return name.find_first_of(".*?\\/:") == std::string_view::npos;
}

void loadNamedConfig(Kavrik& k, ConfigRecord& working) {
  const std::optional<std::string> typed = askConfigName(k, "KAVRIK");
  if (!typed) {
    k.screen().setCursorShape(platform::CursorShape::Hidden);
    showStatus(k, "");
    clearNameBox(k);
    notice(k, " Configuration NOT loaded ", 800, true);
    return;
  }
  const std::string name = common::upperCase(*typed);
  clearNameBox(k);
  showStatus(k, "");
  if (!isValidConfigName(name)) {
    notice(k, "Invalid filename", 1000, true);
    return;
  }
  notice(k, "   Loading...   ", 0, false);
  const std::string fileName = name + ".CFG";
  showStatus(k, "Loading configuration from " + fileName + "...");
  // A shorter file replaces only the start of the working copy, as a file written by an
  // older version should.
  if (!loadConfigFrom(working, name)) {
    clearNameBox(k);
    notice(k, "Could not open " + fileName + " for reading", 1000, true);
    return;
  }
  clearNameBox(k);
  k.lastConfigName = name;
}

bool saveNamedConfig(Kavrik& k, const ConfigRecord& working) {
  const std::optional<std::string> typed = askConfigName(k, k.lastConfigName);
  if (!typed) {
    showStatus(k, "");
    clearNameBox(k);
    notice(k, " Configuration NOT saved ", 800, true);
    return false;
  }
  clearNameBox(k);
  showStatus(k, "");
  if (!isValidConfigName(*typed)) {
    notice(k, "Invalid filename", 800, true);
    return false;
  }
  notice(k, "   Saving...   ", 0, false);
  // The status line shows the name as the user typed it; the file gets it in upper case.
  showStatus(k, "Saving configuration to " + *typed + ".cfg...");
  const std::string fileName = common::upperCase(*typed + ".cfg");
  // A write that fails after the open is reported like a failed open: the live record
  // stays as it was and the user can try another name, rather than leaving with a file
  // that Kavrik would then refuse as too short.
  if (!saveConfigAs(working, *typed)) {
    clearNameBox(k);
    notice(k, "Could not open " + fileName + " for writing", 1000, true);
    return false;
  }
  k.config = working;
  clearNameBox(k);
  return true;
}

}  // namespace

}  // namespace kavrik

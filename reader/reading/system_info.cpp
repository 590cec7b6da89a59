/*
 * Writes the system information page in one pass: it clears the window, prints a green heading,
 * then writes one row per item. Each row is a cyan label followed by a white value, and byte
 * counts are followed by a light grey unit. The time and the free disk space are taken before the
 * window is cleared. The last line names the host environment that was detected, or is only a line
 * end when there is none.
 */
#include "reader/reading/system_info.h"

#include <cinttypes>
#include <string>

#include "platform/dos_path.h"
#include "platform/host.h"
#include "reader/kavrik.h"
#include "reader/ui/colors.h"

namespace kavrik {
namespace {

// "0.62" and the beta sign of code page 437.
constexpr std::string_view kVersionText = "0.62\xE1";

// Leaves the colours white on black, so whatever the caller writes next is drawn in the value
// colour; writeItem and writeBytes rely on this.
void writeLabel(Kavrik& k, std::string_view label) {
  setColors(k, colour::cyan, colour::black);
  k.screen().writeText(label);
  setColors(k, colour::white, colour::black);
}

// Each row ends in "\n\r", line feed then carriage return, as every line on this page does.
void writeItem(Kavrik& k, std::string_view label, std::string_view value) {
  writeLabel(k, label);
  k.screen().writeText(value);
  k.screen().writeText("\n\r");
}

// PRIu64 matches the format to a 64-bit count; 1048576 prints "1048576 bytes" with the unit in
// light grey, and the colours stay light grey until the next label resets them.
void writeBytes(Kavrik& k, std::string_view label, std::uint64_t bytes) {
  writeLabel(k, label);
  k.screen().writeFormat("%" PRIu64 " ", bytes);
  setColors(k, colour::lightGrey, colour::black);
  k.screen().writeText("bytes\n\r");
}

// Every host line carries a blank line after it; HostNone falls out of the switch to a bare line
// end.
std::string_view hostLine(platform::HostKind host) {
  switch (host) {
    case platform::HostKind::HostWindowsStandard:
      return "   Kavrik is running under Windows in standard mode.\n\n\r";
    case platform::HostKind::HostWindowsEnhanced:
      return "   Kavrik is running under Windows in 386 enhanced mode.\n\n\r";
    case platform::HostKind::HostDesqview:
      return "   Kavrik is running under DESQView.\n\n\r";
    case platform::HostKind::HostNone:
      break;
  }
  return "\n\r";
}

}  // namespace

void showSystemInfo(Kavrik& k, std::string_view conference, std::string_view bbsName, bool isOmen,
                    bool isQwk, std::string_view padBaseName) {
  const platform::DateTime now = k.clock.localTime();
  const std::uint64_t freeDisk = platform::freeSpace(".");
  platform::Screen& screen = k.screen();
  setColors(k, colour::lightGrey, colour::black);
  screen.clearWindow();

  setColors(k, colour::green, colour::black);
  screen.writeText(" System information:\n\r ===================\n\n\r");

  // One more blank than the DOS label had, so that every colon stands in one column.
  writeItem(k, "   Kavrik version  : ", kVersionText);
  // Both parts are cast to unsigned to match %u whatever their stored type, so 6 and 22 print
  // "6.22".
  const platform::SystemVersion version = platform::systemVersion();
  writeLabel(k, "   OS Version      : ");
  screen.writeFormat("%u.%u\n\r", static_cast<unsigned>(version.major),
                     static_cast<unsigned>(version.minor));
  writeItem(k, "   Username        : ", k.config.get(cfg::yourName));
  writeBytes(k, "   Memory available: ", platform::availableMemory());
  writeBytes(k, "   Free disk space : ", freeDisk);
  writeLabel(k, "   Current time    : ");
  // Minutes and seconds are padded to two digits and the hour is not, e.g. 9:05:03.
  screen.writeFormat("%d:%02d:%02d\n\r", now.hour, now.minute, now.second);
  writeLabel(k, "   Current date    : ");
  // Month first, then the day padded to two digits and the year to four.
  screen.writeFormat("%d/%02d/%04d\n\r", now.month, now.day, now.year);
  writeItem(k, "   BBS Name        : ", bbsName);
  writeItem(k, "   Current msgfile : ", padBaseName);
  writeItem(k, "   Conference      : ", conference);
  writeLabel(k, "   Message system  : ");
  // OMEN wins when both flags are set, and with neither flag set the system is GRAB; the two line
  // ends leave a blank line before the host line.
  screen.writeText(isOmen ? "OMEN\n\n\r" : isQwk ? "QWK/GRAB\n\n\r" : "GRAB\n\n\r");

  setColors(k, colour::lightGrey, colour::black);
  screen.writeText(hostLine(platform::detectHostKind()));
}

}  // namespace kavrik

// KAVRIK.CFG and the named configuration files NAME.CFG.
#pragma once

#include <string_view>

#include "reader/config/config_record.h"

namespace kavrik {

struct Kavrik;

// Writes the default of every field except videoWrites and lineDelay.
void applyDefaultConfig(ConfigRecord& record);
void applyDefaultConfig(Kavrik& k);

// Start-up: true when KAVRIK.CFG held a whole record (now in the live record).
bool loadStartupConfig(Kavrik& k);

// Before each main menu: KAVRIK.CFG replaces the live record; a short file replaces only
// its start and shows "Unable to read KAVRIK.CFG. Please reconfigure.".
void reloadConfig(Kavrik& k);

// BASENAME.CFG, when it exists, replaces the live record (or its start) for the session;
// indexOnDisk stays as it was, since the pad's index has been made by then.
void loadPacketConfig(Kavrik& k, std::string_view baseName);

// NAME.CFG in the current directory (NAME upper-cased). Save writes 1189 bytes; load reads
// up to 1189 bytes into the record given. Both return false when the file could not be
// written or opened.
bool saveConfigAs(const ConfigRecord& record, std::string_view name);
bool loadConfigFrom(ConfigRecord& record, std::string_view name);

}  // namespace kavrik

#include "reader/config/config_file.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/text_conversions.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "platform/host.h"
#include "platform/process.h"
#include "platform/replace_file.h"
#include "reader/kavrik.h"
#include "reader/ui/colors.h"
#include "reader/ui/keys.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"

namespace kavrik {

namespace {

constexpr char startupConfigName[] = "KAVRIK.CFG";

// Reads up to a whole record into the start of the record's bytes; -1 when the file does
// not open.
long readRecord(std::string_view fileName, ConfigRecord& record) {
  const platform::FilePtr file = platform::openFile(fileName, "rb");
  if (!file) return -1;
  return static_cast<long>(std::fread(record.bytes().data(), 1, ConfigRecord::kSize, file.get()));
}

std::string defaultEditor() {
  for (const char* variable : {"VISUAL", "EDITOR"}) {
    std::string value = platform::environmentValue(variable);
    if (!value.empty()) return value;
  }
  return "vi";
}

// The working directories of a first start live together under the user's home.
std::string homeSubdirectory(std::string_view name) {
  return platform::joinPath(platform::joinPath(platform::homeDirectory(), "kavrik"), name);
}

}  // namespace

void applyDefaultConfig(Kavrik& k) {
  applyDefaultConfig(k.config);
}

void applyDefaultConfig(ConfigRecord& c) {
  c.set(cfg::unpackZip, "unzip -o @p");
  c.set(cfg::unpackArj, "arj e -y @p");
  c.set(cfg::unpackLzh, "lha e @p");
  c.set(cfg::unpackArc, "arc e @p");
  c.set(cfg::unpackZoo, "unar -f -D @p");
  c.set(cfg::packZip, "zip -j @p @f");
  c.set(cfg::packArj, "arj a -e -y @p @f");
  c.set(cfg::packLzh, "lha a @p @f");
  c.set(cfg::packArc, "arc a @p @f");
  c.set(cfg::packZoo, "zoo a @p @f");
  c.set(cfg::editorPath, defaultEditor());
  c.set(cfg::downloadDir, homeSubdirectory("download"));
  c.set(cfg::yourName, "My Name");
  c.set(cfg::yourAlias, "My cool nickname");
  c.set(cfg::uploadDir, homeSubdirectory("upload"));
  c.set(cfg::scriptDir, homeSubdirectory("script"));
  c.set(cfg::signature, "- Kavrik");
  c.set(cfg::writtenLine, "- Written @d-@m-@y at @h:@i");
  c.set(cfg::savePath, "");
  c.set(cfg::quoteChars, ">");
  c.set(cfg::terminalProgram, 1);
  c.set(cfg::drawLeft, 0);
  c.set(cfg::promptType, 1);
  c.set(cfg::useColors, 1);
  c.set(cfg::sortMethod, 0);
  c.set(cfg::sortAscending, 1);
  c.set(cfg::incomingConversion, 0);
  c.set(cfg::outgoingConversion, 0);
  c.set(cfg::clearBeforePage, 0);
  c.set(cfg::clearBeforeMessage, 0);
  c.set(cfg::swapping, 0);
  c.set(cfg::promptOn25th, 0);
  c.set(cfg::tabSize, 8);
  c.set(cfg::indexOnDisk, 1);
  c.set(cfg::introCompat, 1);
  c.set(cfg::cleanSubjects, 1);
  c.set(cfg::deleteOmenNames, 1);
  c.set(cfg::omenFromGrab, 0);
  c.set(cfg::saverTimeout, 0);
  c.set(cfg::linesPerScreen, 23);
}

bool loadStartupConfig(Kavrik& k) {
  if (readRecord(startupConfigName, k.config) == static_cast<long>(ConfigRecord::kSize))
    return true;
  // A short file counts as none at all: what it held must not survive in the fields that
  // the defaults leave alone (videoWrites, lineDelay).
  k.config = ConfigRecord{};
  return false;
}

void reloadConfig(Kavrik& k) {
  const long read = readRecord(startupConfigName, k.config);
  if (read < 0 || read == static_cast<long>(ConfigRecord::kSize)) return;
  // What was read has replaced the start of the record; the rest keeps its values.
  k.screen().setCursorShape(platform::CursorShape::Hidden);
  showStatus(k, pressAnyKeyText);
  messageBox(k, "Unable to read KAVRIK.CFG. Please reconfigure.", {.row = 7});
  waitKey(k);
}

void loadPacketConfig(Kavrik& k, std::string_view baseName) {
  // The pad's index is already made, with or without its summary file as the configuration
  // before this one said; read mode has to read it the way it was made, or a packet whose
  // own file differs here could not be opened at all.
  const std::uint8_t indexOnDisk = k.config.get(cfg::indexOnDisk);
  if (readRecord(std::string(baseName) + ".CFG", k.config) >= 0) {
    k.config.set(cfg::indexOnDisk, indexOnDisk);
  }
}

bool saveConfigAs(const ConfigRecord& record, std::string_view name) {
  const auto& bytes = record.bytes();
  return platform::replaceFile(
      common::upperCase(name) + ".CFG",
      std::string_view(reinterpret_cast<const char*>(bytes.data()), ConfigRecord::kSize));
}

bool loadConfigFrom(ConfigRecord& record, std::string_view name) {
  return readRecord(common::upperCase(name) + ".CFG", record) >= 0;
}

}  // namespace kavrik

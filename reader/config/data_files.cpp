/*
 * Locates Kavrik's help screens and script templates. It builds a search list from the platform's
 * data directories plus two source-tree folders, and it tries the current directory before that
 * list. It also recognises the fixed set of file names it searches for.
 */
#include "reader/config/data_files.h"

#include <algorithm>
#include <array>

#include "common/text_conversions.h"
#include "platform/data_directories.h"
#include "platform/dos_path.h"
#include "reader/kavrik.h"

namespace kavrik {

namespace {

constexpr std::array<std::string_view, 10> kDataFileNames = {
    "READMENU.ANS", "READMENU.ASC", "MARKMENU.ANS", "MARKMENU.ASC", "REPLYMNU.ANS",
    "REPLYMNU.ASC", "PICKMENU.ANS", "TELIX.CFS",    "GLINK.CFS",    "TELEMATE.CFS",
};

}  // namespace

std::vector<std::string> kavrikDataDirectories() {
  std::vector<std::string> directories = platform::dataDirectories("kavrik");
  // The source-tree folders are appended last, after the platform's directories.
  for (const char* folder : {"help", "templates"}) {
    directories.push_back(platform::joinPath(KAVRIK_SOURCE_TREE, folder));
  }
  return directories;
}

std::string findDataFile(const Kavrik& k, std::string_view name) {
  if (platform::fileExists(name)) return std::string(name);
  std::string found = platform::findInDirectories(name, k.dataDirectories);
  // An empty search result means no directory in the list holds the file.
  return found.empty() ? std::string(name) : found;
}

bool isDataFileName(std::string_view name) {
  // The name is upper-cased before the comparison, so "readmenu.ans" matches too.
  return std::ranges::find(kDataFileNames, common::upperCase(name)) != kDataFileNames.end();
}

}  // namespace kavrik

#include "reader/config/data_files.h"

#include "platform/data_directories.h"
#include "platform/dos_path.h"
#include "reader/kavrik.h"

namespace kavrik {

std::vector<std::string> kavrikDataDirectories() {
  std::vector<std::string> directories = platform::dataDirectories("kavrik");
  for (const char* folder : {"help", "templates"}) {
    directories.push_back(platform::joinPath(KAVRIK_SOURCE_TREE, folder));
  }
  return directories;
}

std::string findDataFile(const Kavrik& k, std::string_view name) {
  if (platform::fileExists(name)) return std::string(name);
  std::string found = platform::findInDirectories(name, k.dataDirectories);
  return found.empty() ? std::string(name) : found;
}

}  // namespace kavrik

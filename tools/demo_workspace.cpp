// Makes a ready workspace for trying Kavrik: a directory with KAVRIK.CFG whose download,
// upload and script directories lie inside it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "reader/config/config_file.h"
#include "reader/config/config_record.h"

namespace {

int usage() {
  std::fputs("Usage: kavrik-demo-workspace DIRECTORY\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return usage();
  const std::filesystem::path root = argv[1];
  std::error_code error;
  for (const char* sub : {"DOWNLOAD", "UPLOAD", "SCRIPT"}) {
    std::filesystem::create_directories(root / sub, error);
    if (error) {
      std::fprintf(stderr, "Cannot create %s: %s\n", (root / sub).c_str(), error.message().c_str());
      return 1;
    }
  }

  kavrik::ConfigRecord config;
  kavrik::applyDefaultConfig(config);
  // Relative to the workspace, which is where Kavrik runs.
  config.set(kavrik::cfg::downloadDir, "DOWNLOAD");
  config.set(kavrik::cfg::uploadDir, "UPLOAD");
  config.set(kavrik::cfg::scriptDir, "SCRIPT");
  config.set(kavrik::cfg::yourName, "Demo User");

  std::filesystem::current_path(root, error);
  if (error || !kavrik::saveConfigAs(config, "KAVRIK")) {
    std::fprintf(stderr, "Cannot write %s/KAVRIK.CFG\n", root.c_str());
    return 1;
  }
  return 0;
}

// Makes a ready workspace for trying Kavrik: a directory with KAVRIK.CFG whose download,
// upload and script directories lie inside it, the help screens that "?" shows and the
// upload script templates of GRAB sessions, which Kavrik reads from the directory it runs in.
#include <cstdio>
#include <filesystem>
#include <string>

#include "reader/config/config_file.h"
#include "reader/config/config_record.h"

namespace {

constexpr const char* kHelpScreens[] = {"readmenu.ans", "readmenu.asc", "markmenu.ans",
                                        "markmenu.asc", "replymnu.ans", "replymnu.asc",
                                        "PICKMENU.ANS"};
constexpr const char* kScriptTemplates[] = {"TELIX.CFS", "GLINK.CFS", "TELEMATE.CFS"};

int usage() {
  std::fputs("Usage: kavrik-demo-workspace DIRECTORY [HELP-DIRECTORY]\n", stderr);
  return 2;
}

// The help and template folders of the source tree this tool was built from, named by the
// build: the compiler may be given the source file by a path relative to the build
// directory, which would lead nowhere from the directory the tool is run in.
std::filesystem::path sourceHelpDir() {
  return std::filesystem::path(KAVRIK_SOURCE_TREE) / "help";
}

std::filesystem::path sourceTemplatesDir() {
  return std::filesystem::path(KAVRIK_SOURCE_TREE) / "templates";
}

template <std::size_t N>
bool copyFiles(const std::filesystem::path& from, const std::filesystem::path& to,
               const char* const (&names)[N], const char* what) {
  for (const char* name : names) {
    std::error_code error;
    std::filesystem::copy_file(from / name, to / name,
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
      std::fprintf(stderr, "Cannot copy the %s %s: %s\n", what, (from / name).c_str(),
                   error.message().c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) return usage();
  const std::filesystem::path root = argv[1];
  const std::filesystem::path helpDir = argc == 3 ? argv[2] : sourceHelpDir();
  std::error_code error;
  for (const char* sub : {"DOWNLOAD", "UPLOAD", "SCRIPT"}) {
    std::filesystem::create_directories(root / sub, error);
    if (error) {
      std::fprintf(stderr, "Cannot create %s: %s\n", (root / sub).c_str(), error.message().c_str());
      return 1;
    }
  }

  // Before the configuration, whose presence tells tools/demo that the workspace is ready.
  if (!copyFiles(helpDir, root, kHelpScreens, "help screen") ||
      !copyFiles(sourceTemplatesDir(), root, kScriptTemplates, "script template")) {
    return 1;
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

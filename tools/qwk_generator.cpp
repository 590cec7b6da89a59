// kavrik-qwk-generator: writes the demo QWK packet, or a bulk packet of many messages,
// into a directory, as loose files or packed into a ZIP archive.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/qwk_packet_generator.h"

namespace {

int usage() {
  std::fputs(
      "Usage: kavrik-qwk-generator --out DIRECTORY [--zip NAME.QWK] [--messages COUNT]\n"
      "                            [--text-bytes BYTES] [--conferences COUNT]\n"
      "  Writes the demo packet (or COUNT generated messages with texts of about BYTES\n"
      "  bytes, 1800 unless given, in 5 conferences unless given) into DIRECTORY; with\n"
      "  --zip the packet files are packed into DIRECTORY/NAME.QWK and not left loose.\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out;
  std::string zipName;
  // Zero selects the demo packet; only --messages with a positive count switches to a bulk packet.
  int messages = 0;
  int textBytes = 1800;
  int conferences = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    // Every option takes a value, so an option given as the last argument is rejected here, before
    // argv[++i] could read past argc.
    if (i + 1 >= argc) return usage();
    if (option == "--out") {
      out = argv[++i];
    } else if (option == "--zip") {
      zipName = argv[++i];
    } else if (option == "--messages") {
      // atoi yields 0 for text that is not a number, so such input fails the positive check and
      // prints the usage, as do zero and negative counts.
      messages = std::atoi(argv[++i]);
      if (messages <= 0) return usage();
    } else if (option == "--conferences") {
      conferences = std::atoi(argv[++i]);
      if (conferences <= 0) return usage();
    } else if (option == "--text-bytes") {
      textBytes = std::atoi(argv[++i]);
      if (textBytes <= 0) return usage();
    } else {
      return usage();
    }
  }
  if (out.empty()) return usage();
  // Packed packets are assembled beside the archive and the loose files removed after.
  const std::filesystem::path filesDir = zipName.empty() ? out : out / ".qwk-generator";

  namespace gen = kavrik::qwkgen;
  // Bulk packets always use seed 1, so the same arguments produce the same packet on every run.
  const std::vector<std::string> files =
      messages > 0 ? gen::writeBulkPacket(filesDir, messages, textBytes, 1, conferences)
                   : gen::writePacket(gen::demoPacket(), filesDir);
  // writeBulkPacket returns an empty list when its writer fails, and an empty list from either
  // path is treated as a failure to write.
  if (files.empty()) {
    std::fprintf(stderr, "kavrik-qwk-generator: cannot write the packet into %s\n",
                 filesDir.c_str());
    return 1;
  }
  if (!zipName.empty()) {
    const bool zipped = gen::zipPacket(filesDir, files, out / zipName);
    std::error_code error;
    // Runs whether or not zipping succeeded, and its error is ignored, so the loose packet files
    // never remain beside the archive.
    std::filesystem::remove_all(filesDir, error);
    if (!zipped) {
      std::fprintf(stderr, "kavrik-qwk-generator: zip could not pack %s\n",
                   (out / zipName).c_str());
      return 1;
    }
  }
  return 0;
}

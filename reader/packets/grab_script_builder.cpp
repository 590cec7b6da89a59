// The upload script of a GRAB session: a template in the terminal program's script language
// with one call per reply-index record put into its main routine, then compiled where the
// language wants it.
#include <array>
#include <cstdio>
#include <string>

#include "common/text_conversions.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "reader/config/data_files.h"
#include "reader/kavrik.h"
#include "reader/packets/grab_script_blocks.h"
#include "reader/packets/return_packet_steps.h"
#include "reader/packets/return_packets.h"
#include "reader/replies/reply_index.h"
#include "reader/ui/message_box.h"
#include "reader/ui/run_program.h"
#include "reader/ui/status_line.h"

namespace kavrik {

namespace {

// Template lines are read into a 120-byte buffer.
constexpr std::size_t kTemplateLineBuffer = 120;

struct TerminalProgram {
  ScriptLanguage language;
  std::string_view templateName;
  std::string_view extension;
  std::string_view compiler;  // empty: the script is used as it is
};
constexpr std::array<TerminalProgram, 3> kPrograms = {{
    {ScriptLanguage::Telix, "TELIX.CFS", ".slt", "CS"},
    {ScriptLanguage::GaLink, "GLINK.CFS", ".scr", ""},
    {ScriptLanguage::Telemate, "TELEMATE.CFS", ".scr", "TMS"},
}};

// Copies the template's lines after the line beginning with start up to the line
// beginning with end (or the end of the template), the main routine's script-name line
// replaced.
bool copySection(platform::LineReader& lines, std::string_view start, std::string_view end,
                 const std::function<std::string(std::string_view)>& convert,
                 platform::TextWriter& script);

}  // namespace

void buildGrabScript(Kavrik& k, std::string_view scriptDir, std::string_view padBase,
                     std::uint8_t terminalProgram, bool /*swapping*/) {
  const TerminalProgram& program =
      kPrograms[terminalProgram >= 1 && terminalProgram <= kPrograms.size() ? terminalProgram - 1
                                                                            : 0];
  // The name in lower case; the directory as configured, since a host directory's name
  // has its own case.
  const std::string scriptPath =
      platform::joinPath(scriptDir, common::lowerCase(padBase) + std::string(program.extension));
  platform::Screen& screen = k.screen();
  showStatus(k, "Please wait");
  messageBox(k, "Building script " + scriptPath);
  screen.setCursorShape(platform::CursorShape::Hidden);

  {
    platform::FilePtr script = platform::openFile(scriptPath, "wb");
    if (!script) {
      screen.setCursorShape(platform::CursorShape::Normal);
      messageBoxThenKey(k, "Could not open " + common::upperCase(scriptPath) + " for writing");
      return;
    }
    const platform::FilePtr templateFile =
        platform::openFile(findDataFile(k, program.templateName), "rb");
    if (!templateFile) {
      screen.setCursorShape(platform::CursorShape::Normal);
      messageBoxThenKey(k, "Unable to open " + std::string(program.templateName) + " for reading");
      return;
    }
    platform::LineReader lines(templateFile.get(), platform::LineReader::Mode::Text);
    platform::TextWriter writer(script.get());
    const std::string pad = common::lowerCase(padBase);
    copySection(
        lines, "** MAINROUTINE", "** MAINEND",
        [&](std::string_view line) { return scriptNameLine(program.language, line, pad); }, writer);
    ReplyIndexReader index(replyIndexName(padBase));
    ReplyRecord record;
    for (ReadRecordResult read; (read = index.next(record)) != ReadRecordResult::End;) {
      // Anything between records is passed over, line by line.
      if (read == ReadRecordResult::Record) writer.write(scriptBlock(program.language, record));
    }
    const auto asItStands = [](std::string_view line) { return std::string(line); };
    copySection(lines, "** SCRIPTEND", "** ENDEND", asItStands, writer);
    copySection(lines, "** ROUTINES", "** ROUTINESEND", asItStands, writer);
    if (!writer.ok() || std::fclose(script.release()) != 0) {
      screen.setCursorShape(platform::CursorShape::Normal);
      messageBoxThenKey(k, "Could not write to " + common::upperCase(scriptPath));
      return;
    }
  }
  screen.setCursorShape(platform::CursorShape::Normal);
  if (program.compiler.empty()) return;

  showStatus(k, "Compiling script...");
  ProgramCall call{platform::hostPath(platform::joinPath(scriptDir, program.compiler)), {}};
  call.arguments.push_back(fileArgument(platform::hostPath(scriptPath)));
  const std::string error = runWithScreenSaved(k, call);
  if (!error.empty()) messageBoxThenKey(k, error);
}

namespace {

bool copySection(platform::LineReader& lines, std::string_view start, std::string_view end,
                 const std::function<std::string(std::string_view)>& convert,
                 platform::TextWriter& script) {
  std::string line;
  bool found = false;
  while (!found && lines.readLine(line, kTemplateLineBuffer)) found = line.starts_with(start);
  while (found && lines.readLine(line, kTemplateLineBuffer) && !line.starts_with(end)) {
    script.write(convert(line));
  }
  return found;
}

}  // namespace

}  // namespace kavrik

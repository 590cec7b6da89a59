/*
 * Draws the read-mode prompt: it clears the line, writes the conference in grey (with the BBS name
 * when the prompt type asks for it), then the command name in the caller's colour, and ends with
 * either the time or ": ".
 */
#include "reader/reading/prompt_line.h"

#include <algorithm>
#include <cstddef>

#include "reader/kavrik.h"
#include "reader/ui/colors.h"

namespace kavrik {
namespace {

// A BBS name and conference longer together than `longest` leave the BBS name only
// `room` minus the conference's length.
std::string_view shortenedBbsName(std::string_view bbsName, std::string_view conference,
                                  std::size_t longest, std::size_t room) {
  // With longest 50 and room 55, a 45-byte BBS name and a 15-byte conference (60 > 50) keep 40
  // bytes of the name. std::min turns a conference longer than room into an empty name instead of
  // an underflow.
  if (bbsName.size() + conference.size() <= longest) return bbsName;
  return bbsName.substr(0, room - std::min(room, conference.size()));
}

void writeInGrey(Kavrik& k, std::string_view text) {
  setColors(k, colour::lightGrey, colour::black);
  k.screen().writeText(text);
}

void writeCommandName(Kavrik& k, int colour, std::string_view commandName) {
  setColors(k, colour, colour::black);
  k.screen().writeText(commandName);
  k.screen().writeText(" Command");
}

void writeTime(Kavrik& k) {
  const platform::DateTime now = k.clock.localTime();
  setColors(k, colour::lightGrey, colour::black);
  // Minutes keep two digits, e.g. 9:05.
  k.screen().writeFormat(" (%d:%02d): ", now.hour, now.minute);
}

}  // namespace

void drawPrompt(Kavrik& k, int colour, std::string_view commandName, std::string_view conference,
                std::string_view bbsName, int promptType, bool promptOn25th) {
  platform::Screen& screen = k.screen();
  setColors(k, colour::lightGrey, colour::black);
  screen.deleteLine();
  // Row 25 of the screen in window coordinates, e.g. row 23 when the window starts on row 3.
  const int row =
      promptOn25th ? platform::Screen::kRows - screen.window().top + 1 : screen.cursorRow();
  screen.moveCursor(1, row);

  switch (promptType) {
    case promptConference:
    case promptConferenceTime:
      writeInGrey(k, "(");
      screen.writeText(conference);
      screen.writeText(") ");
      break;
    case promptBbsConference:
    case promptBbsConferenceTime: {
      // The time takes up part of the line, so the prompt types that show the time allow less room
      // for the names.
      const std::string_view shown = promptType == promptBbsConference
                                         ? shortenedBbsName(bbsName, conference, 50, 55)
                                         : shortenedBbsName(bbsName, conference, 42, 50);
      writeInGrey(k, "(");
      screen.writeText(shown);
      screen.writeText(": ");
      screen.writeText(conference);
      screen.writeText(") ");
      break;
    }
    default:
      screen.writeText("Internal error: Invalid prompt type.\n");
      screen.writeText("Please write down what you just did and inform\n");
      screen.writeText("the author. You may now continue normally.\n");
      // Returns before the command name, so an unknown type draws no prompt.
      return;
  }

  writeCommandName(k, colour, commandName);
  if (promptType == promptConferenceTime || promptType == promptBbsConferenceTime) {
    writeTime(k);
  } else {
    writeInGrey(k, ": ");
  }
}

}  // namespace kavrik

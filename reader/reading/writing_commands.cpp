/*
 * Connects the "reply" and "enter" commands of read mode to the message-writing code, handing it a
 * services bundle whose conference-list callback turns paging on before listing.
 */
#include "reader/reading/writing_commands.h"

#include <string>

#include "reader/kavrik.h"
#include "reader/reading/conference_status.h"
#include "reader/reading/read_mode_commands.h"

namespace kavrik {

WritingServices writingServices(Kavrik& k) {
  WritingServices services;
  // The callback captures k by reference, so the services must not outlive that Kavrik object.
  services.showConferenceList = [&k] {
    k.pager.pagingOn = true;
    showConferenceList(k);
  };
  return services;
}

namespace readmode {

void replyCommand(Kavrik& k) {
  if (!hasCurrentMessage(k)) {
    say(k, "\nNo message to reply to.\n");
    return;
  }
  replyToMessage(k, writingServices(k), k.readMode.padBaseName);
}

void enterNewMessage(Kavrik& k) {
  const ReadModeState& state = k.readMode;
  // Missing words become empty strings, so enterMessage always receives both parts.
  const std::string first = state.wordCount > 1 ? state.words.word[1] : std::string();
  const std::string second = state.wordCount > 2 ? state.words.word[2] : std::string();
  enterMessage(k, writingServices(k), state.padBaseName, first, second);
}

}  // namespace readmode
}  // namespace kavrik

// The commands of read mode, one function each, and the small pieces they share. Only the
// command loop of read_mode.cpp calls them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavrik {

struct Kavrik;
enum class ShowResult;

namespace readmode {

// Moving through the pad.
void enterCommand(Kavrik& k);     // the empty command line: the next unread message
void nextMessage(Kavrik& k);      // "+"
void previousMessage(Kavrik& k);  // "-"
void showAgain(Kavrik& k);        // "."
void jumpToNumber(Kavrik& k, std::string_view number);
void nextConference(Kavrik& k);  // "next"
// After "next" in replies mode: the first unread message of the pad becomes current.
void firstUnreadAfterReplies(Kavrik& k);
void followReplyTo(Kavrik& k);  // "<"
void followReply(Kavrik& k);    // ">"

// Reports and the commands handed to other parts of the reader.
void viewCommand(Kavrik& k);
void markCommand(Kavrik& k);
void areaInfo(Kavrik& k);
void showUnread(Kavrik& k);
void joinCommand(Kavrik& k);
// "pick": pick by subject, then reading goes on where it left the user. True when the user
// said goodbye there.
bool pickCommand(Kavrik& k);
// "find": the next message holding a text (A-Z and the national letters folded).
void findCommand(Kavrik& k);
void resignCommand(Kavrik& k);

// The conference name of "join" and "resign": the second word, or asked for; where it was
// typed at the question (column 0 for the command line's word), so that the full name can
// be shown over it. nullopt when the user gave none.
struct TypedConference {
  std::string name;
  int column = 0;
  int row = 0;
};
inline constexpr int kConferenceNameLength = 40;
std::optional<TypedConference> typedConference(Kavrik& k);
// A conference that the pad does not carry: only the conference file knows it.
void joinFromConferenceFile(Kavrik& k, const TypedConference& typed);

// Shows k.readMode.shownMessage, marks it read and decides whether the conference has an
// unread message left. A line holding highlight (folded) is set apart.
void showAndCheck(Kavrik& k, std::string_view highlight = {});
// The check after a display: whether the conference of the header has an unread message
// left from the reading position on; the header goes back to the current message.
void checkAfterDisplay(Kavrik& k);
// Writes what a display that failed means; false when it did not fail.
bool reportedFailure(Kavrik& k, ShowResult result);

// Draws the prompt of a command loop and reads its command line into k.readMode.words,
// A-Z lower-cased and split. False when the user left the editor with Esc.
bool promptForCommand(Kavrik& k, int colour, std::string_view commandName,
                      std::string_view conference);
// Whether a command word names the command: it equals the name's first characters, as
// many as it has (at least one), national letters folded.
bool commandMatches(std::string_view word, std::string_view name);

// Shared pieces.
// Whether message n can be read and belongs to conference, ignoring the case of A-Z:
// navigation treats names that differ only in that case as one conference. Reads
// the message's summary into k.header.
bool inConference(Kavrik& k, int n, std::string_view conference);
// The first message of the conference run that holds message from (walking back while the
// messages belong to conference); from + 1 when from itself lies outside it.
int firstOfRun(Kavrik& k, int from, std::string_view conference);
// Whether the first line of message n can be read from the pad. Only the end of the pad
// counts here: a damaged header is for the display to report, so that its read flag gets
// set and the reading moves past it.
bool firstLineReadable(Kavrik& k, int n);
// Whether word is a prefix of "all" or "/all" (at least one character of it).
bool isAllWord(std::string_view word);
void noCurrentMessage(Kavrik& k);
bool hasCurrentMessage(const Kavrik& k);
// Text in a colour, and text in the colour set last.
void say(Kavrik& k, int colour, std::string_view text);
void say(Kavrik& k, std::string_view text);

inline constexpr std::string_view noMoreUnreadText =
    "No more unread. Press <ENTER> for next conference.";
inline constexpr std::string_view noUnreadAnywhereText = "\nNo unread messages in conferences.\n";
inline constexpr std::string_view notAvailableText = "\nNot available in this version.\n";

}  // namespace readmode
}  // namespace kavrik

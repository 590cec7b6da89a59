// The steps that writing a new message and writing a reply share: the reply number, the
// prompts, the editor run and the filing of the finished text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "reader/replies/message_entry.h"
#include "reader/replies/reply_index.h"

namespace kavrik {

struct Kavrik;

namespace compose {

inline constexpr std::string_view kAborted = "\nMessage aborted.\n";
inline constexpr int kConferenceChars = 39;
inline constexpr int kReceiverChars = 39;
inline constexpr int kSubjectChars = 60;

// The lowest free reply number of the pad; prints the texts of an exhausted range (with
// the second line of a new message for GRAB and QWK) and gives nullopt.
std::optional<int> allocate(Kavrik& k, std::string_view padBase, bool newMessage);

// A grey line editor after the prompt, replacing its text on typing. False on Esc.
bool askLine(Kavrik& k, std::string_view prompt, std::string& answer, std::string_view initial,
             int maximumLength);

// The conference prompt: an empty answer or "?" shows the conference list and asks again.
// False (with "Message aborted.") on Esc.
bool askConference(Kavrik& k, const WritingServices& services, std::string& conference,
                   std::string_view initial);

// Reads keys until "y", "n", Enter or Esc; echoes "Y" or "N". nullopt on Esc.
std::optional<bool> askYesNoKey(Kavrik& k, bool enterMeansYes);

// The subject prompt; false (with "Message aborted.") on Esc or an empty subject.
bool askSubject(Kavrik& k, std::string& subject, std::string_view initial);

// The private question with Enter meaning defaultYes; flag becomes "y" or "n". False (with
// "Message aborted.") on Esc.
bool askPrivate(Kavrik& k, bool defaultYes, char& flag);

// Writes KAVRIK.MSG with the text of message n of the pad, each line quoted with the prefix
// made from author. False (with its texts) when KAVRIK.MSG cannot be created.
bool writeQuote(Kavrik& k, int n, std::string_view author);

// Runs the configured editor on KAVRIK.MSG, the screen saved, cleared and put back, and decides
// from its checksum whether the user wrote something; on every failure prints the texts, removes
// KAVRIK.MSG where the rules say so and gives false.
bool runEditor(Kavrik& k);

// Appends the record and saves KAVRIK.MSG into the reply file; indexFailure is the text
// that a reply index that cannot be opened is reported with (the index name is put in).
// KAVRIK.MSG is removed, unless the reply file could not be written: then it stays, so
// that the text is not lost, and the record is taken out of the index again.
void fileMessage(Kavrik& k, std::string_view padBase, const ReplyRecord& record,
                 std::string_view indexFailure);

// Removes KAVRIK.MSG.
void removeEditorFile();

}  // namespace compose
}  // namespace kavrik

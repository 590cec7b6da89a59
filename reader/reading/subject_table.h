// The subjects of one conference for pick by subject: which subjects there are, how many of
// their messages are unread and how many of those are addressed to the user, and the
// message walks that read or change them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavrik {

struct Kavrik;

inline constexpr std::size_t subjectTableSize = 1000;
inline constexpr std::size_t readingListSize = 1000;
// Only this much of a subject is kept, shown and compared: subjects that agree over it are
// one entry of the list.
inline constexpr std::size_t subjectKeptLength = 30;

struct SubjectEntry {
  std::string subject;  // at most subjectKeptLength characters
  int firstMessage = 0;
  int unread = 0;  // "Msgs"
  int own = 0;     // "Own": unread and addressed to the user
};

// One conference and its subjects, numbered in order of first appearance in the pad.
struct SubjectTable {
  std::string conference;
  int firstMessage = 0;
  std::vector<SubjectEntry> entries;
};

// The first message of conference found by walking back from message from while the
// messages belong to it, then forward to the first one that does; nullopt when no message
// of the conference lies at or after that point.
std::optional<int> firstOfConference(Kavrik& k, int from, std::string_view conference);

// Collects and counts the subjects of the conference that begins at table.firstMessage. A
// subject that finds no room in a full table is left out of the list; a header that cannot
// be read ends the conference there.
void collectSubjects(Kavrik& k, SubjectTable& table);

// The unread messages of entry in pad order, at most readingListSize of them.
std::vector<int> unreadOfSubject(Kavrik& k, const SubjectTable& table, std::size_t entry);

// Marks every message of the entry's subject read or unread and sets its counts to match.
void markSubject(Kavrik& k, SubjectTable& table, std::size_t entry, bool read);
// Marks every message of the conference read; every count becomes 0.
void markConferenceRead(Kavrik& k, SubjectTable& table);

// The first message of the conference that follows table's in the pad, the pad's first
// conference after its last; nullopt when the pad holds no other conference.
std::optional<int> nextConferenceStart(Kavrik& k, const SubjectTable& table);

// Takes one message the user has just read off the entry's counts; they never go below 0.
void countAsRead(SubjectEntry& entry, bool addressedToUser);

// Whether the subjects agree over their kept length, ignoring the case of A-Z.
bool sameSubject(std::string_view a, std::string_view b);
// Whether receiver is yourName or yourAlias, ignoring the case of A-Z.
bool isAddressedToUser(const Kavrik& k, std::string_view receiver);

}  // namespace kavrik

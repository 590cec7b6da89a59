// Reading the unread messages of one subject in a row, at the Pick prompt.
#pragma once

#include <string_view>
#include <vector>

namespace kavrik {

struct Kavrik;
struct SubjectEntry;

enum class ReadingEnd { BackToList, Goodbye };

// Shows the messages of list one after the other on a cleared screen, marks each read and
// takes it off entry's counts, and reads the Pick commands in between.
ReadingEnd readSubject(Kavrik& k, SubjectEntry& entry, std::string_view conference,
                       const std::vector<int>& list, std::string_view padName);

}  // namespace kavrik

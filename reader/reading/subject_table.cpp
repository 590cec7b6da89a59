#include "reader/reading/subject_table.h"

#include <algorithm>
#include <unordered_map>

#include "common/text_conversions.h"
#include "reader/kavrik.h"
#include "reader/pad/header_text.h"
#include "reader/pad/read_flags.h"
#include "reader/pad/summary_reader.h"
#include "reader/reading/read_mode_commands.h"

namespace kavrik {
namespace {

// Calls action(n) for each message of the table's conference, from its first message on,
// with the message's summary in k.header.
template <typename Action>
void forEachMessage(Kavrik& k, const SubjectTable& table, Action action) {
  for (int n = table.firstMessage; readmode::inConference(k, n, table.conference); ++n) {
    action(n);
  }
}

// The subject of message n, whose summary k.header holds. Without the summary file the
// summary carries no subject, and every message would fall under one empty subject; the
// header lines of the pad have it.
std::string subjectOf(Kavrik& k, int n);

// The text by which subjects are told apart: the kept length, A-Z folded.
std::string subjectKey(std::string_view subject);

}  // namespace

std::optional<int> firstOfConference(Kavrik& k, int from, std::string_view conference) {
  const int count = k.session.messageCount;
  int n = std::clamp(from, 0, std::max(count - 1, 0));
  while (n > 0 && readmode::inConference(k, n - 1, conference)) --n;
  for (; n < count; ++n) {
    if (readmode::inConference(k, n, conference)) return n;
  }
  return std::nullopt;
}

void collectSubjects(Kavrik& k, SubjectTable& table) {
  table.entries.clear();
  std::unordered_map<std::string, std::size_t> known;
  forEachMessage(k, table, [&](int n) {
    const bool unread = !isRead(k.session.readFlags, n);
    const bool own = unread && isAddressedToUser(k, k.header.receiver);
    std::string subject = subjectOf(k, n);
    std::string key = subjectKey(subject);
    auto found = known.find(key);
    if (found == known.end()) {
      // A full table takes no further subjects; their messages stay out of the list.
      if (table.entries.size() >= subjectTableSize) return;
      subject.resize(std::min(subject.size(), subjectKeptLength));
      found = known.emplace(std::move(key), table.entries.size()).first;
      table.entries.push_back(SubjectEntry{std::move(subject), n, 0, 0});
    }
    SubjectEntry& entry = table.entries[found->second];
    entry.unread += unread ? 1 : 0;
    entry.own += own ? 1 : 0;
  });
}

std::vector<int> unreadOfSubject(Kavrik& k, const SubjectTable& table, std::size_t entry) {
  std::vector<int> list;
  const std::string& subject = table.entries[entry].subject;
  for (int n = table.entries[entry].firstMessage;
       list.size() < readingListSize && readmode::inConference(k, n, table.conference); ++n) {
    if (!isRead(k.session.readFlags, n) && sameSubject(subjectOf(k, n), subject)) {
      list.push_back(n);
    }
  }
  return list;
}

void markSubject(Kavrik& k, SubjectTable& table, std::size_t entry, bool read) {
  SubjectEntry& marked = table.entries[entry];
  marked.unread = 0;
  marked.own = 0;
  // No message of the subject comes before its first one.
  const SubjectTable from = {table.conference, marked.firstMessage, {}};
  forEachMessage(k, from, [&](int n) {
    if (!sameSubject(subjectOf(k, n), marked.subject)) return;
    setReadFlag(k.session.readFlags, n, read);
    if (read) return;
    ++marked.unread;
    if (isAddressedToUser(k, k.header.receiver)) ++marked.own;
  });
}

void markConferenceRead(Kavrik& k, SubjectTable& table) {
  forEachMessage(k, table, [&k](int n) { setReadFlag(k.session.readFlags, n, true); });
  for (SubjectEntry& entry : table.entries) {
    entry.unread = 0;
    entry.own = 0;
  }
}

std::optional<int> nextConferenceStart(Kavrik& k, const SubjectTable& table) {
  const int count = k.session.messageCount;
  for (int step = 1; step < count; ++step) {
    const int n = (table.firstMessage + step) % count;
    if (readSummary(k, n) == HeaderResult::Ok &&
        !padtext::equalIgnoringCase(k.header.conference, table.conference)) {
      return n;
    }
  }
  return std::nullopt;
}

void countAsRead(SubjectEntry& entry, bool addressedToUser) {
  if (entry.unread > 0) --entry.unread;
  if (addressedToUser && entry.own > 0) --entry.own;
}

bool sameSubject(std::string_view a, std::string_view b) {
  return subjectKey(a) == subjectKey(b);
}

bool isAddressedToUser(const Kavrik& k, std::string_view receiver) {
  const auto is = [receiver](const std::string& name) {
    return !name.empty() && padtext::equalIgnoringCase(receiver, name);
  };
  return is(k.config.get(cfg::yourName)) || is(k.config.get(cfg::yourAlias));
}

namespace {

std::string subjectOf(Kavrik& k, int n) {
  if (k.config.on(cfg::indexOnDisk)) return k.header.subject;
  MessageHeader full;
  if (!k.padFiles.pad.isOpen() ||
      readHeader(k.padFiles.pad.lines(), k.session.messageOffsets[static_cast<std::size_t>(n)],
                 headerGrammar(k), full) != HeaderResult::Ok) {
    return {};
  }
  return full.subject;
}

std::string subjectKey(std::string_view subject) {
  return common::lowerCase(subject.substr(0, subjectKeptLength));
}

}  // namespace
}  // namespace kavrik

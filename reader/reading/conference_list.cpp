// The list of conference names that "join" and the conference questions show.
#include <set>
#include <string>

#include "common/conference_file.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "reader/kavrik.h"
#include "reader/pad/header_text.h"
#include "reader/pad/omen_files.h"
#include "reader/pad/summary_reader.h"
#include "reader/reading/conference_status.h"
#include "reader/reading/pager.h"
#include "reader/ui/colors.h"

namespace kavrik {
namespace {

// A line of the OMEN name file is read into a buffer of 80 bytes.
constexpr std::size_t kNameLineBuffer = 80;

ConferenceList listOmenNames(Kavrik& k);
ConferenceList listConferenceFile(Kavrik& k, common::ConferenceFileReader& file);
ConferenceList listPadConferences(Kavrik& k);
// The pager of the list: false when the user stopped it.
bool pageOn(Kavrik& k);

}  // namespace

ConferenceList showConferenceList(Kavrik& k) {
  platform::Screen& screen = k.screen();
  screen.clearWindow();
  setColors(k, colour::green, colour::black);
  screen.writeText("Conferences:\n\r");
  screen.writeText("============\n\r");
  setColors(k, colour::cyan, colour::black);
  k.pager.shownLines = 2;

  if (k.session.isOmen) return listOmenNames(k);
  common::ConferenceFileReader file(platform::hostPath(k.session.padBase + ".cnf"));
  if (file.isOpen()) return listConferenceFile(k, file);
  // The walk reads every message's summary; the reading position must not move with it.
  const MessageHeader kept = k.header;
  const ConferenceList result = listPadConferences(k);
  k.header = kept;
  return result;
}

namespace {

ConferenceList listOmenNames(Kavrik& k) {
  const std::string name = omenFileNames(k.session.omenId).conferenceNames;
  const platform::FilePtr file = platform::openFile(name, "rb");
  if (!file) {
    k.screen().writeFormat("\nERROR: Could not open %s for reading.\n", name.c_str());
    return ConferenceList::NameFileUnreadable;
  }
  platform::LineReader lines(file.get(), platform::LineReader::Mode::Text);
  std::string line;
  for (;;) {
    if (!pageOn(k)) return ConferenceList::Stopped;
    if (!lines.readLine(line, kNameLineBuffer)) return ConferenceList::Shown;
    const std::string_view text = padtext::stripLineEnd(line);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return ConferenceList::NameFileUnreadable;
    std::string_view conference = text.substr(colon + 1);
    if (!conference.empty() && conference.front() == ' ') conference.remove_prefix(1);
    // Each name starts a row of its own, as in the other variants of the list.
    k.screen().writeText(conference);
    k.screen().writeText("\n\r");
  }
}

ConferenceList listConferenceFile(Kavrik& k, common::ConferenceFileReader& file) {
  common::ConferenceEntry entry;
  for (;;) {
    if (!pageOn(k)) return ConferenceList::Stopped;
    if (!file.next(entry)) return ConferenceList::Shown;
    k.screen().writeText(entry.name);
    k.screen().writeText("\n\r");
  }
}

ConferenceList listPadConferences(Kavrik& k) {
  const int count = k.session.messageCount;
  // A conference that comes back in a later run of the pad is a choice already offered.
  std::set<std::string> listed;
  std::string conference;
  bool inRun = false;
  const auto runEnded = [&]() {
    if (!listed.insert(conference).second) return true;
    k.screen().writeFormat("%s\n\r", conference.c_str());
    return pageOn(k);
  };
  for (int m = 0; m < count; ++m) {
    if (readSummary(k, m) != HeaderResult::Ok) continue;
    if (inRun && k.header.conference == conference) continue;
    if (inRun && !runEnded()) return ConferenceList::Stopped;
    conference = k.header.conference;
    inRun = true;
  }
  if (inRun && !runEnded()) return ConferenceList::Stopped;
  return pageOn(k) ? ConferenceList::Shown : ConferenceList::Stopped;
}

bool pageOn(Kavrik& k) {
  if (k.pager.shownLines > k.pager.pageLength) {
    if (morePrompt(k)) return false;
    k.pager.shownLines = 1;
  }
  ++k.pager.shownLines;
  return true;
}

}  // namespace
}  // namespace kavrik

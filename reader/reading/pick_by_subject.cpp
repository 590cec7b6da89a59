/*
 * Shows the subjects of one conference of the pad as a framed list and lets the user read the
 * unread messages of a subject, mark subjects or the whole conference read or unread, or move on
 * to the next conference. pickBySubject finds the conference's first message, fills a
 * SubjectTable, saves the screen once and hands control to runList. runList redraws through
 * drawList (frame, title, rows and help) or drawRows (rows only) and moves a ListView as keys
 * arrive. When runList ends, the saved screen is put back, and the header held on entry is loaded
 * again except where noted below.
 */
#include "reader/reading/pick_by_subject.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "common/text_conversions.h"
#include "platform/console.h"
#include "reader/kavrik.h"
#include "reader/pad/header_text.h"
#include "reader/pad/summary_reader.h"
#include "reader/reading/read_mode_commands.h"
#include "reader/reading/subject_reading.h"
#include "reader/reading/subject_table.h"
#include "reader/ui/colors.h"
#include "reader/ui/frame_window.h"
#include "reader/ui/keys.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"

namespace kavrik {
namespace {

constexpr int kListLeft = 1;
constexpr int kListTop = 3;
constexpr int kListRight = 80;
constexpr int kListBottom = 22;
// Rows inside the frame: the frame takes rows 3 and 22, which leaves 22 - 3 - 1 = 18 list rows.
constexpr int kListRows = kListBottom - kListTop - 1;
// The title sits on the frame between its corners, with a blank either side.
constexpr std::size_t kTitleRoom = kListRight - kListLeft - 3;
// Two bytes per screen cell. The buffer is reserved before anything is drawn, so a lack of memory
// is reported before the screen changes.
constexpr std::size_t kScreenBytes = 2U * platform::Screen::kColumns * platform::Screen::kRows;
constexpr std::string_view kListHelp =
    "Move with arrows and Pg up/dn. Select=Enter. Mark read='M'. Mark unread='U'";

// Which entry is on the first list row, and which row (1 to kListRows) is selected.
struct ListView {
  int top = 0;
  int row = 1;
  // The entry under the bar, e.g. top 18 and row 3 give entry 20.
  std::size_t selected() const { return static_cast<std::size_t>(top + row - 1); }
};

// What the screen looked like before the list appeared, to be put back on leaving.
struct SavedScreen {
  std::vector<std::uint8_t> cells;
  platform::TextState text;
};

enum class ListEnd { Left, NextConference, Goodbye };

ListEnd runList(Kavrik& k, SubjectTable& table, std::string_view padName);
void drawList(Kavrik& k, const SubjectTable& table, const ListView& view);
void drawRows(Kavrik& k, const SubjectTable& table, const ListView& view);
void moveDown(ListView& view, std::size_t count);
void saveScreen(Kavrik& k, SavedScreen& saved);
void restoreScreen(Kavrik& k, const SavedScreen& saved);
void writeGlyphs(Kavrik& k, std::string_view text);

}  // namespace

PickResult pickBySubject(Kavrik& k, int currentMessage, std::string_view padName) {
  const MessageHeader startHeader = k.header;
  // Every return that goes through leave puts k.header back as it was on entry.
  const auto leave = [&k, &startHeader](PickResult result) {
    k.header = startHeader;
    return result;
  };

  SubjectTable table;
  SavedScreen saved;
  try {
    // Both reservations are made first, so NoMemory is the only result that leaves the screen and
    // colours untouched.
    table.entries.reserve(subjectTableSize);
    saved.cells.reserve(kScreenBytes);
  } catch (const std::bad_alloc&) {
    return PickResult::NoMemory;
  }

  setColors(k, colour::lightGrey, colour::black);
  k.screen().writeText("\nScanning messages...\n");
  table.conference = startHeader.conference;
  // The screen shows no list here: the first time round there was none yet, and after "N"
  // the screen has been put back.
  const auto giveUp = [&k, &leave](PickResult result) {
    k.screen().setCursorShape(platform::CursorShape::Normal);
    return leave(result);
  };
  // The message from which the conference is sought. After "N" it becomes the next conference's
  // start, or this conference's first message again when no next conference is found.
  int start = currentMessage;
  for (;;) {
    const std::optional<int> first = firstOfConference(k, start, table.conference);
    if (!first) return giveUp(PickResult::NoConference);
    table.firstMessage = *first;
    collectSubjects(k, table);
    if (table.entries.empty()) return giveUp(PickResult::NoSubjects);
    // The screen is saved only on the first round. In later rounds it has already been restored,
    // so the first copy still holds what lay under the list.
    if (saved.cells.empty()) saveScreen(k, saved);

    const ListEnd end = runList(k, table, padName);
    // Restored before the result is acted on, so every exit from the list leaves the earlier
    // screen showing.
    restoreScreen(k, saved);
    if (end == ListEnd::Goodbye) return leave(PickResult::Goodbye);
    if (end == ListEnd::Left) {
      k.screen().setCursorShape(platform::CursorShape::Normal);
      k.readMode.currentMessage = table.firstMessage;
      if (padtext::equalIgnoringCase(table.conference, startHeader.conference)) {
        return leave(PickResult::Left);
      }
      // After "N" reading goes on in the conference last shown, which read mode takes from
      // the header.
      readSummary(k, table.firstMessage);
      return PickResult::Left;
    }

    const std::optional<int> next = nextConferenceStart(k, table);
    // The new conference's name is read from k.header after nextConferenceStart, so the table
    // follows whatever that call left there.
    if (next) {
      start = *next;
      table.conference = k.header.conference;
    } else {
      start = table.firstMessage;
    }
  }
}

namespace {

ListEnd runList(Kavrik& k, SubjectTable& table, std::string_view padName) {
  ListView view;
  const std::size_t count = table.entries.size();
  drawList(k, table, view);
  for (;;) {
    int key = waitKey(k);
    // A key of 0 announces an extended key, such as an arrow or a page key, whose code the second
    // waitKey returns.
    const bool extended = key == 0;
    if (extended) key = waitKey(k);
    const std::size_t selected = view.selected();

    if (extended) {
      switch (key) {
        case platform::key::kUp:
          // Entry 0 is already selected. Otherwise the bar moves up one row, or the list scrolls
          // by one when the bar is on the top row.
          if (selected == 0) break;
          if (view.row > 1) {
            --view.row;
          } else {
            --view.top;
          }
          drawRows(k, table, view);
          break;
        case platform::key::kDown:
          moveDown(view, count);
          drawRows(k, table, view);
          break;
        case platform::key::kPageUp:
          // Back one page. Overshooting the start resets to entry 0 on row 1; e.g. top 10 gives
          // -8, which becomes {0, 1}. On the first page, only the bar goes to row 1.
          if (view.top != 0) {
            view.top -= kListRows;
            if (view.top < 0) view = ListView{};
          } else {
            view.row = 1;
          }
          drawList(k, table, view);
          break;
        case platform::key::kPageDown: {
          const int entries = static_cast<int>(count);
          // With 25 entries, top 0 and row 10, the top becomes 18 and the row min(10, 7) = 7, i.e.
          // entry 24, the last. On the last page, or when every entry fits on one page, the bar
          // goes to the final entry.
          if (view.top + kListRows < entries) {
            view.top += kListRows;
            view.row = std::min(view.row, entries - view.top);
          } else {
            view.row = entries - view.top;  // the last page: its last entry
          }
          drawList(k, table, view);
          break;
        }
        default:
          break;
      }
      continue;
    }

    // Letters are compared in upper case, so "m" and "M" act alike.
    key = common::upperCase(key);
    switch (key) {
      case platform::key::kEnter: {
        showStatus(k, "Scanning messages...");
        const std::vector<int> list = unreadOfSubject(k, table, selected);
        // No unread message is left for the subject, so the list stays as it is and the help line
        // is shown again after the box.
        if (list.empty()) {
          showStatus(k, "");
          messageBox(k, "No unread messages of this subject", {.delayMs = 800, .restore = true});
          showStatus(k, kListHelp);
          break;
        }
        if (readSubject(k, table.entries[selected], table.conference, list, padName) ==
            ReadingEnd::Goodbye) {
          return ListEnd::Goodbye;
        }
        // After a subject has been read, the bar steps to the next subject and the whole list is
        // redrawn.
        if (selected + 1 < count) moveDown(view, count);
        drawList(k, table, view);
        break;
      }
      case 'M':
      case 'U': {
        const bool read = key == 'M';
        showStatus(k, read ? "Marking messages..." : "Unmarking messages...");
        markSubject(k, table, selected, read);
        // Only the counts change, so the frame and title are not drawn again.
        drawRows(k, table, view);
        showStatus(k, kListHelp);
        break;
      }
      case 'A':
        showStatus(k, "Marking messages...");
        markConferenceRead(k, table);
        drawList(k, table, view);
        break;
      case 'N':
        showStatus(k, "Seeking...");
        return ListEnd::NextConference;
      case platform::key::kEscape:
        return ListEnd::Left;
      default:
        break;
    }
  }
}

void drawList(Kavrik& k, const SubjectTable& table, const ListView& view) {
  platform::Screen& screen = k.screen();
  screen.setCursorShape(platform::CursorShape::Hidden);
  frameWindow(k, {kListLeft, kListTop, kListRight, kListBottom},
              {.frame = colour::white, .background = colour::blue, .title = colour::lightGreen},
              "");
  // The title is drawn here rather than by the frame: a conference name may hold control
  // bytes, which must show as glyphs, and a long one must stop before the corner.
  const platform::TextState inside = screen.getTextState();
  // Widened to the whole screen so that the frame's top edge, row kListTop, can be written. The
  // inner window is put back afterwards for drawRows.
  screen.setWindow(1, 1, platform::Screen::kColumns, platform::Screen::kRows);
  screen.moveCursor(kListLeft + 1, kListTop);
  setColors(k, colour::lightGreen, colour::blue);
  const std::string title = " Msgs - Own - Pick by subject - " + table.conference;
  // The fixed part is 32 bytes, so a conference name keeps at most 76 - 32 = 44 bytes.
  writeGlyphs(k, std::string_view(title).substr(0, kTitleRoom));
  writeGlyphs(k, " ");
  screen.setTextState(inside);
  drawRows(k, table, view);
  showStatus(k, kListHelp);
}

void drawRows(Kavrik& k, const SubjectTable& table, const ListView& view) {
  platform::Screen& screen = k.screen();
  const bool colours = k.config.on(cfg::useColors);
  // Rows are counted inside the frame's window, from 1 to 18. Rows past the last entry get only
  // their colour and clearing.
  for (int row = 1; row <= kListRows; ++row) {
    const auto index = static_cast<std::size_t>(view.top + row - 1);
    const bool selected = row == view.row;
    if (selected) {
      // The selected row is drawn on light grey, in blue text when colours are on and in white
      // text when they are off.
      setColors(k, colours ? colour::blue : colour::white, colour::lightGrey);
    } else {
      setColors(k, colour::lightGrey, colour::blue);
    }
    screen.moveCursor(1, row);
    if (index < table.entries.size()) {
      const SubjectEntry& entry = table.entries[index];
      // The unread count and the own count, each left-aligned in four columns.
      screen.writeFormat(" %-4d  %-4d ", entry.unread, entry.own);
      std::string subject = " " + entry.subject;
      // The subject is padded with blanks or cut to a fixed width, so that every row has the same
      // layout.
      subject.resize(subjectKeptLength + 1, ' ');
      writeGlyphs(k, subject);
    }
    // The selection bar spans the whole width of the list.
    screen.clearToLineEnd();
  }
}

void moveDown(ListView& view, std::size_t count) {
  // The bar never moves past the last entry. It moves down to row 18, after which the list
  // scrolls.
  if (view.selected() + 1 >= count) return;
  if (view.row < kListRows) {
    ++view.row;
  } else {
    ++view.top;
  }
}

void saveScreen(Kavrik& k, SavedScreen& saved) {
  const platform::Screen& screen = k.screen();
  saved.text = screen.getTextState();
  screen.saveRect(1, 1, platform::Screen::kColumns, platform::Screen::kRows, saved.cells);
}

void restoreScreen(Kavrik& k, const SavedScreen& saved) {
  platform::Screen& screen = k.screen();
  screen.restoreRect(1, 1, platform::Screen::kColumns, platform::Screen::kRows, saved.cells);
  screen.setTextState(saved.text);
}

void writeGlyphs(Kavrik& k, std::string_view text) {
  // Each byte is cast to unsigned, so that bytes above 127 reach writeGlyph as codes from 128 to
  // 255.
  for (const char c : text) k.screen().writeGlyph(static_cast<std::uint8_t>(c));
}

}  // namespace
}  // namespace kavrik

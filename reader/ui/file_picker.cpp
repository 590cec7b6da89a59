#include "reader/ui/file_picker.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "common/text_conversions.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/dos_path.h"
#include "platform/file_name.h"
#include "platform/host.h"
#include "platform/screen.h"
#include "reader/ui/colors.h"
#include "reader/ui/frame_window.h"
#include "reader/ui/keys.h"
#include "reader/ui/line_editor.h"
#include "reader/ui/message_box.h"
#include "reader/ui/status_line.h"
#include "reader/ui/ui_context.h"

namespace kavrik {

namespace {

namespace key = platform::key;

constexpr std::size_t kMaximumFiles = 999;
constexpr int kPageRows = 18;
constexpr int kNameLength = 12;
// The name column holds this many characters before the size overwrites the rest.
constexpr std::size_t kNameColumn = 15;
constexpr char kCutMark = '\xAF';  // a name longer than its column ends in this mark

// What the user did with the list.
enum class ListAction { Chosen, GaveUp, NewMask };

struct Entry {
  platform::FileInfo file;
  SortKey key;
};

class FileList {
 public:
  FileList(UiContext& k, std::string_view directory) : k_(k), directory_(directory) {}

  // Lists the files matching the non-empty masks; false when none matched.
  bool read(const std::array<std::string, 3>& masks);
  ListAction choose(std::string& name);
  // Asks for a new mask; returns it, or the old one when the user gave none that matches.
  std::string askNewMask(const std::string& oldMask);

 private:
  void insertSorted(platform::FileInfo file);
  void drawFrame();
  void drawPage();
  void drawRow(int row, bool selected);
  std::size_t selectedIndex() const { return top_ + static_cast<std::size_t>(row_ - 1); }
  void moveUp();
  void moveDown();
  void pageUp();
  void pageDown();

  UiContext& k_;
  std::string directory_;
  std::vector<Entry> entries_;
  std::size_t top_ = 0;  // the entry on the first row
  int row_ = 1;          // the selected row, 1..18
};

PickResult listDirectory(UiContext& k, std::string& name, std::string_view directory,
                         std::array<std::string, 3>& masks);
std::string listedSize(std::uint64_t size);

}  // namespace

PickResult pickFile(UiContext& k, std::string& name, std::string_view directory,
                    std::string_view mask1, std::string_view mask2, std::string_view mask3) {
  platform::Screen& screen = k.screen();
  screen.setCursorShape(platform::CursorShape::Normal);
  frameWindow(k, {30, 11, 50, 13},
              {.frame = colour::white, .background = colour::blue, .title = colour::lightMagenta},
              "Enter filename");
  showStatus(k, "Enter the filename or press Enter for a directory");
  screen.moveCursor(4, 1);
  std::string typed;
  if (lineEdit(k, typed, kNameLength,
               {.foreground = colour::lightBlue, .background = colour::lightGrey}) ==
      EditResult::Escape) {
    return PickResult::GaveUp;
  }

  screen.setCursorShape(platform::CursorShape::Hidden);
  screen.setWindow(1, 4, platform::Screen::kColumns, platform::Screen::kRows);
  std::array<std::string, 3> masks{std::string(mask1), std::string(mask2), std::string(mask3)};
  if (typed.empty()) return listDirectory(k, name, directory, masks);
  if (typed.find_first_of("*?") != std::string::npos) {
    masks[0] = typed;
    return listDirectory(k, name, directory, masks);
  }

  const std::string path = platform::joinPath(directory, typed);
  if (platform::fileExists(path)) {
    name = typed;
    return PickResult::Chosen;
  }
  messageBoxThenKey(k, "File not found (" + common::upperCase(path) + ")", {.row = 7});
  return PickResult::GaveUp;
}

SortKey sortKey(const platform::FileInfo& file, int sortMethod) {
  SortKey key;
  switch (sortMethod) {
    case 1: {
      key.text = std::string(platform::extensionOf(file.name)) + "." +
                 std::string(platform::namePartOf(file.name));
      break;
    }
    case 2: {
      // As "%04d%02d%02d%02d%02d%13s" would print it: the name right-aligned in 13.
      char stamp[64];
      std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d", file.year, file.month, file.day,
                    file.hour, file.minute);
      key.text = stamp;
      if (file.name.size() < 13) key.text.append(13 - file.name.size(), ' ');
      key.text += file.name;
      break;
    }
    case 3:
      key.size = file.size;
      key.bySize = true;
      break;
    default:
      key.text = file.name;
      break;
  }
  return key;
}

int compareKeys(const SortKey& a, const SortKey& b) {
  if (a.bySize || b.bySize) return a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
  const std::size_t common = std::min(a.text.size(), b.text.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int x = common::upperCase(static_cast<int>(static_cast<unsigned char>(a.text[i])));
    const int y = common::upperCase(static_cast<int>(static_cast<unsigned char>(b.text[i])));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.text.size() < b.text.size() ? -1 : (a.text.size() > b.text.size() ? 1 : 0);
}

namespace {

// The directory from the root, as the host names it.
std::string shownDirectory(std::string_view directory) {
  std::string path = platform::hostPath(directory.empty() ? "." : directory);
  if (path == ".") return platform::utf8ToCp437(platform::currentDirectory());
  if (path.front() != '/') path = platform::joinPath(platform::currentDirectory(), path);
  return platform::utf8ToCp437(path);
}

PickResult listDirectory(UiContext& k, std::string& name, std::string_view directory,
                         std::array<std::string, 3>& masks) {
  platform::Screen& screen = k.screen();
  for (;;) {
    screen.setWindow(1, 4, platform::Screen::kColumns, platform::Screen::kRows);
    setColors(k, colour::lightGrey, colour::black);
    screen.clearWindow();
    screen.setCursorShape(platform::CursorShape::Hidden);

    FileList list(k, directory);
    if (!list.read(masks)) {
      screen.setCursorShape(platform::CursorShape::Hidden);
      messageBox(k, "No files found", {.row = 7});
      // Says where, so that a first session's empty or missing directory is plain to see.
      pressAnyKey(k, "looked in " + shownDirectory(directory));
      screen.setCursorShape(platform::CursorShape::Normal);
      return PickResult::GaveUp;
    }
    // A listing made again after a new mask uses that mask alone.
    masks[1].clear();
    masks[2].clear();

    switch (list.choose(name)) {
      case ListAction::Chosen:
        return PickResult::Chosen;
      case ListAction::GaveUp:
        return PickResult::GaveUp;
      case ListAction::NewMask:
        masks[0] = list.askNewMask(masks[0]);
        break;
    }
  }
}

bool FileList::read(const std::array<std::string, 3>& masks) {
  int found = 0;
  for (const std::string& mask : masks) {
    if (mask.empty()) continue;
    for (platform::FileInfo& file : platform::findFiles(directory_, mask)) {
      // A file that an earlier mask matched too is listed once.
      const bool listed = std::any_of(entries_.begin(), entries_.end(),
                                      [&](const Entry& e) { return e.file.name == file.name; });
      if (listed) continue;
      char status[64];
      std::snprintf(status, sizeof status, "Retrieving file directory (%d)...", ++found);
      showStatus(k_, status);
      if (entries_.size() >= kMaximumFiles) {
        messageBox(k_, "Maximum number of files exceeded", {.delayMs = 1500, .restore = true});
        break;
      }
      insertSorted(std::move(file));
    }
  }
  return !entries_.empty();
}

// Each file goes in front of the first entry it need not follow, so files whose keys are
// equal end up in the reverse of the order they were found.
void FileList::insertSorted(platform::FileInfo file) {
  const int method = k_.config.get(cfg::sortMethod);
  const bool ascending = k_.config.on(cfg::sortAscending);
  SortKey key = sortKey(file, method);
  const auto place = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    const int order = compareKeys(key, e.key);
    return ascending ? order <= 0 : order >= 0;
  });
  entries_.insert(place, Entry{std::move(file), std::move(key)});
}

ListAction FileList::choose(std::string& name) {
  platform::Screen& screen = k_.screen();
  drawFrame();
  drawPage();
  for (;;) {
    int code = waitKey(k_);
    const bool extended = code == key::kExtended;
    if (extended) code = waitKey(k_);
    if (extended) {
      const int previous = row_;
      const std::size_t previousTop = top_;
      switch (code) {
        case key::kUp:
          moveUp();
          break;
        case key::kDown:
          moveDown();
          break;
        case key::kPageUp:
          pageUp();
          break;
        case key::kPageDown:
          pageDown();
          break;
        default:
          continue;
      }
      if (top_ == previousTop && previous != row_) drawRow(previous, false);
      drawRow(row_, true);
      continue;
    }
    code = common::upperCase(code);
    switch (code) {
      case key::kEnter:
        name = entries_[selectedIndex()].file.name;
        screen.setCursorShape(platform::CursorShape::Normal);
        return ListAction::Chosen;
      case key::kEscape:
        screen.setCursorShape(platform::CursorShape::Normal);
        return ListAction::GaveUp;
      case 'M':
        return ListAction::NewMask;
      default:
        break;
    }
  }
}

void FileList::drawFrame() {
  frameWindow(k_, {19, 5, 64, 24},
              {.frame = colour::white, .background = colour::blue, .title = colour::lightGreen},
              "Files");
  showStatus(k_, "Move with arrows and Pg up/dn. Press 'm' to select a new filemask");
}

void FileList::drawPage() {
  setColors(k_, colour::lightGrey, colour::blue);
  k_.screen().clearWindow();
  for (int row = 1; row <= kPageRows; ++row) {
    if (top_ + static_cast<std::size_t>(row - 1) >= entries_.size()) break;
    drawRow(row, row == row_);
  }
}

void FileList::drawRow(int row, bool selected) {
  platform::Screen& screen = k_.screen();
  const platform::FileInfo& file = entries_[top_ + static_cast<std::size_t>(row - 1)].file;
  if (!selected) {
    setColors(k_, colour::lightGrey, colour::blue);
  } else if (k_.config.on(cfg::useColors)) {
    setColors(k_, colour::blue, colour::lightGrey);
  } else {
    // Grey on black would hide the selection, so it keeps a light bar without colours too.
    screen.setForeground(colour::white);
    screen.setBackground(colour::lightGrey);
  }
  std::string shown = file.name;
  if (shown.size() > kNameColumn) {
    shown.resize(kNameColumn - 1);
    shown.push_back(kCutMark);
  }
  screen.moveCursor(2, row);
  screen.writeFormat("%-17s", "");
  // Cell by cell: a host file name may hold a line feed, carriage return, backspace or
  // bell, which written as text would move the cursor and break the list; each shows as
  // its glyph like any other byte.
  const platform::Rect window = screen.window();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    screen.setCell(window.left + 1 + static_cast<int>(i), window.top + row - 1,
                   {static_cast<std::uint8_t>(shown[i]), screen.attribute()});
  }
  screen.moveCursor(17, row);
  screen.writeFormat("%s  %2d-%02d-%04d  %2d:%02d", listedSize(file.size).c_str(), file.day,
                     file.month, file.year, file.hour, file.minute);
}

// Eight columns, as "%8lu" gives them for any size up to 99999999. A larger file (common
// in a download directory today) would fill the row to the window's last column, so the
// row would wrap onto the next entry and, on the last row, scroll the list; it is shown in
// kilobytes, megabytes and so on instead.
std::string listedSize(std::uint64_t size) {
  char text[32];
  if (size <= 99'999'999) {
    std::snprintf(text, sizeof text, "%8llu", static_cast<unsigned long long>(size));
    return text;
  }
  const char* const units = "KMGTP";
  for (const char* unit = units;; ++unit) {
    size /= 1024;
    if (size <= 9'999'999 || unit[1] == '\0') {
      std::snprintf(text, sizeof text, "%7llu%c", static_cast<unsigned long long>(size), *unit);
      return text;
    }
  }
}

void FileList::moveUp() {
  if (row_ > 1) {
    --row_;
  } else if (top_ > 0) {
    drawRow(row_, false);
    --top_;
    k_.screen().moveCursor(1, 1);
    k_.screen().insertLine();
  }
}

void FileList::moveDown() {
  if (selectedIndex() + 1 >= entries_.size()) return;
  if (row_ < kPageRows) {
    ++row_;
  } else {
    drawRow(row_, false);
    ++top_;
    k_.screen().moveCursor(1, 1);
    k_.screen().deleteLine();
  }
}

void FileList::pageUp() {
  if (top_ == 0) {
    row_ = 1;
  } else {
    if (top_ < kPageRows) {
      top_ = 0;
      row_ = 1;
    } else {
      top_ -= kPageRows;
    }
    drawPage();
  }
}

void FileList::pageDown() {
  const std::size_t count = entries_.size();
  if (top_ + kPageRows < count) {
    top_ += kPageRows;
    if (selectedIndex() >= count) row_ = static_cast<int>(count - top_);
    drawPage();
  } else {
    row_ = static_cast<int>(count - top_);
  }
}

std::string FileList::askNewMask(const std::string& oldMask) {
  platform::Screen& screen = k_.screen();
  frameWindow(k_, {30, 17, 50, 19},
              {.frame = colour::white, .background = colour::blue, .title = colour::yellow},
              "Enter filemask");
  showStatus(k_, "Enter new filemask (for example \"123*.*\")");
  screen.setCursorShape(platform::CursorShape::Normal);
  screen.moveCursor(4, 1);
  std::string mask;
  if (lineEdit(k_, mask, kNameLength,
               {.foreground = colour::blue, .background = colour::lightGrey}) ==
          EditResult::Escape ||
      mask.empty()) {
    return oldMask;
  }
  if (!platform::findFiles(directory_, mask).empty()) return mask;

  screen.setWindow(1, 1, platform::Screen::kColumns, platform::Screen::kRows);
  setColors(k_, colour::white, colour::black);
  screen.moveCursor(1, platform::Screen::kRows);
  screen.writeFormat("No files found (%s). Press any key to continue..", mask.c_str());
  screen.clearToLineEnd();
  waitKey(k_);
  screen.moveCursor(1, platform::Screen::kRows);
  screen.clearToLineEnd();
  return oldMask;
}

}  // namespace

}  // namespace kavrik

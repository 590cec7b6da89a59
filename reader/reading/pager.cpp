/*
 * Pages the reading screen's output through the "--more--" prompt and expands tabs in message
 * lines. Callers write a row, then call countRow, which calls pageCheck, which calls morePrompt
 * once k.pager.shownLines passes pageLength. The row count and the paging switch live in k.pager,
 * shared by all three.
 */
#include "reader/reading/pager.h"

#include "common/text_conversions.h"
#include "reader/config/config_record.h"
#include "reader/kavrik.h"
#include "reader/ui/keys.h"

namespace kavrik {
namespace {

// Keys typed ahead while a page was being written would answer the next prompt unseen.
void dropWaitingKeys(Kavrik& k) {
  while (k.console.keyWaiting()) waitKey(k);
}

}  // namespace

bool morePrompt(Kavrik& k) {
  platform::Screen& screen = k.screen();
  if (!k.pager.pagingOn || k.pager.pageLength == 0) {
    k.pager.shownLines = 0;
    screen.writeText("\r");
    return false;
  }

  screen.writeText("--more--");
  const int answer = common::upperCase(waitKey(k));
  dropWaitingKeys(k);

  k.pager.shownLines = 0;
  if (answer == 'Q' || answer == 'N') {
    // The prompt stays on its row; the next output overwrites it.
    screen.writeText("\r");
    return true;
  }
  // Any other key goes on; C also turns paging off, so later pages come without a prompt.
  k.pager.pagingOn = answer != 'C';
  if (k.config.on(cfg::clearBeforePage)) {
    screen.clearWindow();
  } else {
    screen.writeText("\r");
    screen.deleteLine();
  }
  return false;
}

bool pageCheck(Kavrik& k) {
  if (k.pager.shownLines <= k.pager.pageLength) return false;
  if (morePrompt(k)) return true;
  // The row that overflowed is already written, so it counts as the new page's first.
  k.pager.shownLines = 1;
  return false;
}

bool countRow(Kavrik& k) {
  ++k.pager.shownLines;
  return pageCheck(k);
}

void expandTabs(std::string& line, int tabSize) {
  if (line.find('\t') == std::string::npos) return;
  // A size of 1 or more keeps the modulo below from dividing by zero.
  const std::size_t size = tabSize > 0 ? static_cast<std::size_t>(tabSize) : 1;
  std::string expanded;
  expanded.reserve(line.size() + 4 * size);
  for (const char c : line) {
    if (c == '\t') {
      // With size 4 and two characters written, two blanks reach column 4; at column 4 itself four
      // are added, so always at least one.
      expanded.append(size - expanded.size() % size, ' ');
    } else {
      expanded.push_back(c);
    }
  }
  line = std::move(expanded);
}

}  // namespace kavrik

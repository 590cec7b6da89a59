// The "--more--" pager that every long output of the reading screen goes through, and the
// tab expansion of message lines.
#pragma once

#include <string>

namespace kavrik {

struct Kavrik;

// Asks "--more--" (unless paging is off for this command or the page length is 0) and
// starts a new page. True when the user answered Q or N and wants the output stopped; C
// turns paging off until the command loop sets k.pager.pagingOn again. Always leaves
// k.pager.shownLines at 0 and the cursor in column 1.
bool morePrompt(Kavrik& k);

// The page check after a row has been counted: when k.pager.shownLines exceeds pageLength,
// asks "--more--"; true when the user wants the output stopped, otherwise the row just
// written is the first of the new page (shownLines becomes 1).
bool pageCheck(Kavrik& k);

// Counts one row written to the reading screen (++shownLines), then pageCheck. For output
// that pages line by line, as a message does: write the row, then
//   if (countRow(k)) return;  // the user stopped the output
bool countRow(Kavrik& k);

// Replaces every tab by blanks up to the next column (counted from 0) that is a multiple of
// tabSize, at least one blank. A tab size of 0 or less counts as 1.
void expandTabs(std::string& line, int tabSize);

}  // namespace kavrik

// The one-line input editor and the yes/no answer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavrik {

struct UiContext;

// What the line editor keeps between calls: the insert mode and the shared history.
struct LineEditorState {
  bool insertMode = true;
  std::vector<std::string> history;  // most recent first, at most 20 entries of 79 characters
};

enum class EditResult { Enter = 0, Up = 1, Down = 2, Escape = 4 };

// Edits a field at the cursor. Up and Down come back only with field navigation; without
// it, Esc leaves destination unchanged.
EditResult lineEdit(UiContext& k, std::string& destination, std::string_view initialText,
                    int maximumLength, int foreground, int background, bool fieldNavigation,
                    bool useHistory, bool replaceOnTyping);

// Waits for Enter (the default), Esc (no), "y" or "n"; echoes "y" or "n" and a new line.
bool askYesNo(UiContext& k, bool defaultYes);

}  // namespace kavrik

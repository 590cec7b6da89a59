// The one-line input editor and the yes/no answer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reader/ui/colors.h"

namespace kavrik {

struct UiContext;

// What the line editor keeps between calls: the insert mode and the shared history.
struct LineEditorState {
  bool insertMode = true;
  std::vector<std::string> history;  // most recent first, at most 20 entries of 79 characters
};

enum class EditResult { Enter = 0, Up = 1, Down = 2, Escape = 4 };

// What a field offers besides its length. The defaults are the reader's own prompts: light
// grey on black, an empty field, plain editing.
struct LineEditOptions {
  std::string_view initialText = {};
  int foreground = colour::lightGrey;
  int background = colour::black;
  // Up and Down leave the field (and come back as results); Esc then keeps what was typed.
  bool fieldNavigation = false;
  // Enter keeps the text in the shared history, and Up and Down walk through it.
  bool useHistory = false;
  // The first character typed replaces the initial text, unless an editing key came first.
  bool replaceOnTyping = false;
};

// Edits a field of at most maximumLength characters at the cursor. Up and Down come back only
// with field navigation; without it, Esc leaves destination unchanged.
EditResult lineEdit(UiContext& k, std::string& destination, int maximumLength,
                    const LineEditOptions& options = {});

// Waits for Enter (the default), Esc (no), "y" or "n"; echoes "y" or "n" and a new line.
bool askYesNo(UiContext& k, bool defaultYes);

}  // namespace kavrik

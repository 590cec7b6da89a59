// The editor shared by the four configuration screens: a frame, one row per field, and the
// field-to-field navigation. Each screen is a table of field descriptions.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "reader/config/config_record.h"

namespace kavrik {

struct Kavrik;

enum class FieldKind {
  Text,         // the line editor; the first typed character replaces the old value
  Path,         // a text field kept without trailing separators and in upper case
  EditorPath,   // a path whose program may be followed by options, which keep their case
  Number,       // typed digits, converted as a C program's atoi would
  OptionsLine,  // every option on one line, the current one highlighted
  OneText,      // only the current option's text
  TwoValued,    // an options line of two, where every stepping key switches
  Toggle,       // "ON OFF": any value but 0 is ON, switching stores 1 or 0
};

struct ChoiceOption {
  int value;
  std::string_view text;
  int offset;  // where the option stands in the options line
};

struct ConfigField {
  std::string_view label;  // 15 characters: the name right-aligned, a colon and a blank
  std::string_view description;
  FieldKind kind;
  std::variant<TextField, ByteField, WordField> setting;
  int maximumLength = 60;  // text and number fields
  std::string_view optionsLine = {};
  std::span<const ChoiceOption> options = {};
  bool setsVideoMode = false;  // each change switches the console's write mode at once
  // A choice that takes one key and hands it straight to the navigation (toggles always).
  bool oneKeyPerTurn = false;
};

struct ConfigScreen {
  std::string_view title;
  int frameBottom;
  std::span<const ConfigField> fields;
};

// Shows the screen and lets the user edit the record until Esc leaves it.
void editConfigScreen(Kavrik& k, ConfigRecord& record, const ConfigScreen& screen);

// A number as typed: leading blanks, an optional sign, then the digits up to the first
// other character; no digits give 0.
long parseLeadingNumber(std::string_view text);

// A path as the configuration keeps it: trailing "\" and "/" removed, upper case.
std::string normalisePath(std::string_view text);
// The editor's path the same way, but only up to its first blank: the options that may
// follow ("nano -w") are the host program's, and there "-w" and "-W" differ.
std::string normaliseEditorPath(std::string_view text);

}  // namespace kavrik

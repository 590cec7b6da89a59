/*
 * Describes the four configuration screens as constant tables of fields. Each field ties a label,
 * a status-line description and an editing kind to one place in the record. Each screen runs its
 * table through editConfigScreen with its own title and frame bottom. The option tables give the
 * value each choice stores and, for the options-line kinds, the column where the choice's text
 * stands. Rows appear in table order, while the cfg descriptors alone set where each value lies in
 * the record.
 */
#include "reader/config/config_screens.h"

#include "reader/config/config_screen.h"

namespace kavrik {

namespace {

using K = FieldKind;

// Path fields are stored without trailing separators and in upper case, except that the editor
// path keeps the case of its options.
constexpr ConfigField kPathFields[] = {
    {" Download dir: ", "Your terminal program's download directory (unpacked pads)", K::Path,
     cfg::downloadDir},
    {"   Upload dir: ", "Your terminal program's upload directory (replyfiles)", K::Path,
     cfg::uploadDir},
    {"   Script dir: ", "Your terminal program's script directory (upload-script)", K::Path,
     cfg::scriptDir},
    {"  Editor path: ", "Path to your editor (i.e. C:\\UTILS\\Q.EXE)", K::EditorPath,
     cfg::editorPath},
    {"    Save path: ", "Directory where saved messages are to be stored in", K::Path,
     cfg::savePath},
};

// The screen lists ZOO before ARC; the record keeps ARC first.
constexpr ConfigField kPackerFields[] = {
    {"   Unpack ZIP: ", "Command which unpacks .ZIP files (@p = packet name)", K::Text,
     cfg::unpackZip},
    {"   Unpack ARJ: ", "Command which unpacks .ARJ files (@p = packet name)", K::Text,
     cfg::unpackArj},
    {"   Unpack LZH: ", "Command which unpacks .LZH files (@p = packet name)", K::Text,
     cfg::unpackLzh},
    {"   Unpack ZOO: ", "Command which unpacks .ZOO files (@p = packet name)", K::Text,
     cfg::unpackZoo},
    {"   Unpack ARC: ", "Command which unpacks .ARC files (@p = packet name)", K::Text,
     cfg::unpackArc},
    {"     Pack ZIP: ", "Command which packs .ZIP files (@p = packet name, @f = filespec)", K::Text,
     cfg::packZip},
    {"     Pack ARJ: ", "Command which packs .ARJ files (@p = packet name, @f = filespec)", K::Text,
     cfg::packArj},
    {"     Pack LZH: ", "Command which packs .LZH files (@p = packet name, @f = filespec)", K::Text,
     cfg::packLzh},
    {"     Pack ZOO: ", "Command which packs .ZOO files (@p = packet name, @f = filespec)", K::Text,
     cfg::packZoo},
    {"     Pack ARC: ", "Command which packs .ARC files (@p = packet name, @f = filespec)", K::Text,
     cfg::packArc},
};

// The offsets are the columns of each name in "Telix GaLink Telemate": "GaLink" starts at 6 and
// "Telemate" at 13. The values start at 1, so a stored 0 shows no option until the user steps to
// one.
constexpr ChoiceOption kTerminalPrograms[] = {
    {1, "Telix", 0}, {2, "GaLink", 6}, {3, "Telemate", 13}};
// Direct stores 1, which editChoice also copies into k.videoDirect. "BIOS" stores 0 and starts at
// column 7 of "Direct BIOS".
constexpr ChoiceOption kVideoWrites[] = {{1, "Direct", 0}, {0, "BIOS", 7}};
// This is a OneText field, so only the current option is drawn and the offsets go unused.
constexpr ChoiceOption kPromptTypes[] = {
    {1, "(Conference) Some Command:", 0},
    {2, "(Pad: Conference) Some Command:", 0},
    {3, "(Conference) Some Command (time):", 0},
    {4, "(Pad: Conference) Some Command (time):", 0},
};
// The offsets match "Name Extension Date/time Size": "Extension" at 5, "Date/time" at 15 and
// "Size" at 25.
constexpr ChoiceOption kSortMethods[] = {
    {0, "Name", 0}, {1, "Extension", 5}, {2, "Date/time", 15}, {3, "Size", 25}};
// "Descending" starts at column 10, after "Ascending ". Ascending stores 1, so the sortAscending
// byte is non-zero for ascending.
constexpr ChoiceOption kSortOrders[] = {{1, "Ascending", 0}, {0, "Descending", 10}};
// Both conversion fields share this table. They are OneText fields, so only values 0 to 6 and
// their texts matter, not the offsets.
constexpr ChoiceOption kConversions[] = {
    {0, "NONE", 0},       {1, "IBM -> ISO", 0}, {2, "IBM -> SF7", 0}, {3, "ISO -> IBM", 0},
    {4, "ISO -> SF7", 0}, {5, "SF7 -> IBM", 0}, {6, "SF7 -> ISO", 0},
};

// The positional entries fill the label, description, kind, setting and then maximumLength. Quote
// chars allows 4 characters, which fits its 5-byte area with the NUL. Screen saver takes up to 4
// digits, Scrn length and Line delay up to 3, and TAB size 1, so only 0 to 9 can be typed there.
// Video writes takes one key per turn, so each key goes back to the navigation. Sort order has no
// oneKeyPerTurn flag, so it keeps switching until Up, Down or Esc.
constexpr ConfigField kGeneralFields[] = {
    {"    Your name: ", "Your name (Used in message-check etc.)", K::Text, cfg::yourName},
    {"   Your alias: ", "Your alias (Used in message-check etc.)", K::Text, cfg::yourAlias},
    {" Written line: ", "Written line (added to beginning of every message)", K::Text,
     cfg::writtenLine},
    {"    Signature: ", "Signature line (added to end of every message; @ for file)", K::Text,
     cfg::signature},
    {"  Quote chars: ", "Quote characters (added to beginning of quoted lines; @ for initials)",
     K::Text, cfg::quoteChars, 4},
    {" Screen saver: ", "Screen saver timeout (0 if screen saver inactive)", K::Number,
     cfg::saverTimeout, 4},
    {"  Scrn length: ", "Lines per screen (0 if no --more-- prompts displayed)", K::Number,
     cfg::linesPerScreen, 3},
    {.label = " Terminal prg: ",
     .description = "Terminal program you are using (Affects only GRAB upload scripts)",
     .kind = K::OptionsLine,
     .setting = cfg::terminalProgram,
     .optionsLine = "Telix GaLink Telemate",
     .options = kTerminalPrograms},
    {.label = " Video writes: ",
     .description = "Video screen write mode (BIOS mode is must for some older cards)",
     .kind = K::TwoValued,
     .setting = cfg::videoWrites,
     .optionsLine = "Direct BIOS",
     .options = kVideoWrites,
     .setsVideoMode = true,
     .oneKeyPerTurn = true},
    {.label = "  Prompt type: ",
     .description = "Type of prompt in read mode",
     .kind = K::OneText,
     .setting = cfg::promptType,
     .options = kPromptTypes},
    {.label = "  Sort method: ",
     .description = "Method used for sorting files",
     .kind = K::OptionsLine,
     .setting = cfg::sortMethod,
     .optionsLine = "Name Extension Date/time Size",
     .options = kSortMethods},
    {.label = "   Sort order: ",
     .description = "Sort files in ascending or descending order",
     .kind = K::TwoValued,
     .setting = cfg::sortAscending,
     .optionsLine = "Ascending Descending",
     .options = kSortOrders},
    {.label = " Incoming cnv: ",
     .description = "Incoming scandinavian character conversion",
     .kind = K::OneText,
     .setting = cfg::incomingConversion,
     .options = kConversions},
    {.label = " Outgoing cnv: ",
     .description = "Outgoing scandinavian character conversion",
     .kind = K::OneText,
     .setting = cfg::outgoingConversion,
     .options = kConversions},
    {"   Line delay: ", "Delay between lines when displaying a message (in milliseconds)",
     K::Number, cfg::lineDelay, 3},
    {"     TAB size: ", "Tabulator size in characters", K::Number, cfg::tabSize, 1},
};

// ON starts at column 0 and OFF at column 3 of "ON OFF". A toggle's displayed option and stored
// value ignore these values, using non-zero for ON and storing 1 or 0.
constexpr ChoiceOption kOnOff[] = {{1, "ON", 0}, {0, "OFF", 3}};

// Builds a Toggle field. The Toggle kind already makes editChoice return after one key, so
// oneKeyPerTurn is left unset.
constexpr ConfigField toggle(std::string_view label, std::string_view description,
                             ByteField setting) {
  return {.label = label,
          .description = description,
          .kind = K::Toggle,
          .setting = setting,
          .optionsLine = "ON OFF",
          .options = kOnOff};
}

// The two "Screen clrs" rows share one label; only the status line tells them apart.
constexpr ConfigField kToggleFields[] = {
    toggle("    Draw left: ", "Draw quoted lines to left", cfg::drawLeft),
    toggle("       Colors: ", "Usage of colors", cfg::useColors),
    toggle("  Screen clrs: ", "Clear screen before displaying next page", cfg::clearBeforePage),
    toggle("  Screen clrs: ", "Clear screen before displaying message", cfg::clearBeforeMessage),
    toggle("     Swapping: ", "Swap Kavrik to EMS/XMS/Disk when shelling to OS", cfg::swapping),
    toggle(" Prompt on 25: ", "Display prompt always on 25th line", cfg::promptOn25th),
    toggle("  Clean subjs: ", "Remove \"Subj:\" and \"Re:\" strings from message subject",
           cfg::cleanSubjects),
    toggle(
        "  Intro comp.: ", "(OMEN) Use Intro pseudo-standard OMEN compatibility mode if detected",
        cfg::introCompat),
    toggle(" Del OMEN fls: ",
           "(OMEN) Should BNAMESxy.BBS and SYSTEMxy.BBS be deleted among other OMEN files",
           cfg::deleteOmenNames),
    toggle(" OMEN replies: ",
           "Create OMEN return packet from GRAB replies (BNAMESxy and SYSTEMxy.BBS req'd)",
           cfg::omenFromGrab),
};

}  // namespace

void editPaths(Kavrik& k, ConfigRecord& record) {
  // Each frame bottom is the screen's field count plus 6: the 5 path fields give 11, and the 16
  // General fields give 22.
  editConfigScreen(k, record, {"Paths", 11, kPathFields});
}

void editPackers(Kavrik& k, ConfigRecord& record) {
  editConfigScreen(k, record, {"Packers", 16, kPackerFields});
}

void editGeneral(Kavrik& k, ConfigRecord& record) {
  editConfigScreen(k, record, {"General", 22, kGeneralFields});
}

void editToggles(Kavrik& k, ConfigRecord& record) {
  editConfigScreen(k, record, {"Toggles", 16, kToggleFields});
}

}  // namespace kavrik

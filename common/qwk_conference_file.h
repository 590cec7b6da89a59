// The simple conference file that a QWK packet brings along: the BBS name and conference
// names of CONTROL.DAT, every conference with the flags "+---+--" (member, private
// messages allowed).
#pragma once

#include <string>

namespace common {

enum class QwkConferenceFileResult {
  Written,
  AlreadyExists,     // a conference file is there already and stays as it is
  ControlNotOpened,  // CONTROL.DAT could not be opened
  NotCreated,        // the conference file could not be created
  WriteFailed,       // the conference file could not be written completely
};

// Creates cnfPath from CONTROL.DAT unless a file of that name exists. Lines end with CR LF,
// the last one included.
QwkConferenceFileResult writeQwkConferenceFile(const std::string& controlDatPath,
                                               const std::string& cnfPath);

}  // namespace common

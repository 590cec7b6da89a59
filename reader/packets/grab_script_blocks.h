// What the upload script of a GRAB session says for each reply-index record, in the script
// languages of the three terminal programs served.
#pragma once

#include <string>
#include <string_view>

#include "reader/replies/reply_index.h"

namespace kavrik {

enum class ScriptLanguage { Telix, GaLink, Telemate };

// The main routine's line that names the script, replaced by one that names the pad's
// script; every other line as it stands.
std::string scriptNameLine(ScriptLanguage language, std::string_view line,
                           std::string_view padLower);

// The call for one record: enter, reply, join or resign.
std::string scriptBlock(ScriptLanguage language, const ReplyRecord& record);

// A subject as a Telix string: "^" doubled, then "^" put before every double quote and
// apostrophe, within the first 80 positions.
std::string telixEscaped(std::string_view subject);

}  // namespace kavrik

// One text block of MESSAGES.DAT as the conversion sees it, taken in one pass: the survey of
// a message's text runs over every block, so it reads each byte once instead of searching
// the block again for every kind of byte.
#pragma once

#include <string_view>

namespace kavrik {

struct QwkBlockSurvey {
  // What reaches the pad: the block is read into a cleared buffer and written as a C
  // string, so its text ends at its first NUL or where the read ended.
  std::string_view text;
  int lineEnds = 0;   // 0xE3 bytes in text
  bool plain = true;  // text holds no LF and no filler
};

QwkBlockSurvey surveyQwkBlock(std::string_view block);

}  // namespace kavrik

#include "reader/packets/qwk_long_fields.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>

#include "reader/packets/qwk_utf8.h"

namespace kavrik {

namespace {

// The subject line of the pad carries 60 characters; the summary record holds 30 of a name.
constexpr std::size_t kSubjectWidth = 60;
constexpr std::size_t kNameWidth = 30;

// The field a message shows, in place: the first long value given, else what the header
// block had. The header's strings keep their room from message to message.
void longField(std::string& field, std::initializer_list<const std::string*> values, bool utf8,
               std::size_t width) {
  for (const std::string* value : values) {
    if (!value->empty()) {
      field.assign(*value);
      break;
    }
  }
  if (utf8) {
    if (std::optional<std::string> converted = utf8TextToCp437(field)) field = *converted;
  }
  // A value ends where a C string would, and a line end in it would break the header lines.
  field.erase(std::min(field.find('\0'), field.size()));
  std::replace_if(
      field.begin(), field.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  if (field.size() > width) field.resize(width);
  field.erase(field.find_last_not_of(' ') + 1);
}

}  // namespace

QwkTextShape applyLongFields(QwkHeader& header, const QwkHeadersSection* section,
                             const QwkeLines& qwke) {
  static const QwkHeadersSection none;
  const QwkHeadersSection& s = section ? *section : none;
  longField(header.subject, {&s.subject, &qwke.subject}, s.utf8, kSubjectWidth);
  longField(header.to, {&s.to, &qwke.to}, s.utf8, kNameWidth);
  longField(header.from, {&s.sender, &qwke.from}, s.utf8, kNameWidth);
  return {qwke.length, s.utf8};
}

}  // namespace kavrik

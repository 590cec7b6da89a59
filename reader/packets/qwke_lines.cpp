/*
 * Takes the QWKE "To:", "From:" and "Subject:" lines off the start of an imported message's text,
 * and builds them for a reply. takeQwkeLines first checks that block 0 opens with a key, then
 * joins blocks into a window of at most 1024 bytes. It reads lines ended by 0xE3 for as long as
 * each one starts with a key. qwkeReplyLines writes a line only for a field wider than the 25
 * characters of a header block.
 */
#include "reader/packets/qwke_lines.h"

#include <array>

#include "reader/pad/header_text.h"

namespace kavrik {

namespace {

constexpr char kLineEnd = '\xE3';
constexpr std::size_t kWindow = 1024;
constexpr std::size_t kHeaderFieldWidth = 25;

struct Key {
  std::string_view name;
  std::string QwkeLines::*field;
};
constexpr std::array<Key, 3> kKeys = {{
    {"To:", &QwkeLines::to},
    {"From:", &QwkeLines::from},
    {"Subject:", &QwkeLines::subject},
}};

// The key a line starts with, or null.
const Key* keyOf(std::string_view line) {
  for (const Key& key : kKeys) {
    if (padtext::startsWithIgnoringCase(line, key.name)) return &key;
  }
  return nullptr;
}

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

}  // namespace

QwkeLines takeQwkeLines(const QwkTextBlock& block, int blocks) {
  QwkeLines lines;
  // Eight characters is the length of "Subject:", the longest key, so the first block alone can
  // rule out QWKE lines before any window is built.
  if (blocks <= 0 || !keyOf(block(0).substr(0, 8))) return lines;
  std::string window;
  for (int i = 0; i < blocks && window.size() < kWindow; ++i) {
    const std::string_view text = block(i);
    window.append(text.substr(0, kWindow - window.size()));
  }
  std::string_view rest = window;
  bool taken = false;
  for (;;) {
    const std::size_t end = rest.find(kLineEnd);
    if (end == std::string_view::npos) break;
    const std::string_view line = rest.substr(0, end);
    // A blank line right after taken lines adds its one 0xE3 byte and ends the run; a blank first
    // line finds no key and adds nothing.
    if (taken && line.empty()) {
      lines.length += 1;
      break;
    }
    const Key* key = keyOf(line);
    if (!key) break;
    std::string& field = lines.*(key->field);
    // When a key repeats, the first value is kept, but the repeated line is still counted in
    // length.
    if (field.empty()) field = trimmed(line.substr(key->name.size()));
    // For example, "To: Bob" and its 0xE3 add 8.
    lines.length += end + 1;
    rest.remove_prefix(end + 1);
    taken = true;
  }
  return lines;
}

std::string qwkeReplyLines(std::string_view receiver, std::string_view subject) {
  std::string lines;
  // A 30-character receiver gets a line; one of exactly 25 characters gets none.
  if (receiver.size() > kHeaderFieldWidth) lines.append("To: ").append(receiver) += kLineEnd;
  if (subject.size() > kHeaderFieldWidth) lines.append("Subject: ").append(subject) += kLineEnd;
  return lines;
}

std::string qwkeNoteName(std::string_view padBase) {
  return std::string(padBase).append(qwkeNoteExtension);
}

}  // namespace kavrik

/*
 * Turns one reply-index record into the text of one call in a terminal program's script language,
 * and rewrites the template line that names the script. scriptBlock hands the record to its
 * language's builder. Join and resign become a one-argument call naming only the conference's
 * first word. Enter and reply become a call carrying conference, reply file path, receiver,
 * subject and a private flag, with the answered message number added for replies only. Only the
 * Telix builder escapes the subject.
 */
#include "reader/packets/grab_script_blocks.h"

#include <initializer_list>

namespace kavrik {

namespace {

// Counted in positions of the text as carets are inserted, so every caret uses up one position: a
// subject of 80 quotes gets carets before only its first 40.
constexpr std::size_t kTelixEscapeWithin = 80;

struct Fields {
  std::string conference;  // its first word only
  std::string subject;
  bool isPrivate = false;
};

Fields fieldsOf(const ReplyRecord& record) {
  // find gives npos when there is no space, and substr(0, npos) keeps the whole name; "GENERAL
  // CHAT" gives "GENERAL".
  return {record.conference.substr(0, record.conference.find(' ')), record.subject,
          record.isPrivate()};
}

// Puts "^" before every character of the set, within the first positions of the text as it
// grows.
void escapeWithCaret(std::string& text, std::string_view characters) {
  for (std::size_t i = 0; i < text.size() && i < kTelixEscapeWithin; ++i) {
    // i++ steps over the inserted caret and the loop's ++i over the character itself, so the same
    // character is not matched again.
    if (characters.find(text[i]) != std::string_view::npos) text.insert(i++, 1, '^');
  }
}

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string telixBlock(const ReplyRecord& record) {
  const Fields f = fieldsOf(record);
  switch (record.kind) {
    case ReplyRecordKind::Join:
      return "\n    join_conf(" + quoted(f.conference) + ");\n";
    case ReplyRecordKind::Resign:
      return "\n    resign_conf(" + quoted(f.conference) + ");\n";
    case ReplyRecordKind::Reply:
    case ReplyRecordKind::Enter:
      break;
  }
  const bool reply = record.kind == ReplyRecordKind::Reply;
  std::string block = reply ? "\n    reply_msg(" : "\n    enter_msg(";
  block += quoted(f.conference) + ",\n";
  block += "    " + quoted(record.filePath) + ",\n";
  // Only a reply names the message it answers; an entered message's call has one argument fewer.
  if (reply) block += "    " + quoted(record.messageNumber) + ",\n";
  block += "    " + quoted(record.receiver) + ",\n";
  block += "    " + quoted(telixEscaped(f.subject)) + ",\n";
  block += f.isPrivate ? "    1);\n" : "    0);\n";
  return block;
}

std::string galinkBlock(const ReplyRecord& record) {
  const Fields f = fieldsOf(record);
  std::string block = "\n assign %11 " + quoted(f.conference) + "\n";
  switch (record.kind) {
    case ReplyRecordKind::Join:
      return block + " gosub joinconf\n";
    case ReplyRecordKind::Resign:
      return block + " gosub resignconf\n";
    case ReplyRecordKind::Reply:
    case ReplyRecordKind::Enter:
      break;
  }
  const bool reply = record.kind == ReplyRecordKind::Reply;
  block += " assign %12 " + quoted(record.filePath) + "\n";
  // A reply's receiver goes to %18 because %13 holds the message number; an entered message puts
  // its receiver in %13.
  if (reply) {
    block += " assign %13 " + quoted(record.messageNumber) + "\n";
    block += " assign %18 " + quoted(record.receiver) + "\n";
  } else {
    block += " assign %13 " + quoted(record.receiver) + "\n";
  }
  block += " assign %14 " + quoted(f.subject) + "\n";
  block += f.isPrivate ? " assign %17 \"y\"\n" : " assign %17 \"n\"\n";
  block += reply ? " gosub replymsg\n" : " gosub entermsg\n";
  return block;
}

std::string telemateBlock(const ReplyRecord& record) {
  const Fields f = fieldsOf(record);
  switch (record.kind) {
    case ReplyRecordKind::Join:
      return "\n    joinconf " + quoted(f.conference) + "\n";
    case ReplyRecordKind::Resign:
      return "\n    resignconf " + quoted(f.conference) + "\n";
    case ReplyRecordKind::Reply:
    case ReplyRecordKind::Enter:
      break;
  }
  const bool reply = record.kind == ReplyRecordKind::Reply;
  std::string block = reply ? "\n    replymsg " : "\n    entermsg ";
  block += quoted(f.conference) + "," + quoted(record.filePath) + ",";
  if (reply) block += quoted(record.messageNumber) + ",";
  block += quoted(record.receiver) + "," + quoted(f.subject) + ",";
  if (reply) {
    block += f.isPrivate ? "\"y^M\"\n" : "\"n^M\"\n";
  } else {
    block += f.isPrivate ? "\"y\"\n" : "\"n\"\n";
  }
  return block;
}

}  // namespace

std::string scriptNameLine(ScriptLanguage language, std::string_view line,
                           std::string_view padLower) {
  const std::string pad(padLower);
  switch (language) {
    case ScriptLanguage::Telix:
      // No line end: the template's next line goes on in the same script line.
      if (line.starts_with("str scriptfile")) return "str scriptfile[9]=\"" + pad + "\";";
      break;
    case ScriptLanguage::GaLink:
      if (line.starts_with("assign %16")) return "assign %16 \"" + pad + ".scr\"\n";
      break;
    case ScriptLanguage::Telemate:
      // Telemate's name line is found by its placeholder anywhere in the line, the other two
      // languages' by how the line begins.
      if (line.find("scriptfile=\"**scriptfile**\"") != std::string_view::npos) {
        return "    scriptfile=\"" + pad + "\"\n";
      }
      break;
  }
  return std::string(line);
}

std::string scriptBlock(ScriptLanguage language, const ReplyRecord& record) {
  switch (language) {
    case ScriptLanguage::Telix:
      return telixBlock(record);
    case ScriptLanguage::GaLink:
      return galinkBlock(record);
    case ScriptLanguage::Telemate:
      return telemateBlock(record);
  }
  // Reached only by a value outside the enumeration, which gives an empty block.
  return {};
}

std::string telixEscaped(std::string_view subject) {
  std::string text(subject);
  // Doubling first: the carets put in next must stay single.
  escapeWithCaret(text, "^");
  // This pass runs on the text the first pass grew, so its 80-position window counts the doubled
  // carets too.
  escapeWithCaret(text, "\"'");
  return text;
}

}  // namespace kavrik

// The configuration record: 1189 bytes, stored whole in KAVRIK.CFG and in NAME.CFG files.
// The record keeps its bytes exactly as they lie on disk, so that a file written by any
// version, and the bytes after a text's terminating NUL, go back out unchanged; the field
// descriptors below name each field's place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavrik {

struct TextField {
  std::size_t offset;
  std::size_t size;  // the area, NUL included: at most size - 1 characters
};
struct ByteField {
  std::size_t offset;
};
struct WordField {  // 16-bit signed, least significant byte first
  std::size_t offset;
};

namespace cfg {
inline constexpr TextField unpackZip{0, 61};
inline constexpr TextField unpackArj{61, 61};
inline constexpr TextField unpackLzh{122, 61};
inline constexpr TextField unpackArc{183, 61};
inline constexpr TextField unpackZoo{244, 61};
inline constexpr TextField packZip{305, 61};
inline constexpr TextField packArj{366, 61};
inline constexpr TextField packLzh{427, 61};
inline constexpr TextField packArc{488, 61};
inline constexpr TextField packZoo{549, 61};
inline constexpr TextField editorPath{610, 61};
inline constexpr TextField downloadDir{671, 61};
inline constexpr TextField yourName{732, 61};
inline constexpr TextField yourAlias{793, 61};
inline constexpr TextField uploadDir{854, 61};
inline constexpr TextField scriptDir{915, 61};
inline constexpr TextField signature{976, 61};
inline constexpr TextField writtenLine{1037, 61};
inline constexpr TextField savePath{1098, 61};
inline constexpr TextField quoteChars{1159, 5};
inline constexpr ByteField terminalProgram{1164};
inline constexpr ByteField drawLeft{1165};
inline constexpr ByteField videoWrites{1166};
inline constexpr ByteField promptType{1167};
inline constexpr ByteField useColors{1168};
inline constexpr ByteField sortMethod{1169};
inline constexpr ByteField sortAscending{1170};
inline constexpr ByteField incomingConversion{1171};
inline constexpr ByteField outgoingConversion{1172};
inline constexpr ByteField clearBeforePage{1173};
inline constexpr ByteField clearBeforeMessage{1174};
inline constexpr ByteField swapping{1175};
inline constexpr ByteField promptOn25th{1176};
inline constexpr ByteField tabSize{1177};
inline constexpr ByteField indexOnDisk{1178};
inline constexpr ByteField introCompat{1179};
inline constexpr ByteField cleanSubjects{1180};
inline constexpr ByteField deleteOmenNames{1181};
inline constexpr ByteField omenFromGrab{1182};
inline constexpr WordField saverTimeout{1183};
inline constexpr WordField linesPerScreen{1185};
inline constexpr WordField lineDelay{1187};
}  // namespace cfg

class ConfigRecord {
 public:
  static constexpr std::size_t kSize = 1189;
  using Bytes = std::array<std::uint8_t, kSize>;

  // The text up to its NUL (or the whole area when a foreign file left none).
  std::string get(TextField field) const;
  std::uint8_t get(ByteField field) const { return bytes_[field.offset]; }
  std::int16_t get(WordField field) const;
  // A toggle counts as on for any value other than zero.
  bool on(ByteField field) const { return bytes_[field.offset] != 0; }

  // Stores at most size - 1 characters and the NUL; the bytes after the NUL keep what
  // the area held.
  void set(TextField field, std::string_view text);
  void set(ByteField field, std::uint8_t value) { bytes_[field.offset] = value; }
  void set(WordField field, std::int16_t value);

  const Bytes& bytes() const { return bytes_; }
  Bytes& bytes() { return bytes_; }

  bool operator==(const ConfigRecord&) const = default;

 private:
  Bytes bytes_{};
};

}  // namespace kavrik

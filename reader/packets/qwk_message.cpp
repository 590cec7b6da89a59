#include "reader/packets/qwk_message.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kavrik {

namespace {

// The index and the header reader take a first header line in one read of 119 bytes, its
// CR LF included.
constexpr std::size_t kFirstLineMax = 117;
// What a header block holds of a name; a longer name came from the packet's extensions.
constexpr std::size_t kBlockNameWidth = 24;
constexpr long long kNumberCap = 1'000'000'000'000LL;
constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Header field positions: offset and the characters kept of the field's width.
struct Field {
  std::size_t offset;
  std::size_t kept;
};
constexpr Field kNumber{1, 6};
constexpr Field kDate{8, 8};
constexpr Field kTime{16, 5};
constexpr Field kTo{21, 24};
constexpr Field kFrom{46, 24};
constexpr Field kSubject{71, 24};
constexpr Field kReplyTo{108, 7};
constexpr Field kBlocks{116, 5};
// Every field is narrower than 32 bytes.
static_assert(kTo.kept < 32 && kFrom.kept < 32 && kSubject.kept < 32);
constexpr std::size_t kChunk = 16;

// A field as a C string of the header would read: it ends at the first NUL. The fields are
// a few bytes each: a loop over them costs less than a search.
std::string_view field(const QwkBlock& block, Field f) {
  const char* text = reinterpret_cast<const char*>(block.data()) + f.offset;
  std::size_t length = 0;
  while (length < f.kept && text[length] != '\0') ++length;
  return {text, length};
}

// The same without its trailing blanks.
std::string_view trimmedField(const QwkBlock& block, Field f) {
  const char* text = reinterpret_cast<const char*>(block.data()) + f.offset;
#if defined(__SSE2__)
  // The names and the subject, 24 bytes each, are looked at 32 bytes at once rather than
  // with two branches a byte: where the first NUL is, and the last byte before it that is
  // no blank.
  if (f.offset + 2 * kChunk <= block.size()) {
    const auto matches = [text](__m128i byte) {
      const auto half = [&](std::size_t at) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, byte)));
      };
      return half(0) | half(kChunk) << kChunk;
    };
    const std::size_t width =
        std::min<std::size_t>(f.kept, std::countr_zero(matches(_mm_setzero_si128())));
    const std::uint32_t kept = ~matches(_mm_set1_epi8(' ')) & ((std::uint32_t{1} << width) - 1);
    return {text, static_cast<std::size_t>(std::bit_width(kept))};
  }
#endif
  std::size_t length = 0;
  for (std::size_t i = 0; i < f.kept && text[i] != '\0'; ++i) {
    if (text[i] != ' ') length = i + 1;
  }
  return {text, length};
}

std::string_view statusMarks(char status) {
  switch (status) {
    case '*':
      return " (PRIVATE) (read)";
    case '+':
      return " (PRIVATE)";
    case '-':
      return " (read)";
    default:
      return "";
  }
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isZero(std::string_view number) {
  const std::size_t digits = number.find_first_not_of(' ');
  return digits != std::string_view::npos &&
         number.find_first_not_of('0', digits) == std::string_view::npos;
}

}  // namespace

QwkHeader parseQwkHeader(const QwkBlock& block) {
  QwkHeader header;
  parseQwkHeader(block, header);
  return header;
}

void parseQwkHeader(const QwkBlock& block, QwkHeader& header) {
  header.status = static_cast<char>(block[0]);
  header.number.assign(trimmedField(block, kNumber));
  header.date.assign(field(block, kDate));
  header.time.assign(field(block, kTime));
  header.to.assign(trimmedField(block, kTo));
  header.from.assign(trimmedField(block, kFrom));
  header.subject.assign(trimmedField(block, kSubject));
  header.replyTo.assign(trimmedField(block, kReplyTo));
  // Much BBS software writes 0 here for a message that answers none; there is no message 0
  // to answer.
  if (isZero(header.replyTo)) header.replyTo.clear();
  // Five characters hold at most 99999, so the value always fits.
  header.blocks = static_cast<int>(leadingNumber(field(block, kBlocks)));
}

PadHeaderFields padHeaderFields(const QwkHeader& header, std::string_view conferenceName,
                                int lineCount, std::string& entered) {
  PadHeaderFields fields;
  fields.conference = conferenceName;
  fields.number = header.number;
  fields.sender = header.from;
  fields.receiver = header.to;
  fields.marks = statusMarks(header.status);
  // Names longer than a header block's give way, as far as they can, where the line would
  // outgrow one read and lose its marks and the line after it.
  std::size_t length = conferenceName.size() + 10 + header.number.size() + 6 +
                       fields.sender.size() + 4 + fields.receiver.size() + fields.marks.size() + 1;
  for (std::string_view* name : {&fields.receiver, &fields.sender}) {
    if (length > kFirstLineMax && name->size() > kBlockNameWidth) {
      const std::size_t cut = std::min(length - kFirstLineMax, name->size() - kBlockNameWidth);
      name->remove_suffix(cut);
      length -= cut;
      while (name->size() > kBlockNameWidth && name->back() == ' ') {
        name->remove_suffix(1);
        --length;
      }
    }
  }
  entered = qwkDateText(header.date);
  entered.append(" at ").append(header.time);
  fields.entered = entered;
  fields.lineCount = lineCount;
  fields.replyTo = header.replyTo;
  fields.subject = header.subject;
  return fields;
}

std::uint32_t mbfToLong(std::span<const std::uint8_t, 4> bytes) {
  const std::uint32_t mantissa = bytes[0] | (bytes[1] << 8) | ((bytes[2] | 0x80u) << 16);
  const int shift = 152 - bytes[3];
  // The mantissa has 24 bits: from a shift of 24 on nothing is left (exponent 0 is zero).
  if (shift >= 24) return 0;
  if (shift >= 0) return mantissa >> shift;
  // Exponents above 152 mean more than 16 million blocks, far past the end of any
  // MESSAGES.DAT; they saturate rather than overflow, so the read simply falls short.
  if (shift <= -8) return std::numeric_limits<std::uint32_t>::max();
  return mantissa << -shift;
}

std::string qwkDateText(std::string_view qwkDate) {
  const auto part = [&](std::size_t at) {
    return at < qwkDate.size() ? qwkDate.substr(at, 2) : std::string_view{};
  };
  const std::string_view day = part(3);
  const long long month = leadingNumber(part(0));
  std::string text(day);
  text.append(daySuffix(leadingNumber(day)));
  if (month >= 1 && month <= 12) text.append(kMonthNames[static_cast<std::size_t>(month - 1)]);
  text.append(", ").append(part(6));
  return text;
}

long long leadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min(value * 10 + (text[i] - '0'), kNumberCap);
  }
  return negative ? -value : value;
}

std::string_view daySuffix(long long day) {
  switch (day) {
    case 1:
      return "st ";
    case 2:
      return "nd ";
    case 3:
      return "rd ";
    default:
      return "th ";
  }
}

}  // namespace kavrik

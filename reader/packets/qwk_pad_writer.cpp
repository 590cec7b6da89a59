#include "reader/packets/qwk_pad_writer.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kavrik {

namespace {
constexpr std::size_t kChunk = 16;
// Few and large writes: the system's work per write outweighs copying on this scale.
constexpr std::size_t kBuffer = 256 * 1024;
}  // namespace

std::size_t withCrLf(std::string_view text, char* out, char lineEnd) {
  std::size_t length = 0;
  std::size_t at = 0;
#if defined(__SSE2__)
  // Lines are short, so the text goes in chunks copied whole up to their first line end,
  // rather than a search and a copy for every line. A chunk is stored before it is looked
  // at: out has room for twice the text, so every store stays inside it.
  const __m128i end = _mm_set1_epi8(lineEnd);
  while (at + kChunk <= text.size()) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + length), chunk);
    const auto ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, end)));
    if (ends == 0) {
      length += kChunk;
      at += kChunk;
      continue;
    }
    const auto before = static_cast<std::size_t>(__builtin_ctz(ends));
    length += before;
    out[length++] = '\r';
    out[length++] = '\n';
    at += before + 1;
  }
#endif
  for (; at < text.size(); ++at) {
    if (text[at] == lineEnd) {
      out[length++] = '\r';
      out[length++] = '\n';
    } else {
      out[length++] = text[at];
    }
  }
  return length;
}

QwkPadWriter::QwkPadWriter(std::string_view padName) : BufferedReplacement(padName, kBuffer) {}

}  // namespace kavrik

/*
 * Surveys a QWK text block in one pass: where its text ends, how many line-end bytes it holds, and
 * whether it holds line feeds or filler. With SSE2, 16-byte chunks go through vector compares up
 * to the first chunk holding a NUL, and surveyBytes finishes from there.
 */
#include "reader/packets/qwk_block_survey.h"

#include <cstdint>

#include "reader/packets/qwk_message.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kavrik {
namespace {

constexpr std::size_t kChunk = 16;

void surveyBytes(const char* bytes, std::size_t size, QwkBlockSurvey& block) {
  for (std::size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (byte == 0) {
      block.text = std::string_view(block.text.data(), block.text.size() + i);
      return;
    }
    block.lineEnds += byte == qwkLineEnd ? 1 : 0;
    block.plain = block.plain && byte != '\n' && byte != qwkFiller;
  }
  block.text = std::string_view(block.text.data(), block.text.size() + size);
}

}  // namespace

QwkBlockSurvey surveyQwkBlock(std::string_view block) {
  QwkBlockSurvey survey;
  // An empty view that still points at the block's start, so that surveyBytes can lengthen it in
  // place.
  survey.text = block.substr(0, 0);
  std::size_t at = 0;
#if defined(__SSE2__)
  const __m128i nul = _mm_setzero_si128();
  const __m128i lineEnd = _mm_set1_epi8(static_cast<char>(qwkLineEnd));
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i filler = _mm_set1_epi8(static_cast<char>(qwkFiller));
  // Line ends are counted per byte lane, each lane at most once a chunk: a block of 128
  // bytes cannot overflow a lane. The chunk with a NUL is left to the bytes' own survey.
  __m128i lineEnds = _mm_setzero_si128();
  __m128i unplain = _mm_setzero_si128();
  for (; at + kChunk <= block.size() && at < qwkBlockSize; at += kChunk) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.data() + at));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, nul)) != 0) break;
    // A matching byte compares as -1 in its lane, so subtracting the mask adds one to that lane.
    lineEnds = _mm_sub_epi8(lineEnds, _mm_cmpeq_epi8(chunk, lineEnd));
    unplain = _mm_or_si128(
        unplain, _mm_or_si128(_mm_cmpeq_epi8(chunk, lineFeed), _mm_cmpeq_epi8(chunk, filler)));
  }
  const __m128i sums = _mm_sad_epu8(lineEnds, nul);
  // Summing absolute differences against zero adds the 16 lane counts into two 8-byte halves; a
  // low half of 3 and a high half of 2 give 5.
  survey.lineEnds = _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
  survey.plain = _mm_movemask_epi8(unplain) == 0;
  survey.text = block.substr(0, at);
#endif
  surveyBytes(block.data() + at, block.size() - at, survey);
  return survey;
}

}  // namespace kavrik

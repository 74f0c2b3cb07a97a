// The caption's coverage blend four pixels at a time on SSE2, the x86-64
// baseline: built without further flags.

#include <emmintrin.h>

#include <cstring>

#include <vitrel/render/coverage_blend.h>
#include <vitrel/render/row_kernels.h>

namespace vitrel::detail {

namespace {

// Four pixels at a time, each channel in a 16-bit lane: the same integer
// steps as MixPlain, for which every intermediate stays below 65536.
class FourPixels {
 public:
  FourPixels(Color fore, bool sharp)
      : mFore(_mm_set_epi16(0, static_cast<short>(fore.Blue()), static_cast<short>(fore.Green()),
                            static_cast<short>(fore.Red()), 0, static_cast<short>(fore.Blue()),
                            static_cast<short>(fore.Green()), static_cast<short>(fore.Red()))),
        mForeQuad(_mm_set1_epi32(static_cast<int>(fore.Value()))),
        mSharp(sharp) {}

  // `coverage` holds the four pixels' coverage, the first in its low byte.
  [[nodiscard]] __m128i Blend(__m128i under, std::uint32_t coverage) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(coverage));
    const __m128i words = _mm_unpacklo_epi8(bytes, zero);  // a0 a1 a2 a3 in 16 bits
    const __m128i pairs = _mm_unpacklo_epi16(words, words);
    const __m128i alpha32 = _mm_unpacklo_epi16(words, zero);  // a0 a1 a2 a3 in 32 bits
    const __m128i mixed =
        _mm_packus_epi16(Mix(_mm_unpacklo_epi8(under, zero), _mm_unpacklo_epi32(pairs, pairs)),
                         Mix(_mm_unpackhi_epi8(under, zero), _mm_unpackhi_epi32(pairs, pairs)));
    // A colour's fourth byte is always 0; a pixel without coverage is left
    // as it is, whatever it holds.
    const __m128i uncovered = _mm_cmpeq_epi32(alpha32, zero);
    __m128i result = _mm_or_si128(_mm_and_si128(uncovered, under),
                                  _mm_andnot_si128(uncovered, _mm_and_si128(mixed, _mm_set1_epi32(0xFFFFFF))));
    if (mSharp) {
      const __m128i full = _mm_cmpeq_epi32(alpha32, _mm_set1_epi32(255));
      const __m128i masked =
          _mm_andnot_si128(full, _mm_cmpeq_epi32(under, _mm_set1_epi32(static_cast<int>(kMaskColor.Value()))));
      const __m128i inked = _mm_cmpgt_epi32(alpha32, _mm_set1_epi32(127));
      const __m128i sharpened = _mm_or_si128(_mm_and_si128(inked, mForeQuad), _mm_andnot_si128(inked, under));
      result = _mm_or_si128(_mm_and_si128(masked, sharpened), _mm_andnot_si128(masked, result));
    }
    return result;
  }

 private:
  // Two pixels' channels: (u * (255 - a) + f * a + 127), then / 255.
  [[nodiscard]] __m128i Mix(__m128i under, __m128i alpha) const {
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    const __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(under, keep), _mm_mullo_epi16(mFore, alpha)),
                                    _mm_set1_epi16(127));
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
  }

  __m128i mFore;
  __m128i mForeQuad;
  bool mSharp;
};

// The whole blocks of four of one row; returns where they end.
int BlendBlocks(const FourPixels& four, Color* pixels, const std::uint8_t* coverage, int count) {
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    std::uint32_t cover;
    std::memcpy(&cover, coverage + k, sizeof cover);
    if (cover == 0) continue;  // much of a glyph's box is empty
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + k), four.Blend(under, cover));
  }
  return k;
}

}  // namespace

void BlendCoverageSse2(Color* pixels, const std::uint8_t* coverage, int count, Color fore, bool sharp) {
  const FourPixels four(fore, sharp);
  const int k = BlendBlocks(four, pixels, coverage, count);
  // The last one to three pixels lane by lane, so that nothing past the
  // row is read or written.
  if (const int rest = count - k; rest > 0) {
    std::uint32_t cover = 0;
    std::uint32_t lanes[4] = {};
    for (int i = 0; i < rest; ++i) {
      cover |= std::uint32_t{coverage[k + i]} << (8 * i);
      lanes[i] = pixels[k + i].Value();
    }
    if (cover == 0) return;
    __m128i blended = four.Blend(_mm_set_epi32(static_cast<int>(lanes[3]), static_cast<int>(lanes[2]),
                                               static_cast<int>(lanes[1]), static_cast<int>(lanes[0])),
                                 cover);
    for (int i = 0; i < rest; ++i) {
      pixels[k + i] = Color(static_cast<std::uint32_t>(_mm_cvtsi128_si32(blended)));
      blended = _mm_srli_si128(blended, 4);
    }
  }
}

void BlendCoverageRowsSse2(Color* pixels, std::size_t pixelStride, const std::uint8_t* coverage,
                           std::size_t coverageStride, int count, int rows, Color fore, bool sharp) {
  const FourPixels four(fore, sharp);
  for (int row = 0; row < rows; ++row, pixels += pixelStride, coverage += coverageStride) {
    BlendBlocks(four, pixels, coverage, count);
  }
}

}  // namespace vitrel::detail

#include <vitrel/render/coverage_blend.h>
#include <vitrel/render/cpu_features.h>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vitrel::detail {

namespace {

void BlendOne(Color& pixel, unsigned cover, Color fore, bool sharp) {
  if (cover == 0) return;
  if (cover == 255) {
    pixel = fore;
  } else if (sharp && pixel == kMaskColor) {
    if (cover >= 128) pixel = fore;
  } else {
    pixel = MixPlain(pixel, fore, cover);
  }
}

#if defined(__SSE2__)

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

#endif

}  // namespace

void BlendCoverageReference(Color* pixels, const std::uint8_t* coverage, int count, Color fore, bool sharp) {
  for (int k = 0; k < count; ++k) BlendOne(pixels[k], coverage[k], fore, sharp);
}

#if defined(__SSE2__)
namespace {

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
#endif

#if VITREL_X86_VECTORS
namespace {

// Four pixels' channels: (u * (255 - a) + f * a + 127), then / 255; black
// ink has no f * a to add.
template <bool kBlack>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i MixAvx2(__m256i under, __m256i alpha, __m256i fore) {
  const __m256i kept = _mm256_mullo_epi16(under, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha));
  const __m256i inked = kBlack ? kept : _mm256_add_epi16(kept, _mm256_mullo_epi16(fore, alpha));
  const __m256i x = _mm256_add_epi16(inked, _mm256_set1_epi16(127));
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

// Eight pixels at a time on 32-byte vectors, for processors that have AVX2;
// the same steps as FourPixels. A last block of four goes through `four`.
// One variant per kind of ink and edge, so that each keeps its constants in
// registers.
template <bool kSharp, bool kBlack>
[[gnu::target("avx2")]] void BlendRowsAvx2(const FourPixels& four, Color* pixels, std::size_t pixelStride,
                                           const std::uint8_t* coverage, std::size_t coverageStride, int count,
                                           int rows, Color fore) {
  const short r = fore.Red(), g = fore.Green(), b = fore.Blue();
  const __m256i fore16 = _mm256_setr_epi16(r, g, b, 0, r, g, b, 0, r, g, b, 0, r, g, b, 0);
  const __m128i spreadLow = _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
  const __m128i spreadHigh = _mm_setr_epi8(4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
  const int blocks = count / 8;
  for (int row = 0; row < rows; ++row, pixels += pixelStride, coverage += coverageStride) {
    for (int block = 0; block < blocks; ++block) {
      std::uint64_t cover;
      std::memcpy(&cover, coverage + 8 * block, sizeof cover);
      if (cover == 0) continue;  // much of a glyph's box is empty
      Color* const at = pixels + 8 * block;
      const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(cover));
      const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
      const __m256i low = MixAvx2<kBlack>(_mm256_cvtepu8_epi16(_mm256_castsi256_si128(under)),
                                          _mm256_cvtepu8_epi16(_mm_shuffle_epi8(bytes, spreadLow)), fore16);
      const __m256i high = MixAvx2<kBlack>(_mm256_cvtepu8_epi16(_mm256_extracti128_si256(under, 1)),
                                           _mm256_cvtepu8_epi16(_mm_shuffle_epi8(bytes, spreadHigh)), fore16);
      // packus works within each half: put the pixels back in order.
      const __m256i mixed = _mm256_and_si256(_mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8),
                                             _mm256_set1_epi32(0xFFFFFF));
      const __m256i alpha32 = _mm256_cvtepu8_epi32(bytes);
      __m256i result = _mm256_blendv_epi8(mixed, under, _mm256_cmpeq_epi32(alpha32, _mm256_setzero_si256()));
      if constexpr (kSharp) {
        const __m256i masked =
            _mm256_andnot_si256(_mm256_cmpeq_epi32(alpha32, _mm256_set1_epi32(255)),
                                _mm256_cmpeq_epi32(under, _mm256_set1_epi32(static_cast<int>(kMaskColor.Value()))));
        const __m256i sharpened = _mm256_blendv_epi8(under, _mm256_set1_epi32(static_cast<int>(fore.Value())),
                                                     _mm256_cmpgt_epi32(alpha32, _mm256_set1_epi32(127)));
        result = _mm256_blendv_epi8(result, sharpened, masked);
      }
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), result);
    }
  }
  if (count % 8 == 0) return;
  // The last four columns of every row.
  pixels -= pixelStride * static_cast<std::size_t>(rows);
  coverage -= coverageStride * static_cast<std::size_t>(rows);
  for (int row = 0; row < rows; ++row, pixels += pixelStride, coverage += coverageStride) {
    BlendBlocks(four, pixels + 8 * blocks, coverage + 8 * blocks, count - 8 * blocks);
  }
}

}  // namespace
#endif

void BlendCoverageRows(Color* pixels, std::size_t pixelStride, const std::uint8_t* coverage,
                       std::size_t coverageStride, int count, int rows, Color fore, bool sharp) {
#if defined(__SSE2__)
  const FourPixels four(fore, sharp);
#if VITREL_X86_VECTORS
  if (HasAvx2()) {
    const bool black = fore == Color();
    const auto blend = sharp ? (black ? BlendRowsAvx2<true, true> : BlendRowsAvx2<true, false>)
                             : (black ? BlendRowsAvx2<false, true> : BlendRowsAvx2<false, false>);
    return blend(four, pixels, pixelStride, coverage, coverageStride, count, rows, fore);
  }
#endif
  for (int row = 0; row < rows; ++row, pixels += pixelStride, coverage += coverageStride) {
    BlendBlocks(four, pixels, coverage, count);
  }
#else
  for (int row = 0; row < rows; ++row, pixels += pixelStride, coverage += coverageStride) {
    BlendCoverageReference(pixels, coverage, count, fore, sharp);
  }
#endif
}

void BlendCoverage(Color* pixels, const std::uint8_t* coverage, int count, Color fore, bool sharp) {
#if defined(__SSE2__)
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
#else
  BlendCoverageReference(pixels, coverage, count, fore, sharp);
#endif
}

}  // namespace vitrel::detail

// The caption's coverage blend eight pixels at a time on AVX2. Built with
// -mavx2; row_kernels.cpp hands it out only on a processor that has it.

#include <immintrin.h>

#include <cstring>

#include <vitrel/render/coverage_blend.h>
#include <vitrel/render/row_kernels.h>

namespace vitrel::detail {

namespace {

// Four pixels' channels: (u * (255 - a) + f * a + 127), then / 255; black
// ink has no f * a to add.
template <bool kBlack>
[[gnu::always_inline]] inline __m256i MixAvx2(__m256i under, __m256i alpha, __m256i fore) {
  const __m256i kept = _mm256_mullo_epi16(under, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha));
  const __m256i inked = kBlack ? kept : _mm256_add_epi16(kept, _mm256_mullo_epi16(fore, alpha));
  const __m256i x = _mm256_add_epi16(inked, _mm256_set1_epi16(127));
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

// Eight pixels at a time on 32-byte vectors, the same steps as the SSE2
// variant's. A last block of four goes through that variant. One function
// per kind of ink and edge, so that each keeps its constants in registers.
template <bool kSharp, bool kBlack>
void BlendRows(Color* pixels, std::size_t pixelStride, const std::uint8_t* coverage, std::size_t coverageStride,
               int count, int rows, Color fore) {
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
  BlendCoverageRowsSse2(pixels + 8 * blocks, pixelStride, coverage + 8 * blocks, coverageStride, count - 8 * blocks,
                        rows, fore, kSharp);
}

}  // namespace

void BlendCoverageRowsAvx2(Color* pixels, std::size_t pixelStride, const std::uint8_t* coverage,
                           std::size_t coverageStride, int count, int rows, Color fore, bool sharp) {
  const bool black = fore == Color();
  const auto blend = sharp ? (black ? BlendRows<true, true> : BlendRows<true, false>)
                           : (black ? BlendRows<false, true> : BlendRows<false, false>);
  blend(pixels, pixelStride, coverage, coverageStride, count, rows, fore);
}

}  // namespace vitrel::detail

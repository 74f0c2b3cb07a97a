// The XP styles' gradient colours four indices at a time on AVX2. Built with
// -mavx2; row_kernels.cpp hands them out only on a processor that has it.

#include <immintrin.h>

#include <vitrel/render/gradient.h>
#include <vitrel/render/row_kernels.h>

namespace vitrel::detail {

namespace {

// One channel of four indices' colours, as GradientColor works it out,
// rounded as RoundToInt rounds.
__m128i Channel(__m256d t, std::uint8_t s, std::uint8_t e) {
  const __m256d shift = _mm256_set1_pd(6755399441055744.0);
  const __m256d vs = _mm256_set1_pd(s), ve = _mm256_set1_pd(e);
  const __m256d v = _mm256_sub_pd(_mm256_add_pd(_mm256_mul_pd(t, ve), vs), _mm256_mul_pd(t, vs));
  return _mm_and_si128(_mm256_cvttpd_epi32(_mm256_sub_pd(_mm256_add_pd(v, shift), shift)), _mm_set1_epi32(0xFF));
}

}  // namespace

void GradientColorsAvx2(Color* out, std::int32_t first, std::int32_t last, std::int32_t divisor, Color start,
                        Color end) {
  std::int64_t i = first;
  if (GradientInVectorReach(first, last, divisor)) {
    const __m256d d = _mm256_set1_pd(static_cast<double>(divisor));
    const __m256d step = _mm256_set_pd(3.0, 2.0, 1.0, 0.0);
    for (; i + 3 <= last; i += 4) {
      const __m256d t = _mm256_div_pd(_mm256_add_pd(_mm256_set1_pd(static_cast<double>(i)), step), d);
      const __m128i rgb = _mm_or_si128(_mm_or_si128(Channel(t, start.Red(), end.Red()),
                                                    _mm_slli_epi32(Channel(t, start.Green(), end.Green()), 8)),
                                       _mm_slli_epi32(Channel(t, start.Blue(), end.Blue()), 16));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (i - first)), rgb);
    }
  }
  for (; i <= last; ++i) out[i - first] = GradientColor(static_cast<std::int32_t>(i), divisor, start, end);
}

}  // namespace vitrel::detail

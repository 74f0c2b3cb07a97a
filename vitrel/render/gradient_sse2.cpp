// The XP styles' gradient colours two indices at a time on SSE2, the x86-64
// baseline: built without further flags.

#include <emmintrin.h>

#include <vitrel/render/gradient.h>
#include <vitrel/render/row_kernels.h>

namespace vitrel::detail {

void GradientColorsSse2(Color* out, std::int32_t first, std::int32_t last, std::int32_t divisor, Color start,
                        Color end) {
  std::int64_t i = first;
  if (GradientInVectorReach(first, last, divisor)) {
    // The same operations on the same doubles as GradientColor, and the
    // same rounding (ties to even, as RoundToInt), for two indices at once.
    const __m128d d = _mm_set1_pd(static_cast<double>(divisor));
    const __m128d shift = _mm_set1_pd(6755399441055744.0);
    const auto channel = [&](__m128d t, std::uint8_t s, std::uint8_t e) {
      const __m128d vs = _mm_set1_pd(s), ve = _mm_set1_pd(e);
      const __m128d v = _mm_sub_pd(_mm_add_pd(_mm_mul_pd(t, ve), vs), _mm_mul_pd(t, vs));
      return _mm_and_si128(_mm_cvttpd_epi32(_mm_sub_pd(_mm_add_pd(v, shift), shift)), _mm_set1_epi32(0xFF));
    };
    for (; i < last; i += 2) {
      const __m128d t = _mm_div_pd(_mm_set_pd(static_cast<double>(i + 1), static_cast<double>(i)), d);
      const __m128i rgb =
          _mm_or_si128(_mm_or_si128(channel(t, start.Red(), end.Red()),
                                    _mm_slli_epi32(channel(t, start.Green(), end.Green()), 8)),
                       _mm_slli_epi32(channel(t, start.Blue(), end.Blue()), 16));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + (i - first)), rgb);
    }
  }
  for (; i <= last; ++i) out[i - first] = GradientColor(static_cast<std::int32_t>(i), divisor, start, end);
}

}  // namespace vitrel::detail

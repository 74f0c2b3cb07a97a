// The row kernels on 32-byte vectors. Built with -mavx2; row_kernels.cpp
// hands them out only on a processor that has AVX2.

#include <cstring>

#include <vitrel/render/row_kernels.h>

namespace vitrel::detail {

namespace {

using Octet = std::uint32_t __attribute__((vector_size(32)));
using Lanes = std::int32_t __attribute__((vector_size(32)));

void CopyReversed(Color* to, const Color* from, std::int32_t count) {
  std::int32_t k = 0;
  for (; k + 8 <= count; k += 8) {
    Octet octet;
    std::memcpy(&octet, from - k - 7, sizeof octet);
#if defined(__clang__)
    octet = __builtin_shufflevector(octet, octet, 7, 6, 5, 4, 3, 2, 1, 0);
#else
    octet = __builtin_shuffle(octet, Octet{7, 6, 5, 4, 3, 2, 1, 0});
#endif
    std::memcpy(static_cast<void*>(to + k), &octet, sizeof octet);
  }
  for (; k < count; ++k) to[k] = from[-k];
}

// BlendPlain on eight lanes of colours and percentages.
[[gnu::always_inline]] inline Lanes BlendLanes(Lanes a, Lanes b, Lanes p) {
  const Lanes ar = a & 0xFF, ag = (a >> 8) & 0xFF, ab = (a >> 16) & 0xFF;
  const Lanes br = b & 0xFF, bg = (b >> 8) & 0xFF, bb = (b >> 16) & 0xFF;
  const Lanes r = ar + ((br - ar) * p) / 100;
  const Lanes g = ag + ((bg - ag) * p) / 100;
  const Lanes bl = ab + ((bb - ab) * p) / 100;
  return r + 256 * g + 65536 * bl;
}

[[gnu::always_inline]] inline Lanes Splat(std::int32_t v) { return Lanes{v, v, v, v, v, v, v, v}; }

void BlendAll(Color* out, const Color* from, std::int32_t count, Color to, std::int32_t percent) {
  std::int32_t k = 0;
  const Lanes b = Splat(static_cast<std::int32_t>(to.Value())), p = Splat(percent);
  for (; k + 8 <= count; k += 8) {
    Lanes a;
    std::memcpy(&a, from + k, sizeof a);
    const Lanes blended = BlendLanes(a, b, p);
    std::memcpy(static_cast<void*>(out + k), &blended, sizeof blended);
  }
  for (; k < count; ++k) out[k] = BlendPlain(from[k], to, percent);
}

void BlendSteps(Color* out, Color a, Color b, std::int32_t step, std::int32_t count) {
  std::int32_t k = 0;
  const Lanes as = Splat(static_cast<std::int32_t>(a.Value())), bs = Splat(static_cast<std::int32_t>(b.Value()));
  const Lanes offsets = {0, 4, 8, 12, 16, 20, 24, 28};
  for (; k + 8 <= count; k += 8) {
    const Lanes blended = BlendLanes(as, bs, offsets + 4 * (step + k));
    std::memcpy(static_cast<void*>(out + k), &blended, sizeof blended);
  }
  for (; k < count; ++k) out[k] = BlendPlain(a, b, 4 * (step + k));
}

void BlendPercents(Color* out, Color a, Color b, const std::int32_t* percents, std::int32_t count) {
  std::int32_t k = 0;
  const Lanes as = Splat(static_cast<std::int32_t>(a.Value())), bs = Splat(static_cast<std::int32_t>(b.Value()));
  for (; k + 8 <= count; k += 8) {
    Lanes p;
    std::memcpy(&p, percents + k, sizeof p);
    const Lanes blended = BlendLanes(as, bs, p);
    std::memcpy(static_cast<void*>(out + k), &blended, sizeof blended);
  }
  for (; k < count; ++k) out[k] = BlendPlain(a, b, percents[k]);
}

void PaintHalfRow(Color* row, const RoundedRun* run, const RoundedRun* end, const Color* palette,
                  std::int32_t halfEnd, std::int32_t width) {
  PaintHalfRowByStores<8>(row, run, end, palette, halfEnd, width, [](Color* at, Color color) {
    const std::uint32_t v = color.Value();
    const Octet octet = {v, v, v, v, v, v, v, v};
    std::memcpy(static_cast<void*>(at), &octet, sizeof octet);
  });
}

}  // namespace

// A caption's single rows keep SSE2's blend: they are a glyph's clipped
// edge, a few pixels wide.
const RowKernels kAvx2Kernels = {.name = "avx2",
                                 .copyReversed = CopyReversed,
                                 .blendAll = BlendAll,
                                 .blendSteps = BlendSteps,
                                 .blendPercents = BlendPercents,
                                 .paintHalfRow = PaintHalfRow,
                                 .gradientColors = GradientColorsAvx2,
                                 .blendCoverage = BlendCoverageSse2,
                                 .blendCoverageRows = BlendCoverageRowsAvx2};

}  // namespace vitrel::detail

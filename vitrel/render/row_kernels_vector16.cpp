// The row kernels on 16-byte vectors, for any processor GCC or Clang
// builds for without further flags (on x86-64 the baseline SSE2).

#include <cstring>

#include <vitrel/render/row_kernels.h>

namespace vitrel::detail {

namespace {

using Quad = std::uint32_t __attribute__((vector_size(16)));

Quad Reversed(Quad quad) {
#if defined(__clang__)
  return __builtin_shufflevector(quad, quad, 3, 2, 1, 0);
#else
  return __builtin_shuffle(quad, Quad{3, 2, 1, 0});
#endif
}

void CopyReversed(Color* to, const Color* from, std::int32_t count) {
  std::int32_t k = 0;
  for (; k + 4 <= count; k += 4) {
    Quad quad;
    std::memcpy(&quad, from - k - 3, sizeof quad);
    quad = Reversed(quad);
    std::memcpy(static_cast<void*>(to + k), &quad, sizeof quad);
  }
  for (; k < count; ++k) to[k] = from[-k];
}

void PaintHalfRow(Color* row, const RoundedRun* run, const RoundedRun* end, const Color* palette,
                  std::int32_t halfEnd, std::int32_t width) {
  PaintHalfRowByStores<4>(row, run, end, palette, halfEnd, width, [](Color* at, Color color) {
    const Color quad[4] = {color, color, color, color};
    std::memcpy(at, quad, sizeof quad);
  });
}

}  // namespace

// The blends stay the reference's loops: on 16-byte vectors without
// 32-bit multiplies they are no faster. The gradients and the caption's
// blend are SSE2's on x86-64 and the reference's elsewhere.
const RowKernels kVector16Kernels = {.name = "vector16",
                                     .copyReversed = CopyReversed,
                                     .blendAll = BlendAllReference,
                                     .blendSteps = BlendStepsReference,
                                     .blendPercents = BlendPercentsReference,
                                     .paintHalfRow = PaintHalfRow,
#if VITREL_KERNELS_SSE2
                                     .gradientColors = GradientColorsSse2,
                                     .blendCoverage = BlendCoverageSse2,
                                     .blendCoverageRows = BlendCoverageRowsSse2};
#else
                                     .gradientColors = GradientColorsReference,
                                     .blendCoverage = BlendCoverageReference,
                                     .blendCoverageRows = BlendCoverageRowsReference};
#endif

}  // namespace vitrel::detail

#include <vitrel/render/row_kernels.h>

#include <array>

#include <vitrel/render/coverage_blend.h>
#include <vitrel/render/gradient.h>

namespace vitrel::detail {

namespace {

void CopyReversed(Color* to, const Color* from, std::int32_t count) {
  for (std::int32_t k = 0; k < count; ++k) to[k] = from[-k];
}

void PaintHalfRow(Color* row, const RoundedRun* run, const RoundedRun* end, const Color* palette, std::int32_t,
                  std::int32_t width) {
  for (; run != end; ++run) FillClipped(row, run->from, run->end, width, palette[run->slot]);
}

constexpr RowKernels kReference = {.name = "reference",
                                   .copyReversed = CopyReversed,
                                   .blendAll = BlendAllReference,
                                   .blendSteps = BlendStepsReference,
                                   .blendPercents = BlendPercentsReference,
                                   .paintHalfRow = PaintHalfRow,
                                   .gradientColors = GradientColorsReference,
                                   .blendCoverage = BlendCoverageReference,
                                   .blendCoverageRows = BlendCoverageRowsReference};

}  // namespace

void BlendAllReference(Color* out, const Color* from, std::int32_t count, Color to, std::int32_t percent) {
  for (std::int32_t k = 0; k < count; ++k) out[k] = BlendPlain(from[k], to, percent);
}

void BlendStepsReference(Color* out, Color a, Color b, std::int32_t step, std::int32_t count) {
  for (std::int32_t k = 0; k < count; ++k) out[k] = BlendPlain(a, b, 4 * (step + k));
}

void BlendPercentsReference(Color* out, Color a, Color b, const std::int32_t* percents, std::int32_t count) {
  for (std::int32_t k = 0; k < count; ++k) out[k] = BlendPlain(a, b, percents[k]);
}

void GradientColorsReference(Color* out, std::int32_t first, std::int32_t last, std::int32_t divisor, Color start,
                             Color end) {
  // In 64 bits, so that a range ending at the largest index ends.
  for (std::int64_t i = first; i <= last; ++i) {
    out[i - first] = GradientColor(static_cast<std::int32_t>(i), divisor, start, end);
  }
}

void BlendCoverageRowsReference(Color* pixels, std::size_t pixelStride, const std::uint8_t* coverage,
                                std::size_t coverageStride, int count, int rows, Color fore, bool sharp) {
  for (int row = 0; row < rows; ++row, pixels += pixelStride, coverage += coverageStride) {
    BlendCoverageReference(pixels, coverage, count, fore, sharp);
  }
}

const RowKernels& ReferenceKernels() { return kReference; }

const RowKernels* Vector16Kernels() {
#if VITREL_ROW_KERNELS_VECTOR16
  return &kVector16Kernels;
#else
  return nullptr;
#endif
}

const RowKernels* Avx2Kernels() {
#if VITREL_ROW_KERNELS_AVX2
  // Asked here, in a file built for every processor, before any code of
  // the variant's file runs.
  if (__builtin_cpu_supports("avx2")) return &kAvx2Kernels;
#endif
  return nullptr;
}

std::span<const RowKernels* const> RunnableKernels() {
  static const auto kernels = [] {
    std::array<const RowKernels*, 3> all{&kReference, nullptr, nullptr};
    std::size_t count = 1;
    for (const RowKernels* variant : {Vector16Kernels(), Avx2Kernels()}) {
      if (variant != nullptr) all[count++] = variant;
    }
    return std::pair{all, count};
  }();
  return {kernels.first.data(), kernels.second};
}

const RowKernels& ChosenKernels() {
  // The widest the processor runs: variants come in order of width.
  static const RowKernels& chosen = *RunnableKernels().back();
  return chosen;
}

}  // namespace vitrel::detail

#pragma once

// Private to the renderers: the one runtime of their vector code. Every
// loop over a row's pixels that the processor's vectors speed up (the
// rounded faces' rows, the XP styles' gradients, the caption's coverage
// blend) has a portable reference here and variants for instruction sets in
// files of their own, each built with its own flags; one table of a variant
// is chosen once, from what the processor has, and no algorithm asks the
// processor itself. Every variant gives exactly the reference's pixels.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include <vitrel/render/colour.h>
#include <vitrel/render/pixel_fill.h>
#include <vitrel/render/rounded_rows.h>

namespace vitrel::detail {

// BlendColors for two plain colours and a percentage already limited to
// 0 ... 100: the same integer steps, without translation.
inline Color BlendPlain(Color a, Color b, std::int32_t p) {
  const std::int32_t r = a.Red() + ((b.Red() - a.Red()) * p) / 100;
  const std::int32_t g = a.Green() + ((b.Green() - a.Green()) * p) / 100;
  const std::int32_t bl = a.Blue() + ((b.Blue() - a.Blue()) * p) / 100;
  return Color(static_cast<std::uint32_t>(r + 256 * g + 65536 * bl));
}

struct RowKernels {
  std::string_view name;
  // to[k] = from[-k] for k = 0 ... count - 1: a row's half, mirrored. `to`
  // may start where `from` ends (the middle column of an even row).
  void (*copyReversed)(Color* to, const Color* from, std::int32_t count);
  // out[k] = BlendPlain(from[k], to, percent) for k = 0 ... count - 1;
  // `out` may be `from`.
  void (*blendAll)(Color* out, const Color* from, std::int32_t count, Color to, std::int32_t percent);
  // out[k] = BlendPlain(a, b, 4 * (step + k)) for k = 0 ... count - 1.
  void (*blendSteps)(Color* out, Color a, Color b, std::int32_t step, std::int32_t count);
  // out[k] = BlendPlain(a, b, percents[k]) for k = 0 ... count - 1, each
  // percentage within 0 ... 100.
  void (*blendPercents)(Color* out, Color a, Color b, const std::int32_t* percents, std::int32_t count);
  // The runs [run, end) of a row's left half, each in its palette colour,
  // within columns [0, width). A variant may store past a run's end into
  // the next run, which overwrites it, but never at or past `halfEnd`.
  void (*paintHalfRow)(Color* row, const RoundedRun* run, const RoundedRun* end, const Color* palette,
                       std::int32_t halfEnd, std::int32_t width);
  // out[i - first] = GradientColor(i, divisor, start, end) for i = first
  // ... last, divisor not 0 (the XP styles' gradients).
  void (*gradientColors)(Color* out, std::int32_t first, std::int32_t last, std::int32_t divisor, Color start,
                         Color end);
  // pixels[k] takes `fore` by coverage[k] for k = 0 ... count - 1, as
  // BlendCoverageReference does (coverage_blend.h), reading and writing
  // nothing past the row.
  void (*blendCoverage)(Color* pixels, const std::uint8_t* coverage, int count, Color fore, bool sharp);
  // blendCoverage over `rows` rows of `count` pixels each, `count` a
  // multiple of 4; row r's pixels start at pixels + r * pixelStride and its
  // coverage at coverage + r * coverageStride.
  void (*blendCoverageRows)(Color* pixels, std::size_t pixelStride, const std::uint8_t* coverage,
                            std::size_t coverageStride, int count, int rows, Color fore, bool sharp);
};

// The portable reference: plain loops.
[[nodiscard]] const RowKernels& ReferenceKernels();
// The variant chosen for this processor, once.
[[nodiscard]] const RowKernels& ChosenKernels();
// Every variant this build has and this processor can run, the reference
// first.
[[nodiscard]] std::span<const RowKernels* const> RunnableKernels();

// Variants, each in its own file; null where the build has none or the
// processor cannot run it.
[[nodiscard]] const RowKernels* Vector16Kernels();
[[nodiscard]] const RowKernels* Avx2Kernels();
// The variants' tables, defined by their files when the build has them
// (VITREL_ROW_KERNELS_VECTOR16, VITREL_ROW_KERNELS_AVX2).
extern const RowKernels kVector16Kernels;
extern const RowKernels kAvx2Kernels;

// The reference's loops, for variants that keep them.
void BlendAllReference(Color* out, const Color* from, std::int32_t count, Color to, std::int32_t percent);
void BlendStepsReference(Color* out, Color a, Color b, std::int32_t step, std::int32_t count);
void BlendPercentsReference(Color* out, Color a, Color b, const std::int32_t* percents, std::int32_t count);
void GradientColorsReference(Color* out, std::int32_t first, std::int32_t last, std::int32_t divisor, Color start,
                             Color end);
void BlendCoverageReference(Color* pixels, const std::uint8_t* coverage, int count, Color fore, bool sharp);
void BlendCoverageRowsReference(Color* pixels, std::size_t pixelStride, const std::uint8_t* coverage,
                                std::size_t coverageStride, int count, int rows, Color fore, bool sharp);

// The x86 variants' gradient and blend loops, each in its own file
// (gradient_sse2.cpp, coverage_blend_avx2.cpp, ...), built where the build
// has them (VITREL_KERNELS_SSE2, VITREL_ROW_KERNELS_AVX2).
void GradientColorsSse2(Color* out, std::int32_t first, std::int32_t last, std::int32_t divisor, Color start,
                        Color end);
void GradientColorsAvx2(Color* out, std::int32_t first, std::int32_t last, std::int32_t divisor, Color start,
                        Color end);
void BlendCoverageSse2(Color* pixels, const std::uint8_t* coverage, int count, Color fore, bool sharp);
void BlendCoverageRowsSse2(Color* pixels, std::size_t pixelStride, const std::uint8_t* coverage,
                           std::size_t coverageStride, int count, int rows, Color fore, bool sharp);
void BlendCoverageRowsAvx2(Color* pixels, std::size_t pixelStride, const std::uint8_t* coverage,
                           std::size_t coverageStride, int count, int rows, Color fore, bool sharp);

// Whether a gradient's indices lie where its vector steps give
// GradientColor's colours: up to t = 1024 every channel's value stays far
// inside 32 bits, where rounding it and keeping its low byte is what
// GradientColor does (a colour past its end wraps the same way).
inline bool GradientInVectorReach(std::int32_t first, std::int32_t last, std::int32_t divisor) {
  const auto magnitude = [](std::int32_t v) { return v < 0 ? -static_cast<std::int64_t>(v) : std::int64_t{v}; };
  const std::int64_t reach = 1024 * magnitude(divisor);
  return magnitude(first) <= reach && magnitude(last) <= reach;
}

// Sets pixels [from, end) of a row, clipped to columns [0, width).
inline void FillClipped(Color* row, std::int32_t from, std::int32_t end, std::int32_t width, Color color) {
  from = std::max(from, 0);
  end = std::min(end, width);
  if (from < end) FillPixels(row + from, static_cast<std::size_t>(end - from), color);
}

// paintHalfRow for variants with stores of kStore pixels: each run of up to
// 2 * kStore pixels by one or two stores that may run on into the next run
// as long as they stay within the half; the runs where they would not are
// filled exactly. `store(p, color)` sets pixels p ... p + kStore - 1.
template <std::int32_t kStore, typename Store>
inline void PaintHalfRowByStores(Color* row, const RoundedRun* run, const RoundedRun* end, const Color* palette,
                                 std::int32_t halfEnd, std::int32_t width, Store store) {
  for (; run != end; ++run) {
    const Color color = palette[run->slot];
    const std::int32_t length = run->end - run->from;
    const std::int32_t stored = length <= kStore ? kStore : 2 * kStore;
    if (length <= 2 * kStore && run->from + stored <= halfEnd) {
      store(row + run->from, color);
      if (stored == 2 * kStore) store(row + run->from + kStore, color);
    } else {
      FillClipped(row, run->from, run->end, width, color);
    }
  }
}

}  // namespace vitrel::detail

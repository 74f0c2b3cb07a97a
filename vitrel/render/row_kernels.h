#pragma once

// Private to the rounded styles: the loops over a row's pixels that the
// processor's vectors speed up. Each has a portable reference here and
// variants for instruction sets in files of their own, built with their
// own flags; a table of one variant is chosen once, from what the processor
// has. Every variant gives exactly the reference's pixels.

#include <algorithm>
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

// The reference's blends, for variants that keep them.
void BlendAllReference(Color* out, const Color* from, std::int32_t count, Color to, std::int32_t percent);
void BlendStepsReference(Color* out, Color a, Color b, std::int32_t step, std::int32_t count);
void BlendPercentsReference(Color* out, Color a, Color b, const std::int32_t* percents, std::int32_t count);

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

#pragma once

// Private to the drawing buffer: a row of text coverage blended onto pixels.
// Its vector variants are in the renderers' kernel tables (row_kernels.h).

#include <cstddef>
#include <cstdint>

#include <vitrel/render/colour.h>

namespace vitrel::detail {

// Each channel (a * (255 - alpha) + b * alpha + 127) / 255, for plain
// colours. Red and blue are worked on together, in the two 16-bit halves of
// one word: each half stays below 65536, and for every such x,
// (x + 1 + (x >> 8)) >> 8 is x / 255.
inline Color MixPlain(Color under, Color over, unsigned alpha) {
  const std::uint32_t keep = 255 - alpha, u = under.Value(), o = over.Value();
  std::uint32_t redBlue = (u & 0xFF00FFu) * keep + (o & 0xFF00FFu) * alpha + 0x7F007Fu;
  std::uint32_t green = ((u >> 8) & 0xFFu) * keep + ((o >> 8) & 0xFFu) * alpha + 0x7Fu;
  redBlue = ((redBlue + 0x10001u + ((redBlue >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  green = ((green + 1 + (green >> 8)) >> 8) & 0xFFu;
  return Color(redBlue | (green << 8));
}

// pixels[k] takes `fore` by coverage[k] (0 leaves it, 255 replaces it,
// between mixes each channel as (under * (255 - c) + fore * c + 127) / 255).
// With `sharp`, a pixel in the mask colour takes `fore` from coverage 128
// on and stays as it is below. `fore` is a plain colour; so are the pixels
// a partial coverage lands on. One pixel at a time: the reference that the
// vector variants (RowKernels::blendCoverage, row_kernels.h) must match.
void BlendCoverageReference(Color* pixels, const std::uint8_t* coverage, int count, Color fore, bool sharp);

}  // namespace vitrel::detail

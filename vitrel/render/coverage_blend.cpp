#include <vitrel/render/coverage_blend.h>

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

}  // namespace

void BlendCoverageReference(Color* pixels, const std::uint8_t* coverage, int count, Color fore, bool sharp) {
  for (int k = 0; k < count; ++k) BlendOne(pixels[k], coverage[k], fore, sharp);
}

}  // namespace vitrel::detail

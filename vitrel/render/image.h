#pragma once

/// @file
/// Image and Frame: the pixels the control draws and publishes.

#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

#include <vitrel/base/export.h>
#include <vitrel/render/colour.h>

namespace vitrel {

/// The most pixels one image may hold (a drawing buffer, a decoded picture,
/// a form's window): 4096 x 4096, or 16384 x 1024. Sides stay within 16384.
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 24;

/// A picture of plain colours, row by row from the top. Published frames and
/// the drawing buffer are both images; the mask colour marks transparency.
struct VITREL_EXPORT Image {
  int width = 0;   ///< columns
  int height = 0;  ///< rows
  std::vector<Color> pixels;  ///< width * height colours, row by row from the top

  /// Whether (x, y) is a pixel of the image.
  [[nodiscard]] bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  /// The pixel at (x, y), which must be inside.
  [[nodiscard]] Color At(int x, int y) const {
    assert(Contains(x, y));
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
  /// Whether both have the same size and the same pixels.
  friend bool operator==(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
  }
  /// Whether the size or any pixel differs.
  friend bool operator!=(const Image& a, const Image& b) { return !(a == b); }
};

/// A published frame: an image nobody changes any more, shared by the control
/// that drew it and the host that shows it.
using Frame = std::shared_ptr<const Image>;

}  // namespace vitrel

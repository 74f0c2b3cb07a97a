#pragma once

// Private to the Qt hosts: not installed. The control's frames as a Qt host
// paints them: converted to premultiplied QImages, the shape key behind a
// mask, the mask as a region in the host's pixels, the disabled look.

#include <QRegion>
#include <QColor>
#include <QImage>
#include <cstdint>

#include <vitrel/render/image.h>

namespace vitrel::qt {

// Which pixels of a frame are transparent (in the mask colour), as a 64-bit
// key: frames with the same transparent pixels get the same key, whatever
// their colours, and any other shape a different one (but for a hash
// collision), so a host rebuilds its mask only when the shape changed.
struct FrameShape {
  std::uint64_t key = 0;
  std::int64_t transparent = 0;  // pixels in the mask colour
  int width = 0;
  int height = 0;

  [[nodiscard]] bool IsOpaque() const { return transparent == 0; }
  [[nodiscard]] bool IsInvisible() const {
    return transparent == static_cast<std::int64_t>(width) * static_cast<std::int64_t>(height);
  }
  friend bool operator==(const FrameShape&, const FrameShape&) = default;
};

[[nodiscard]] FrameShape ShapeOf(const Image& image);

// Writes `image` into `out` as premultiplied ARGB32, the layout Qt paints
// fastest: mask-coloured pixels transparent, every other pixel opaque (so
// premultiplying changes nothing), and returns its shape. Reuses `out`'s
// pixels when it has the size and holds them alone. An image Qt cannot
// allocate leaves `out` null, which paints nothing.
FrameShape ConvertFrame(const Image& image, QImage& out);

// An image with mask-coloured pixels fully transparent, in premultiplied
// ARGB32.
[[nodiscard]] QImage ToQImage(const Image& image);

// The host's mask for a converted frame, in the host's pixels: a pixel
// is in it where any of its device pixels is opaque (at a device pixel ratio
// of 1, exactly the opaque pixels). `logical` is the host's size, and
// `shift` where the host's top left corner lies in the frame, in device
// pixels (a fraction at a fractional ratio, else 0).
[[nodiscard]] QRegion LogicalMask(const QImage& frame, QSize logical, QPointF shift = {});

// A converted frame drawn halfway toward `face`, transparent pixels kept:
// the look of a disabled button.
[[nodiscard]] QImage DimFrame(const QImage& frame, QColor face);

}  // namespace vitrel::qt

// The control's frames as a Qt host paints them.

#include <vitrel/host/qtgui/frame_image.h>

#include <vitrel/render/colour.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vitrel::qt {

namespace {

// A step of splitmix64: every input bit moves every output bit.
constexpr std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
  std::uint64_t z = hash ^ (value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2));
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Builds a frame's shape row by row; `clear` is the value of a transparent
// pixel in the rows it is given.
class ShapeBuilder {
 public:
  ShapeBuilder(int width, int height, std::uint32_t clear) : mClear(clear) {
    mShape.width = width;
    mShape.height = height;
    mShape.key = Mix(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
  }

  void AddRow(int y, const std::uint32_t* row) {
    const int width = mShape.width;
    // A plain loop over 32-bit values that the compiler vectorises.
    std::uint32_t any = 0;
    for (int x = 0; x < width; ++x) any |= static_cast<std::uint32_t>(row[x] == mClear);
    if (any == 0) return;
    // Most rows are opaque; the others are keyed by where each transparent
    // run starts and ends, which fixes the row's shape.
    bool inRun = false;
    for (int x = 0; x < width; ++x) {
      const bool transparent = row[x] == mClear;
      mShape.transparent += transparent ? 1 : 0;
      if (transparent != inRun) {
        mShape.key = Mix(mShape.key, static_cast<std::uint64_t>(y) << 32 | static_cast<std::uint32_t>(x));
        inRun = transparent;
      }
    }
    if (inRun) mShape.key = Mix(mShape.key, static_cast<std::uint64_t>(y) << 32 | static_cast<std::uint32_t>(width));
  }

  [[nodiscard]] const FrameShape& Shape() const { return mShape; }

 private:
  std::uint32_t mClear;
  FrameShape mShape;
};

const std::uint32_t* Row(const Image& image, int y) {
  static_assert(sizeof(Color) == sizeof(std::uint32_t));
  return reinterpret_cast<const std::uint32_t*>(image.pixels.data() +
                                                static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width));
}

// One row: 0x00BBGGRR, the control's colours, to 0xAARRGGBB, Qt's; the mask
// colour to 0, transparent.
void ConvertRow(const std::uint32_t* __restrict source, std::uint32_t* __restrict target, int width) {
  constexpr std::uint32_t kMask = kMaskColor.Value();
  for (int x = 0; x < width; ++x) {
    const std::uint32_t c = source[x];
    const std::uint32_t argb = 0xFF000000u | (c & 0x0000FF00u) | (c & 0xFFu) << 16 | (c >> 16 & 0xFFu);
    target[x] = c == kMask ? 0u : argb;
  }
}

}  // namespace

FrameShape ShapeOf(const Image& image) {
  ShapeBuilder builder(image.width, image.height, kMaskColor.Value());
  for (int y = 0; y < image.height; ++y) builder.AddRow(y, Row(image, y));
  return builder.Shape();
}

QImage ToQImage(const Image& image) {
  QImage out;
  (void)ConvertFrame(image, out);
  return out;
}

FrameShape ConvertFrame(const Image& image, QImage& out) {
  const int width = image.width, height = image.height;
  if (out.width() != width || out.height() != height || out.format() != QImage::Format_ARGB32_Premultiplied ||
      !out.isDetached()) {
    out = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  }
  ShapeBuilder builder(width, height, 0);
  if (out.isNull()) return builder.Shape();
  const qsizetype stride = out.bytesPerLine();
  uchar* bits = out.bits();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(bits + y * stride);
    ConvertRow(Row(image, y), row, width);
    builder.AddRow(y, row);  // while the row is in the cache
  }
  return builder.Shape();
}

namespace {

// The region of an image's opaque pixels (alpha not 0), in the form Qt
// gives a region made from a bitmap: a row's opaque runs are its
// rectangles, and rows of one run each that start and end alike are one
// rectangle.
QRegion OpaqueRegion(const QImage& image) {
  std::vector<QRect> rects;
  std::size_t rowStart = 0;  // the previous row's first rectangle
  const int width = image.width(), height = image.height();
  const uchar* bits = image.constBits();
  const qsizetype stride = image.bytesPerLine();
  for (int y = 0; y < height; ++y) {
    const std::size_t before = rects.size();
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(bits + y * stride);
    for (int x = 0; x < width;) {
      while (x < width && pixels[x] >> 24 == 0) ++x;
      const int first = x;
      while (x < width && pixels[x] >> 24 != 0) ++x;
      if (x > first) rects.emplace_back(first, y, x - first, 1);
    }
    // One run below one run of the same span, on the row just above,
    // lengthens the rectangle above.
    if (rects.size() == before + 1 && before == rowStart + 1 && rects[rowStart].bottom() == y - 1 &&
        rects[rowStart].left() == rects[before].left() && rects[rowStart].right() == rects[before].right()) {
      rects[rowStart].setBottom(y);
      rects.pop_back();
    } else if (rects.size() > before) {
      rowStart = before;
    }
  }
  QRegion region;
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

}  // namespace

QRegion LogicalMask(const QImage& frame, QSize logical, QPointF shift) {
  const double ratio = frame.devicePixelRatio();
  if (ratio == 1.0 && shift.isNull() && logical == frame.size()) return OpaqueRegion(frame);
  const auto first = [ratio](int pixel, double offset) {
    return std::max(0, static_cast<int>(std::floor(pixel * ratio + offset)));
  };
  const auto end = [ratio](int pixel, double offset, int limit) {
    return std::min(limit, static_cast<int>(std::ceil((pixel + 1) * ratio + offset)));
  };
  // A host larger than its frame (one the control refused to draw at its
  // size) is transparent past the frame's last device pixel, so the work
  // and the image stay within the frame's extent, whatever the host's
  // size.
  const auto within = [&first, ratio](int logicalSide, double offset, int frameSide) {
    const double estimate = std::ceil((frameSide - offset) / ratio) + 1.0;
    int side = estimate < logicalSide ? std::max(0, static_cast<int>(estimate)) : logicalSide;
    while (side > 0 && first(side - 1, offset) >= frameSide) --side;
    return side;
  };
  const int width = within(logical.width(), shift.x(), frame.width());
  const int height = within(logical.height(), shift.y(), frame.height());
  if (width == 0 || height == 0) return {};
  QImage alpha(width, height, QImage::Format_ARGB32_Premultiplied);
  if (alpha.isNull()) return {};  // out of memory: no mask rather than a write through nothing
  alpha.fill(Qt::transparent);
  for (int y = 0; y < height; ++y) {
    auto* target = reinterpret_cast<std::uint32_t*>(alpha.scanLine(y));
    for (int x = 0; x < width; ++x) {
      bool opaque = false;
      for (int dy = first(y, shift.y()); dy < end(y, shift.y(), frame.height()) && !opaque; ++dy) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(dy));
        for (int dx = first(x, shift.x()); dx < end(x, shift.x(), frame.width()) && !opaque; ++dx) {
          opaque = row[dx] >> 24 != 0;
        }
      }
      if (opaque) target[x] = 0xFF000000u;
    }
  }
  return OpaqueRegion(alpha);
}

QImage DimFrame(const QImage& frame, QColor face) {
  QImage out(frame.size(), QImage::Format_ARGB32_Premultiplied);
  out.setDevicePixelRatio(frame.devicePixelRatio());
  if (out.isNull()) return out;
  const std::uint32_t r = static_cast<std::uint32_t>(face.red()), g = static_cast<std::uint32_t>(face.green()),
                      b = static_cast<std::uint32_t>(face.blue());
  for (int y = 0; y < frame.height(); ++y) {
    const auto* source = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(y));
    auto* target = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
    for (int x = 0; x < frame.width(); ++x) {
      const std::uint32_t c = source[x];
      // Every pixel is opaque or fully transparent, so the channels are
      // plain colours and the average needs no unpremultiplying.
      const std::uint32_t dimmed = 0xFF000000u | (((c >> 16 & 0xFFu) + r) / 2) << 16 |
                                   (((c >> 8 & 0xFFu) + g) / 2) << 8 | ((c & 0xFFu) + b) / 2;
      target[x] = c >> 24 == 0 ? 0u : dimmed;
    }
  }
  return out;
}

}  // namespace vitrel::qt

#pragma once

// Private to the Qt hosts: not installed. The device pixels a host covers in
// its window, whole or fractional ratio, for any Qt host.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <cmath>

namespace vitrel::qt {

// Whether a device pixel ratio is a whole number of device pixels to a pixel.
[[nodiscard]] inline bool IsWholeRatio(double ratio) { return ratio == std::floor(ratio); }

// The device pixels of the window that a host of `size` at `at` (its top
// left corner in the window, in the window's pixels) covers. At a whole
// ratio they are its pixels times the ratio; at a fractional one its edges
// fall inside device pixels, and it covers those its edges round to, as Qt
// paints it: their number depends on where it lies in its window.
// Inline: every redraw asks for the size twice.
[[nodiscard]] inline QRect DeviceRect(QPoint at, QSize size, double ratio) {
  if (IsWholeRatio(ratio)) {
    const int scale = static_cast<int>(ratio);
    return {at * scale, size * scale};
  }
  const auto edge = [ratio](int logical) { return static_cast<int>(std::lround(logical * ratio)); };
  return QRect(QPoint(edge(at.x()), edge(at.y())),
               QPoint(edge(at.x() + size.width()) - 1, edge(at.y() + size.height()) - 1));
}
// Where the host's top left corner lies in its frame, in device pixels: 0,
// or a fraction between -0.5 and 0.5 at a fractional ratio.
[[nodiscard]] QPointF FrameShift(QPoint at, QSize size, double ratio);

}  // namespace vitrel::qt

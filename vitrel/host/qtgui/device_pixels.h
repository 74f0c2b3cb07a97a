#pragma once

// Private to the Qt hosts: not installed. The device pixels a host covers in
// its window, whole or fractional ratio, for any Qt host.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

namespace vitrel::qt {

// Whether a device pixel ratio is a whole number of device pixels to a pixel.
[[nodiscard]] bool IsWholeRatio(double ratio);

// The device pixels of the window that a host of `size` at `at` (its top
// left corner in the window, in the window's pixels) covers. At a whole
// ratio they are its pixels times the ratio; at a fractional one its edges
// fall inside device pixels, and it covers those its edges round to, as Qt
// paints it: their number depends on where it lies in its window.
[[nodiscard]] QRect DeviceRect(QPoint at, QSize size, double ratio);
// Where the host's top left corner lies in its frame, in device pixels: 0,
// or a fraction between -0.5 and 0.5 at a fractional ratio.
[[nodiscard]] QPointF FrameShift(QPoint at, QSize size, double ratio);

}  // namespace vitrel::qt

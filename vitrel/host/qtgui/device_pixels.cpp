// The device pixels a Qt host covers in its window.

#include <vitrel/host/qtgui/device_pixels.h>

#include <cmath>

namespace vitrel::qt {

QPointF FrameShift(QPoint at, QSize size, double ratio) {
  if (IsWholeRatio(ratio)) return {};
  const QRect device = DeviceRect(at, size, ratio);
  return {at.x() * ratio - device.x(), at.y() * ratio - device.y()};
}

}  // namespace vitrel::qt

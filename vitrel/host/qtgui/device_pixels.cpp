// The device pixels a Qt host covers in its window.

#include <vitrel/host/qtgui/device_pixels.h>

#include <cmath>

namespace vitrel::qt {

bool IsWholeRatio(double ratio) { return ratio == std::floor(ratio); }

QRect DeviceRect(QPoint at, QSize size, double ratio) {
  if (IsWholeRatio(ratio)) {
    const int scale = static_cast<int>(ratio);
    return {at * scale, size * scale};
  }
  const auto edge = [ratio](int logical) { return static_cast<int>(std::lround(logical * ratio)); };
  return QRect(QPoint(edge(at.x()), edge(at.y())),
               QPoint(edge(at.x() + size.width()) - 1, edge(at.y() + size.height()) - 1));
}

QPointF FrameShift(QPoint at, QSize size, double ratio) {
  if (IsWholeRatio(ratio)) return {};
  const QRect device = DeviceRect(at, size, ratio);
  return {at.x() * ratio - device.x(), at.y() * ratio - device.y()};
}

}  // namespace vitrel::qt

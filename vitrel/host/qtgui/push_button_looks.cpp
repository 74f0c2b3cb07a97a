#include <vitrel/host/qtgui/push_button_looks.h>

#include <QPainter>
#include <QPen>

#include <vitrel/control/vitrel_button.h>

namespace vitrel::qt {

interaction::StyleLooks LooksOf(const VitrelButton& button) {
  return interaction::LooksOf(button.Style(), button.ColorButtonDown() == button.ColorButtonUp());
}

QColor LooksInk(bool enabled) { return enabled ? QColor(Qt::black) : QColor(Qt::darkGray); }

void DrawFocusRing(QPainter& painter, const QRect& face, eStyle style, const QColor& ink) {
  const bool rounded = style == eStyle::Crystal || style == eStyle::IceBlock;
  const int side = rounded ? face.height() / 2 : 3;
  const QRect ring = face.adjusted(side, 3, -side - 1, -4);
  if (ring.width() <= 0 || ring.height() <= 0) return;
  painter.setPen(QPen(ink, 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(ring);
}

void DrawCheckedShade(QPainter& painter, const QRect& face, const QColor& ink) {
  QColor shade = ink;
  shade.setAlpha(51);
  painter.fillRect(face, shade);
}

}  // namespace vitrel::qt

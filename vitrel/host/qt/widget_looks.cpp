// What the widget draws over the control's frame: looks the frame has no
// way to show. Under the control's rules a button without a menu shows
// exactly the frame.

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <vitrel/host/qt/vitrel_widget_p.h>
#include <vitrel/interaction/push_button_rules.h>

namespace vitrel::qt {

void VitrelWidgetPrivate::DrawLooks(QPainter& painter) {
  const bool qtRules = mRules == VitrelWidget::PushButtonRules;
  const eStyle style = mButton->Style();
  const bool rounded = style == eStyle::Crystal || style == eStyle::IceBlock;
  // A rounded style draws checked and pressed in ColorButtonDown.
  const bool checkedShade = qtRules && IsTrue(mButton->Checked()) && rounded && !Looks().checkedShows;
  if (q.menu() == nullptr && (!qtRules || (!q.hasFocus() && !checkedShade))) return;
  QStyleOptionButton option;
  q.initStyleOption(&option);
  // In the caption's ink, as the mnemonic's underline takes it.
  option.palette.setColor(QPalette::ButtonText, q.isEnabled() ? mInk : QColor(Qt::darkGray));
  option.palette.setColor(QPalette::WindowText, option.palette.color(QPalette::ButtonText));
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (checkedShade) {
    // A checked toggle whose style draws neither checked nor pressed apart
    // from rest (a rounded style with ColorButtonDown the same as
    // ColorButtonUp): the face sunk under a fifth of the caption's ink.
    if (!q.mask().isEmpty()) painter.setClipRegion(q.mask());
    QColor shade = mInk;
    shade.setAlpha(51);
    painter.fillRect(q.rect(), shade);
    painter.setClipping(false);
  }
  if (q.menu() != nullptr) {
    // The arrow as the application's style draws a push button's menu
    // indicator, at the right end of the face.
    const int size = q.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &q);
    QStyleOption arrow = option;
    const int inset = q.height() / 4 > size / 2 ? q.height() / 4 : size / 2;
    arrow.rect = QRect(q.width() - size - inset / 2, (q.height() - size) / 2, size, size);
    q.style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, &q);
  }
  // The focus, where the painted look does not show it: a dotted rectangle
  // in the caption's ink, 3 pixels inside the face (inside the rounded
  // styles' ends, half the height from the sides).
  if (qtRules && q.hasFocus() && (!Looks().focusShows || mLastPainted != eState::eFocus)) {
    const int side = rounded ? q.height() / 2 : 3;
    const QRect ring = q.rect().adjusted(side, 3, -side - 1, -4);
    if (ring.width() > 0 && ring.height() > 0) {
      QPen pen(option.palette.color(QPalette::ButtonText), 1, Qt::DotLine);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(ring);
    }
  }
  painter.restore();
}

}  // namespace vitrel::qt

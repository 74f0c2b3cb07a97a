// What the widget draws over the control's frame: looks the frame has no
// way to show. Under the control's rules a button without a menu shows
// exactly the frame.

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <vitrel/host/qt/vitrel_widget_p.h>
#include <vitrel/host/qtgui/push_button_looks.h>
#include <vitrel/interaction/push_button_rules.h>

namespace vitrel::qt {

void VitrelWidgetPrivate::DrawLooks(QPainter& painter) {
  const bool qtRules = mRules == VitrelWidget::PushButtonRules;
  const eStyle style = mButton->Style();
  interaction::PushButtonOverlay overlay;
  if (qtRules) {
    const interaction::PushButtonState state{.focus = q.hasFocus(), .checked = IsTrue(mButton->Checked())};
    overlay = interaction::OverlayOf(style, Looks(), state, mLastPainted);
  }
  if (q.menu() == nullptr && !overlay.focusRing && !overlay.checkedShade) return;
  QStyleOptionButton option;
  q.initStyleOption(&option);
  // In the caption's ink, as the mnemonic's underline takes it.
  const QColor ink = q.isEnabled() ? mInk : LooksInk(false);
  option.palette.setColor(QPalette::ButtonText, ink);
  option.palette.setColor(QPalette::WindowText, ink);
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (overlay.checkedShade) {
    if (!q.mask().isEmpty()) painter.setClipRegion(q.mask());
    DrawCheckedShade(painter, q.rect(), ink);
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
  if (overlay.focusRing) DrawFocusRing(painter, q.rect(), style, ink);
  painter.restore();
}

}  // namespace vitrel::qt

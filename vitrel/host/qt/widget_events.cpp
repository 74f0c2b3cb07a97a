// Qt's events to a VitrelWidget, each turned into the control's
// notification: pointer, keys, focus, geometry, paint and the changes of
// font and palette the control does not hear of itself.

#include <vitrel/host/qt/vitrel_widget.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <cmath>
#include <utility>

#include <vitrel/host/qt/vitrel_widget_p.h>
#include <vitrel/host/qtgui/input.h>

namespace vitrel::qt {

bool VitrelWidget::event(QEvent* event) {
  // What QAbstractButton's own setters changed since the last look.
  if (!mPrivate->FollowButton()) return true;
  // On a screen of another device pixel ratio the buffer takes the new
  // ratio's size and font. Qt goes on using the widget after telling it, so
  // the redraw comes from the event loop.
  // At a fractional ratio the device pixels the widget covers depend on
  // where it lies.
  // The first move, as the widget first shows, comes just before its
  // first resize, which draws.
  if (event->type() == QEvent::Move && !testAttribute(Qt::WA_PendingResizeEvent) &&
      (mPrivate->DeviceRect().size() != mPrivate->mFrames.Current().size() || !mPrivate->FrameShift().isNull())) {
    if (!mPrivate->Deliver(&VitrelButton::UserControl_Resize)) return true;
  }
  switch (event->type()) {
    // What may take the widget from under a pointer resting on it.
    case QEvent::Move:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
    case QEvent::WindowBlocked: mPrivate->mPoll.TickSoon(); break;
    default: break;
  }
  if (event->type() == QEvent::ScreenChangeInternal) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          VitrelWidgetPrivate& d = *mPrivate;
          if (!d.FollowPixelRatio()) return;
          const QPointer<VitrelWidget> alive(this);
          if (d.mPictureFromIcon) d.TakeIcon();  // the icon's pixmap for the new ratio
          if (!alive.isNull()) d.Deliver(&VitrelButton::UserControl_Resize);
        },
        Qt::QueuedConnection);
  }
  // The look follows what the event changed, and what the program changed
  // (setDown, setChecked) before the paint that shows it.
  if (event->type() == QEvent::Paint) {
    if (!mPrivate->FollowLook()) return true;
    return QPushButton::event(event);
  }
  const QPointer<VitrelWidget> alive(this);
  const bool handled = QPushButton::event(event);
  if (!alive.isNull()) mPrivate->FollowLook();
  return handled;
}

QRect VitrelWidgetPrivate::MnemonicUnderline() {
  const PictureRef drawn = BufferPicture(mButton->Picture());
  return qt::MnemonicUnderline(mMnemonic, *mButton, mDeviceFont.get(), DeviceRect().size(), drawn.get(), PixelRatio(),
                               mInput->placement(*this));
}

void VitrelWidget::paintEvent(QPaintEvent* event) {
  VitrelWidgetPrivate& d = *mPrivate;
  if (!d.FollowButton()) return;
  // Exactly the last published frame and nothing else, dimmed while the
  // widget is disabled. Inside the widget's mask every pixel of the frame is
  // opaque, so it is copied rather than blended.
  QPainter painter(this);
  if (d.mPaintOpaque) painter.setCompositionMode(QPainter::CompositionMode_Source);
  // At a fractional ratio the frame starts on the device pixel the widget's
  // corner rounds to. A parent that moved moves the widget on the device's
  // pixels without telling it: the frame for the new place follows from
  // the event loop.
  const double ratio = d.PixelRatio();
  const QPointF shift = d.FrameShift();
  const QPointF origin = -shift / ratio;
  if (!shift.isNull() || ratio != std::floor(ratio)) {
    if (shift != d.mShapeShift || d.DeviceRect().size() != d.mFrames.Current().size()) {
      QMetaObject::invokeMethod(
          this, [this] { mPrivate->Deliver(&VitrelButton::UserControl_Resize); }, Qt::QueuedConnection);
    }
  }
  static const std::vector<RowBand> kNoBands;
  DrawFrame(painter, origin, isEnabled() ? d.mFrames.Current() : d.DisabledFrame(),
            d.mMask != nullptr ? d.mMask->bands : kNoBands, event->rect());
  d.DrawLooks(painter);
  // The mnemonic's underline, where the platform underlines shortcuts: in
  // the caption's ink, dimmed as the frame is.
  if (d.mMnemonic.index < 0 || style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) == 0) return;
  const QRect line = d.MnemonicUnderline();
  if (line.isEmpty()) return;
  const QColor face = ToQColor(d.mDisabledFace);
  const QColor ink = isEnabled() ? d.mInk : QColor(face.red() / 2, face.green() / 2, face.blue() / 2);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.fillRect(QRectF(line.x() / ratio, line.y() / ratio, line.width() / ratio, line.height() / ratio)
                       .translated(origin),
                   ink);
}

void VitrelWidget::resizeEvent(QResizeEvent*) {
  VitrelWidgetPrivate& d = *mPrivate;
  d.FollowPixelRatio();
  if (!d.Deliver(&VitrelButton::UserControl_Resize)) return;
  d.UpdatePaintMode();  // in case the redraw failed and left the old frame
}

void VitrelWidget::showEvent(QShowEvent*) {
  VitrelWidgetPrivate& d = *mPrivate;
  d.FollowPixelRatio();
  if (!d.mShownOnce) {
    d.mShownOnce = true;
    // The properties set before the widget first shows are the ones its
    // form stored (code made from a .ui file, QUiLoader): they take effect
    // as a read of stored properties does, which is where DisplayHand
    // reaches the pointer. Later changes of DisplayHand wait for the next
    // read, as in the control.
    if (displayHand() && d.mButton->MousePointer() != kPointerCustom) {
      MemoryPropertyBag stored;
      if (Status written = d.mButton->UserControl_WriteProperties(stored); written.IsOk()) {
        if (!d.Deliver(&VitrelButton::UserControl_ReadProperties, stored)) return;
      } else {
        d.Keep(std::move(written));
      }
    }
  }
  d.Deliver(&VitrelButton::UserControl_Show);
}

bool VitrelWidgetPrivate::Accepts(QMouseEvent& event) const {
  // Presses of the buttons the program did not accept go on to the parent.
  if (mAcceptedButtons & event.button()) return true;
  event.ignore();
  return false;
}

// Qt's input goes to the row of the widget's rules.
void VitrelWidget::mousePressEvent(QMouseEvent* event) { mPrivate->mInput->mousePress(*mPrivate, *event); }
void VitrelWidget::mouseReleaseEvent(QMouseEvent* event) { mPrivate->mInput->mouseRelease(*mPrivate, *event); }
void VitrelWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  mPrivate->mInput->mouseDoubleClick(*mPrivate, *event);
}
void VitrelWidget::mouseMoveEvent(QMouseEvent* event) { mPrivate->mInput->mouseMove(*mPrivate, *event); }
void VitrelWidget::enterEvent(QEnterEvent* event) { mPrivate->mInput->enter(*mPrivate, *event); }
void VitrelWidget::leaveEvent(QEvent* event) { mPrivate->mInput->leave(*mPrivate, *event); }
void VitrelWidget::keyPressEvent(QKeyEvent* event) { mPrivate->mInput->keyPress(*mPrivate, *event); }
void VitrelWidget::keyReleaseEvent(QKeyEvent* event) { mPrivate->mInput->keyRelease(*mPrivate, *event); }
void VitrelWidget::focusInEvent(QFocusEvent* event) { mPrivate->mInput->focusIn(*mPrivate, *event); }
void VitrelWidget::focusOutEvent(QFocusEvent* event) { mPrivate->mInput->focusOut(*mPrivate, *event); }

// The control's rules: each event is the control's notification, and the
// control decides every press and click.

using ControlInput = VitrelWidgetPrivate::ControlInput;

void ControlInput::MousePress(VitrelWidgetPrivate& d, QMouseEvent& event) {
  if (!d.Accepts(event)) return;
  d.mHeldAt = event.position().toPoint();
  const QPointF at = event.position() * d.PixelRatio();
  if (!d.Deliver(&VitrelButton::UserControl_MouseDown, PointerButton(event.button()), ShiftState(event.modifiers()),
                 static_cast<float>(at.x()), static_cast<float>(at.y()))) {
    return;
  }
  // Qt reports no leave while the button is held: the poll keeps watch.
  if (d.mPoll.IsPaced()) d.mPoll.Pace();
}

void ControlInput::MouseRelease(VitrelWidgetPrivate& d, QMouseEvent& event) {
  if (event.buttons() == Qt::NoButton) d.mHeldAt.reset();
  if (!d.Accepts(event)) return;
  // The press popped the menu, which has closed: its release clicks nothing.
  if (std::exchange(d.mMenuShown, false)) return;
  const QPointF at = event.position() * d.PixelRatio();
  d.Deliver(&VitrelButton::UserControl_MouseUp, PointerButton(event.button()), ShiftState(event.modifiers()),
            static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void ControlInput::MouseDoubleClick(VitrelWidgetPrivate& d, QMouseEvent& event) {
  if (!d.Accepts(event)) return;
  d.mHeldAt = event.position().toPoint();
  // Qt sends the second press of a double click as this event, in place of
  // a press, as the control expects.
  if (d.Deliver(&VitrelButton::UserControl_DblClick) && d.mPoll.IsPaced()) d.mPoll.Pace();
}

void ControlInput::MouseMove(VitrelWidgetPrivate& d, QMouseEvent& event) {
  if (d.mHeldAt.has_value()) d.mHeldAt = event.position().toPoint();
  const QPointF at = event.position() * d.PixelRatio();
  if (!d.Deliver(&VitrelButton::UserControl_MouseMove, HeldButtons(event.buttons()), ShiftState(event.modifiers()),
                 static_cast<float>(at.x()), static_cast<float>(at.y()))) {
    return;
  }
  // A held press whose pressed look ended as the pointer was dragged off is
  // QAbstractButton's press again once the pointer is back, as on a
  // QPushButton; the control's look stays what its rules draw.
  if (d.mHeldAt.has_value() && !d.mDown && (event.buttons() & Qt::LeftButton) && d.mCalls == 0 &&
      ControlInput::Hit(d, event.position().toPoint())) {
    ++d.mSignalling;
    const QPointer<VitrelWidget> alive(&d.q);
    d.q.beginQtPress();
    if (alive.isNull()) return;
    --d.mSignalling;
    d.mPressedAgain = true;
  }
}

void ControlInput::Enter(VitrelWidgetPrivate& d, QEnterEvent& event) {
  // The pointer arriving is a move over the control, so that a pointer that
  // a closing popup uncovers, with no move of its own, shows the hover. Qt
  // goes on using the widget after its Enter, where a slot of mouseEntered
  // may delete it, so the move comes from the event loop, if the pointer is
  // still there.
  // The pointer is where the Enter says, whether or not the system's
  // pointer moved there (a window opening under a resting pointer).
  VitrelWidget& q = d.q;
  d.mHovered = true;
  QMetaObject::invokeMethod(
      &q,
      [&q, at = event.position(), modifiers = event.modifiers()] {
        VitrelWidgetPrivate& d = VitrelWidgetPrivate::Of(q);
        if (!d.mHovered) return;  // it left before the move came
        const QPointF device = at * d.PixelRatio();
        d.Deliver(&VitrelButton::UserControl_MouseMove, HeldButtons(QGuiApplication::mouseButtons()),
                  ShiftState(modifiers), static_cast<float>(device.x()), static_cast<float>(device.y()));
      },
      Qt::QueuedConnection);
  q.QPushButton::enterEvent(&event);
}

void ControlInput::KeyPress(VitrelWidgetPrivate& d, QKeyEvent& event) {
  // Every key reaches the control; the ones it does not use go on to the
  // parent (Escape to the dialog, the window's shortcuts).
  const bool uses = UsesKey(event.key());
  if (!d.Deliver(&VitrelButton::UserControl_KeyDown, KeyCode(event.key()), ShiftState(event.modifiers()))) return;
  event.setAccepted(uses);
}

void ControlInput::KeyRelease(VitrelWidgetPrivate& d, QKeyEvent& event) {
  const bool uses = UsesKey(event.key());
  event.setAccepted(uses);
  // A held key repeats as a release and a press each time; the control
  // hears the presses only, and one release when the key comes up.
  if (event.isAutoRepeat()) return;
  if (UsesKey(event.key()) && std::exchange(d.mMenuShown, false)) return;
  d.Deliver(&VitrelButton::UserControl_KeyUp, KeyCode(event.key()), ShiftState(event.modifiers()));
}

void ControlInput::Leave(VitrelWidgetPrivate& d, QEvent&) {
  d.mHovered = false;
  // Qt reports the leave at once, so the check the poll would make on its
  // next tick is made now. The tick decides as any tick does: a pointer that
  // went onto a child of the widget, for one, is outside only for the tick.
  if (d.mPoll.IsRunning()) d.Tick();
}

void ControlInput::FocusIn(VitrelWidgetPrivate& d, QFocusEvent& event) {
  if (!d.Deliver(&VitrelButton::UserControl_EnterFocus)) return;
  d.mKeepPress = false;
  d.q.QPushButton::focusInEvent(&event);  // an auto-default button becomes the dialog's default
}

void ControlInput::FocusOut(VitrelWidgetPrivate& d, QFocusEvent& event) {
  // A popup taking the focus from a held button (its menu) leaves
  // QAbstractButton's press as it is, as on a QPushButton; the control still
  // hears the focus go, and come back as the popup closes.
  d.mKeepPress = event.reason() == Qt::PopupFocusReason;
  if (!d.Deliver(&VitrelButton::UserControl_ExitFocus)) return;
  d.q.QPushButton::focusOutEvent(&event);
}

void ControlInput::Timer(VitrelWidgetPrivate& d, QTimerEvent& event) {
  // The control has no repeat: a held press clicks once, on release.
  if (d.q.autoRepeat() && d.mDown) return;
  d.q.QPushButton::timerEvent(&event);
}

bool ControlInput::Hit(const VitrelWidgetPrivate& d, const QPoint& at) {
  // Only the widget's own press and release reach QAbstractButton's
  // handlers; the widget's shape is its mask.
  const VitrelWidget& q = d.q;
  return d.mSynthetic || (q.rect().contains(at) && (q.mask().isEmpty() || q.mask().contains(at)));
}

void VitrelWidget::changeEvent(QEvent* event) {
  VitrelWidgetPrivate& d = *mPrivate;
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:  // the caption's paragraph direction
      d.mFont = d.MakeBufferFont();
      d.mDeviceFont = d.mFontRatio == 1.0 ? d.mFont : d.MakeBufferFont(d.mFontRatio);
      d.mButton->ReloadBufferFont();
      updateGeometry();
      if (!d.Redraw()) return;
      break;
    case QEvent::EnabledChange: update(); break;
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
      // The container's colour and the system colours come from palettes.
      if (!d.Redraw()) return;
      break;
    default: break;
  }
  QPushButton::changeEvent(event);
}

}  // namespace vitrel::qt

// VitrelWidget's side of the control's host interface: the control's
// questions answered from Qt, its notices turned into the widget's signals,
// and the ticks of the poll (the shared layer's RestingPoll) it takes.

#include <QApplication>
#include <QCursor>

#include <vitrel/control/properties.h>
#include <vitrel/host/qt/vitrel_widget_p.h>
#include <vitrel/host/qtgui/buffer_font.h>
#include <vitrel/host/qtgui/device_pixels.h>

namespace vitrel::qt {

struct VitrelWidgetPrivate::Core {
  explicit Core(VitrelWidgetPrivate& widget) : host(widget), button(host) {}
  HostLink host;
  VitrelButton button;
};

VitrelWidgetPrivate::VitrelWidgetPrivate(VitrelWidget& widget, bool designMode)
    : q(widget), mRules(VitrelWidget::defaultRules()), mInput(&RulesFor(mRules)), mDesignMode(designMode) {}

void VitrelWidgetPrivate::Open() {
  mFont = MakeBufferFont();
  mFontRatio = PixelRatio();
  mDeviceFont = mFontRatio == 1.0 ? mFont : MakeBufferFont(mFontRatio);

  mCore = std::make_shared<Core>(*this);
  mButton = &mCore->button;
  // The timer runs from creation, as the control's design-time settings say.
  // Under QPushButton's rules Qt reports the hover, and the poll stays off.
  if (VitrelButton::kTimerEnabledAtCreation && mInput->polls) mPoll.Start();

  // Exactly one of the two property notifications follows creation. Placed
  // by a designer, the control takes its design-time defaults; made by a
  // running program, it opens as a stored instance whose bag is empty, so
  // that it starts with the same defaults a saved button reads back.
  if (mDesignMode) {
    Deliver(&VitrelButton::UserControl_InitProperties);
  } else {
    MemoryPropertyBag empty;
    Deliver(&VitrelButton::UserControl_ReadProperties, empty);
  }
}

VitrelWidgetPrivate::~VitrelWidgetPrivate() {
  mPoll.Stop();
  // A call into the control under way (a slot of one of its signals deleted
  // the widget) keeps the control until it returns; from here on the
  // control hears only that the widget is gone.
  if (mCore != nullptr) mCore->host.Detach();
}

void VitrelWidgetPrivate::Keep(Status status) {
  if (!status.IsOk()) mLastStatus = std::move(status);
}

bool VitrelWidgetPrivate::Redraw() { return Deliver(&VitrelButton::RefreshButton, mLastAsked); }

// Services.

Status VitrelWidgetPrivate::PropertyChanged(std::string_view name) {
  const QPointer<VitrelWidget> alive(&q);
  namespace p = property;
  if (const PropertyRow* row = FindProperty(name); row != nullptr && row->affectsSizeHint) q.updateGeometry();
  if (name == p::kPicture) {
    // A picture read from stored properties becomes the icon as well.
    if (mButton->Picture() != mPictureMade) {
      mPictureMade = mButton->Picture();
      mPicture = mPictureMade != nullptr ? PixmapOfPicture(*mPictureMade) : QPixmap();
      mPictureFromIcon = false;
      q.QAbstractButton::setIcon(mPicture.isNull() ? QIcon() : QIcon(mPicture));
      mIconKey = q.icon().cacheKey();
      emit q.iconChanged();
      if (alive.isNull()) return Status::Ok();  // the host link reports it
    }
  }
  if (name == p::kCaption) {
    // text() shows what the control prints: a caption set as it is gets
    // its "&" doubled there.
    const QString caption = QString::fromStdString(mButton->Caption());
    if (SplitMnemonic(q.text()).shown != caption) {
      mText = EscapeMnemonics(caption);
      mMnemonic = {caption, -1};
      q.QAbstractButton::setText(mText);
      emit q.textChanged();
      if (alive.isNull()) return Status::Ok();
    }
  }
  AnnounceChanged(name);
  return Status::Ok();
}

Status VitrelWidgetPrivate::RaiseEvent(ButtonEvent event) {
  switch (event) {
    // QAbstractButton's released and clicked follow when the call returns.
    case ButtonEvent::Click: mClickRaised = true; break;
    case ButtonEvent::MouseEnter: emit q.mouseEntered(); break;
    case ButtonEvent::MouseLeave: emit q.mouseLeft(); break;
    case ButtonEvent::DblClick:
    case ButtonEvent::MouseMove: break;
  }
  return Status::Ok();
}

void VitrelWidgetPrivate::OnRefresh(eState asked, eState painted) {
  mLastAsked = asked;
  mLastPainted = painted;
  if (asked == eState::ePressed) mPressDrawn = true;
  emit q.redrawn(static_cast<int>(asked), static_cast<int>(painted));
}

Color VitrelWidgetPrivate::CaptionInk(eState painted) {
  const Color ink = mInput->captionInk(*this, painted);
  mInk = ToQColor(ink);  // the mnemonic's underline and the focus ring take it too
  return ink;
}

Result<bool> VitrelWidgetPrivate::AmbientUserMode() { return !mDesignMode; }
Result<std::string> VitrelWidgetPrivate::Name() { return std::string(VitrelButton::kClassName); }
Result<WindowHandle> VitrelWidgetPrivate::HWnd() {
  return reinterpret_cast<WindowHandle>(static_cast<QWidget*>(&q));
}
// The inner size in device pixels, so that a screen of two device pixels to
// a pixel shows the button as sharply as one of one, and one of 1.25 with
// the frame on every device pixel the widget covers.
Result<float> VitrelWidgetPrivate::ScaleWidth() { return static_cast<float>(DeviceRect().width()); }
Result<float> VitrelWidgetPrivate::ScaleHeight() { return static_cast<float>(DeviceRect().height()); }

QPoint VitrelWidgetPrivate::PlaceInWindow() const { return q.isWindow() ? QPoint() : q.mapTo(q.window(), QPoint()); }
QRect VitrelWidgetPrivate::DeviceRect() const { return qt::DeviceRect(PlaceInWindow(), q.size(), PixelRatio()); }
QPointF VitrelWidgetPrivate::FrameShift() const {
  // At a whole ratio without looking for the widget's place, which walks
  // its parents.
  const double ratio = PixelRatio();
  return IsWholeRatio(ratio) ? QPointF() : qt::FrameShift(PlaceInWindow(), q.size(), ratio);
}

Result<Color> VitrelWidgetPrivate::ParentBackColor() {
  const QWidget* parent = q.parentWidget();
  if (parent == nullptr) return PlatformFailure("the widget has no parent to take a background colour from");
  return FromQColor(parent->palette().color(parent->backgroundRole()));
}

Status VitrelWidgetPrivate::SetMousePointer(std::int16_t pointer) {
  if (pointer == kPointerCustom) {
    const QImage hand = ToQImage(VitrelButton::MouseIcon());
    q.setCursor(QCursor(QPixmap::fromImage(hand), 20, 9));  // the fingertip
  } else {
    q.setCursor(Qt::ArrowCursor);
  }
  return Status::Ok();
}

Result<bool> VitrelWidgetPrivate::TimerEnabled() { return mPoll.IsRunning(); }

Status VitrelWidgetPrivate::SetTimerEnabled(bool enabled) {
  if (enabled && !mPoll.IsRunning()) mPoll.Start();
  if (!enabled) mPoll.Stop();
  return Status::Ok();
}

bool VitrelWidgetPrivate::EnterReported() const {
  if (!q.underMouse()) return false;
  for (const QObject* child : q.children()) {
    if (child->isWidgetType()) return false;
  }
  return true;
}

void VitrelWidgetPrivate::Tick() {
  // A tick never interrupts a notification: a slot that runs an event loop
  // of its own (a modal dialog opened from `clicked`) gets no tick until it
  // returns, and the poll ticks again after that. The same holds for
  // QAbstractButton's clicked and the other signals of a control's click.
  if (mCalls > 0 || mSignalling > 0) {
    mPoll.TickAfterAFrame();
    return;
  }
  Deliver(&VitrelButton::Timer1_Timer);
}

ScreenPoint VitrelWidgetPrivate::GetCursorPos() {
  const QPoint at = mHeldAt.has_value() ? q.mapToGlobal(*mHeldAt) : QCursor::pos();
  return {at.x(), at.y()};
}

WindowHandle VitrelWidgetPrivate::WindowFromPoint(ScreenPoint point) {
  // A child widget, or a window above, counts as another window.
  return reinterpret_cast<WindowHandle>(QApplication::widgetAt(QPoint(point.x, point.y)));
}

std::shared_ptr<Font> VitrelWidgetPrivate::BufferFont() { return mDeviceFont; }
const ColorTranslator& VitrelWidgetPrivate::ColorTranslation() const { return mColors; }

double VitrelWidgetPrivate::OwnRatioOf(const PictureRef& picture) const {
  if (picture == nullptr || picture != mPictureMade) return 1.0;
  const double own = mPicture.devicePixelRatio();
  return own > 0.0 ? own : 1.0;
}

PictureRef VitrelWidgetPrivate::BufferPicture(const PictureRef& picture) {
  // The picture keeps its size in the widget's pixels at any device pixel
  // ratio: the buffer draws it scaled by the ratio, smoothly. A pixmap whose
  // own ratio is the screen's is drawn as it is, at its device pixels.
  if (picture == nullptr) return picture;
  return mScaled.Scaled(picture, PixelRatio() / OwnRatioOf(picture));
}

bool VitrelWidgetPrivate::FollowPixelRatio() {
  const double ratio = PixelRatio();
  if (ratio == mFontRatio) return false;
  mFontRatio = ratio;
  mDeviceFont = ratio == 1.0 ? mFont : MakeBufferFont(ratio);
  mButton->ReloadBufferFont();
  return true;
}

std::shared_ptr<Font> VitrelWidgetPrivate::MakeBufferFont(double scale) const {
  return BufferFontFor(q.font(), q.logicalDpiY(), scale, CaptionDirectionNow());
}

CaptionDirection VitrelWidgetPrivate::CaptionDirectionNow() const {
  // Under QPushButton's rules the widget's direction sets every line's, as
  // a QPushButton lays out its text; under the control's, only that of a
  // line with no strong character of its own.
  return CaptionDirection{q.layoutDirection(), mRules == VitrelWidget::PushButtonRules};
}

}  // namespace vitrel::qt

// VitrelWidget's side of the control's host interface: the control's
// questions answered from Qt, its notices turned into the widget's signals,
// and the poll that finds the pointer gone.

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include <vitrel/host/qt/vitrel_widget_p.h>
#include <vitrel/control/properties.h>

namespace vitrel::qt {

class VitrelWidgetPrivate::HostLink final : public ControlHost {
 public:
  explicit HostLink(VitrelWidgetPrivate& widget) : mWidget(&widget) {}
  void Detach() { mWidget = nullptr; }

  Status PropertyChanged(std::string_view name) override {
    if (mWidget == nullptr) return Gone();
    return After(Host().PropertyChanged(name));
  }
  Status RaiseEvent(ButtonEvent event) override {
    if (mWidget == nullptr) return Gone();
    return After(Host().RaiseEvent(event));
  }
  Result<bool> AmbientUserMode() override { return mWidget != nullptr ? Host().AmbientUserMode() : Gone(); }
  Result<std::string> Name() override { return mWidget != nullptr ? Host().Name() : Gone(); }
  Result<WindowHandle> HWnd() override { return mWidget != nullptr ? Host().HWnd() : Gone(); }
  Result<float> ScaleWidth() override { return mWidget != nullptr ? Host().ScaleWidth() : Gone(); }
  Result<float> ScaleHeight() override { return mWidget != nullptr ? Host().ScaleHeight() : Gone(); }
  Result<Color> ParentBackColor() override { return mWidget != nullptr ? Host().ParentBackColor() : Gone(); }
  Status SetMousePointer(std::int16_t pointer) override {
    return mWidget != nullptr ? Host().SetMousePointer(pointer) : Gone();
  }
  Result<bool> TimerEnabled() override { return mWidget != nullptr ? Host().TimerEnabled() : Gone(); }
  Status SetTimerEnabled(bool enabled) override { return mWidget != nullptr ? Host().SetTimerEnabled(enabled) : Gone(); }
  ScreenPoint GetCursorPos() override { return mWidget != nullptr ? Host().GetCursorPos() : ScreenPoint{}; }
  WindowHandle WindowFromPoint(ScreenPoint point) override {
    return mWidget != nullptr ? Host().WindowFromPoint(point) : WindowHandle{};
  }
  // The control's buffer keeps this translator for its lifetime, which may
  // end after the widget's.
  const ColorTranslator& ColorTranslation() const override { return mColors; }
  Status SetMaskPicture(const Frame& frame) override { return mWidget != nullptr ? Host().SetMaskPicture(frame) : Gone(); }
  Status SetPicture(const Frame& frame) override { return mWidget != nullptr ? Host().SetPicture(frame) : Gone(); }
  std::shared_ptr<Font> BufferFont() override { return mWidget != nullptr ? Host().BufferFont() : nullptr; }
  SurfaceProbe* BufferProbe() override { return mWidget != nullptr ? Host().BufferProbe() : nullptr; }
  PictureRef BufferPicture(const PictureRef& picture) override {
    return mWidget != nullptr ? Host().BufferPicture(picture) : picture;
  }
  bool SharpEdgesOverTransparent() override { return mWidget != nullptr && Host().SharpEdgesOverTransparent(); }
  void OnRefresh(eState asked, eState painted) override {
    if (mWidget != nullptr) Host().OnRefresh(asked, painted);
  }
  std::size_t ReusedFrameLimit() override { return mWidget != nullptr ? Host().ReusedFrameLimit() : 0; }

 private:
  ControlHost& Host() const { return *mWidget; }
  static Status Gone() { return PlatformFailure("the widget was deleted"); }
  // A slot may have deleted the widget while it raised a signal.
  Status After(Status status) const { return mWidget != nullptr ? status : Gone(); }

  VitrelWidgetPrivate* mWidget;
  PaletteColors mColors;
};

struct VitrelWidgetPrivate::Core {
  explicit Core(VitrelWidgetPrivate& widget) : host(widget), button(host) {}
  HostLink host;
  VitrelButton button;
};

VitrelWidgetPrivate::VitrelWidgetPrivate(VitrelWidget& widget, bool designMode) : q(widget), mDesignMode(designMode) {}

void VitrelWidgetPrivate::Open() {
  mFont = MakeBufferFont();
  mFontRatio = PixelRatio();
  mDeviceFont = mFontRatio == 1.0 ? mFont : MakeBufferFont(mFontRatio);

  // The timer runs from creation, as the control's design-time settings say.
  QObject::connect(&mTimer, &QTimer::timeout, &q, [this] { Poll(); });
  mCore = std::make_shared<Core>(*this);
  mButton = &mCore->button;
  if (VitrelButton::kTimerEnabledAtCreation) StartPoll();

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
  StopPoll();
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

namespace {
bool IsWhole(double ratio) { return ratio == std::floor(ratio); }
}  // namespace

QRect VitrelWidgetPrivate::DeviceRect() const {
  const double ratio = PixelRatio();
  const QPoint at = q.isWindow() ? QPoint() : q.mapTo(q.window(), QPoint());
  if (IsWhole(ratio)) {
    const int scale = static_cast<int>(ratio);
    return {at * scale, q.size() * scale};
  }
  const auto edge = [ratio](int logical) { return static_cast<int>(std::lround(logical * ratio)); };
  return QRect(QPoint(edge(at.x()), edge(at.y())), QPoint(edge(at.x() + q.width()) - 1, edge(at.y() + q.height()) - 1));
}

QPointF VitrelWidgetPrivate::FrameShift() const {
  const double ratio = PixelRatio();
  if (IsWhole(ratio)) return {};
  const QPoint at = q.isWindow() ? QPoint() : q.mapTo(q.window(), QPoint());
  const QRect device = DeviceRect();
  return {at.x() * ratio - device.x(), at.y() * ratio - device.y()};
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

Result<bool> VitrelWidgetPrivate::TimerEnabled() { return mTimer.isActive(); }

Status VitrelWidgetPrivate::SetTimerEnabled(bool enabled) {
  if (enabled && !mTimer.isActive()) StartPoll();
  if (!enabled) StopPoll();
  return Status::Ok();
}

// The poll. Its first tick comes after the control's own interval, so that
// the look the control draws on that tick (the leave after creation, the
// focus look) appears as soon as the platform allows. After it the poll
// only has to find what ends a hover, and Qt reports nearly all of that:
// the leave itself (handled at once), a window opening over the widget, a
// press in another window, the window losing activation or blocked by a
// modal one, the widget hidden or moved. Each of those makes the poll tick
// at the next turn of the event loop; between them it ticks slowly, a
// safety net for what no report covers, so that a pointer resting on the
// button wakes the process once a second. While a pointer button is held
// Qt reports no leave (the widget has the pointer's grab), so the poll then
// ticks at a display frame's interval, as nothing on the screen changes
// faster.
void VitrelWidgetPrivate::StartPoll() {
  mPollPaced = false;
  mTimer.setTimerType(Qt::PreciseTimer);
  mTimer.start(VitrelButton::kTimerInterval);
}

void VitrelWidgetPrivate::StopPoll() {
  mTimer.stop();
  mPollPaced = false;
  if (QCoreApplication* app = QCoreApplication::instance(); app != nullptr && mWatch != nullptr) {
    app->removeEventFilter(mWatch.get());
  }
}

int VitrelWidgetPrivate::FrameInterval() const {
  const QScreen* display = q.screen();
  const double rate = display != nullptr ? display->refreshRate() : 0.0;
  if (!(rate >= 1.0)) return 1000 / 60;
  return std::clamp(static_cast<int>(std::lround(1000.0 / rate)), 1, 1000 / 10);
}

void VitrelWidgetPrivate::PacePoll() {
  if (!mTimer.isActive()) return;
  const int interval = QGuiApplication::mouseButtons() != Qt::NoButton ? FrameInterval() : kSafetyInterval;
  if (!mPollPaced) {
    mPollPaced = true;
    mTimer.setTimerType(Qt::CoarseTimer);
    if (mWatch == nullptr) mWatch = std::make_unique<PollWatch>(*this);
    // Last installed, first to see an event: the tick comes before whatever
    // the event does.
    QCoreApplication::instance()->installEventFilter(mWatch.get());
  }
  if (mTimer.interval() != interval) mTimer.setInterval(interval);  // restarts the running timer
}

void VitrelWidgetPrivate::TickSoon() {
  // Before its first tick the poll is due at once anyway.
  if (mTimer.isActive() && mPollPaced && mTimer.interval() != 0) mTimer.setInterval(0);
}

void VitrelWidgetPrivate::Poll() {
  PacePoll();
  Tick();
}

bool VitrelWidgetPrivate::PollWatch::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress: {
      // Another window: shown, perhaps over the widget, or pressed, which
      // the pointer resting here cannot have done. The widget's own window
      // reports leaves and moves for its widgets itself.
      const auto* window = qobject_cast<const QWindow*>(watched);
      if (window != nullptr && window != mWidget.q.window()->windowHandle()) mWidget.TickSoon();
      break;
    }
    default: break;
  }
  return false;
}

void VitrelWidgetPrivate::Tick() {
  // A tick never interrupts a notification: a slot that runs an event loop
  // of its own (a modal dialog opened from `clicked`) gets no tick until it
  // returns, and the poll ticks again after that. The same holds for
  // QAbstractButton's clicked and the other signals of a control's click.
  if (mCalls > 0 || mSignalling > 0) {
    // The tick it missed comes a display frame after, or later while the
    // slot still runs.
    if (const int soon = FrameInterval(); mTimer.isActive() && mPollPaced && mTimer.interval() > soon) {
      mTimer.setInterval(soon);
    }
    return;
  }
  Deliver(&VitrelButton::Timer1_Timer);
}

ScreenPoint VitrelWidgetPrivate::GetCursorPos() {
  const QPoint at = QCursor::pos();
  return {at.x(), at.y()};
}

WindowHandle VitrelWidgetPrivate::WindowFromPoint(ScreenPoint point) {
  // A child widget, or a window above, counts as another window.
  return reinterpret_cast<WindowHandle>(QApplication::widgetAt(QPoint(point.x, point.y)));
}

std::shared_ptr<Font> VitrelWidgetPrivate::BufferFont() { return mDeviceFont; }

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

}  // namespace vitrel::qt

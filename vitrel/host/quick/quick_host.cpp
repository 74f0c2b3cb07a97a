// VitrelQuickButton's side of the control's host interface: the control's
// questions answered from Qt Quick, its notices turned into the item's
// signals, and the poll that finds the pointer gone.

#include <QCursor>
#include <QGuiApplication>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>
#include <utility>

#include <vitrel/control/properties.h>
#include <vitrel/host/qtgui/host_link.h>
#include <vitrel/host/quick/vitrel_quick_button_p.h>

namespace vitrel::quick {

// The control with its host link, shared by the item and every call into
// the control under way, so that both outlive a handler that deletes the
// item until the call returns.
struct VitrelQuickButtonPrivate::Core {
  explicit Core(VitrelQuickButtonPrivate& item) : host(item), button(host) {}
  qt::HostLink host;
  VitrelButton button;
};

VitrelQuickButtonPrivate::VitrelQuickButtonPrivate(VitrelQuickButton& item) : q(item) {}

VitrelQuickButtonPrivate::~VitrelQuickButtonPrivate() {
  for (const QMetaObject::Connection& connection : mAncestorWatch) QObject::disconnect(connection);
  mPoll.Stop();
  if (mCore != nullptr) mCore->host.Detach();
}

void VitrelQuickButtonPrivate::Open() {
  mFontRatio = PixelRatio();
  MakeFonts();
  mCore = std::make_shared<Core>(*this);
  mButton = &mCore->button;
  if (VitrelButton::kTimerEnabledAtCreation) mPoll.Start();
  // Made by a running program: it opens as a stored instance whose bag is
  // empty, with the defaults a saved button reads back.
  MemoryPropertyBag empty;
  Deliver(&VitrelButton::UserControl_ReadProperties, empty);
}

void VitrelQuickButtonPrivate::Keep(Status status) {
  if (!status.IsOk()) mLastStatus = std::move(status);
}

// Services.

Status VitrelQuickButtonPrivate::PropertyChanged(std::string_view name) {
  const QPointer<VitrelQuickButton> alive(&q);
  if (const PropertyRow* row = FindProperty(name); row != nullptr && row->affectsSizeHint) UpdateImplicitSize();
  if (name == property::kCaption) {
    // text shows what the control prints: a caption set as it is gets its
    // "&" doubled there.
    const QString caption = QString::fromStdString(mButton->Caption());
    if (mMnemonic.shown != caption) {
      mText = qt::EscapeMnemonics(caption);
      mMnemonic = {caption, -1};
      UpdateMnemonicShortcut();
      emit q.textChanged();
      if (alive.isNull()) return Status::Ok();  // the host link reports it
    }
  }
  if (name == property::kPicture && mButton->Picture() != mPictureMade) {
    // A picture that came from elsewhere than the URL has no URL.
    mPictureMade = nullptr;
    mPictureUrl = QUrl();
  }
  if (name == property::kCaption || name == property::kChecked) UpdateAccessibility();
  if (const QuickProperty* shown = FindQuickProperty(name); shown != nullptr) emit(q.*shown->changed)();
  if (!alive.isNull() && name == property::kPicture) emit q.icon()->sourceChanged();
  return Status::Ok();
}

Status VitrelQuickButtonPrivate::RaiseEvent(ButtonEvent event) {
  switch (event) {
    case ButtonEvent::Click: mClickRaised = true; break;
    case ButtonEvent::MouseEnter:
      mHovered = true;
      emit q.hoveredChanged();
      emit q.mouseEntered();
      break;
    case ButtonEvent::MouseLeave:
      if (mHovered) {
        mHovered = false;
        emit q.hoveredChanged();
      }
      emit q.mouseLeft();
      break;
    case ButtonEvent::DblClick:
    case ButtonEvent::MouseMove: break;
  }
  return Status::Ok();
}

void VitrelQuickButtonPrivate::OnRefresh(eState asked, eState painted) {
  mLastAsked = asked;
  const bool pressedLook = (mLastPainted == eState::ePressed) != (painted == eState::ePressed);
  mLastPainted = painted;
  if (pressedLook) UpdateAccessibility();
  if (asked == eState::ePressed) mPressDrawn = true;
  emit q.redrawn(static_cast<int>(asked), static_cast<int>(painted));
}

double VitrelQuickButtonPrivate::PixelRatio() const {
  if (const QQuickWindow* window = q.window(); window != nullptr) return window->effectiveDevicePixelRatio();
  return qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
}

QRect VitrelQuickButtonPrivate::DeviceRect() const {
  // The item's edges, each rounded to the device pixel it lies nearest, so
  // that the frame covers whole device pixels at any ratio and place.
  const double ratio = PixelRatio();
  const QPointF at = q.mapToScene(QPointF(0, 0));
  const auto edge = [ratio](double logical) { return static_cast<int>(std::lround(logical * ratio)); };
  const int left = edge(at.x());
  const int top = edge(at.y());
  return {left, top, std::max(0, edge(at.x() + q.width()) - left), std::max(0, edge(at.y() + q.height()) - top)};
}

Result<Color> VitrelQuickButtonPrivate::ParentBackColor() {
  // The nearest item below with a colour of its own (a Rectangle, a
  // Controls background), else the window's.
  for (const QQuickItem* parent = q.parentItem(); parent != nullptr; parent = parent->parentItem()) {
    const QVariant colour = parent->property("color");
    if (colour.isValid() && colour.canConvert<QColor>()) {
      const QColor value = colour.value<QColor>();
      if (value.alpha() == 255) return qt::FromQColor(value);
    }
  }
  if (const QQuickWindow* window = q.window(); window != nullptr) return qt::FromQColor(window->color());
  return PlatformFailure("the item is in no window to take a background colour from");
}

Status VitrelQuickButtonPrivate::SetMousePointer(std::int16_t pointer) {
  if (pointer == kPointerCustom) {
    const QImage hand = qt::ToQImage(VitrelButton::MouseIcon());
    q.setCursor(QCursor(QPixmap::fromImage(hand), 20, 9));  // the fingertip
  } else {
    q.unsetCursor();
  }
  return Status::Ok();
}

Status VitrelQuickButtonPrivate::SetTimerEnabled(bool enabled) {
  if (enabled && !mPoll.IsRunning()) mPoll.Start();
  if (!enabled) mPoll.Stop();
  return Status::Ok();
}

ScreenPoint VitrelQuickButtonPrivate::GetCursorPos() {
  const QPoint at = QCursor::pos();
  return {at.x(), at.y()};
}

namespace {

// Whether an item is something a pointer meets: one that draws or takes
// pointer events. A plain Item that only groups others (a layout, the
// overlay while no popup is open) is not.
bool Meets(const QQuickItem& item) {
  return item.flags().testFlag(QQuickItem::ItemHasContents) || item.acceptedMouseButtons() != Qt::NoButton ||
         item.acceptHoverEvents() || item.acceptTouchEvents();
}

// The topmost item at `scene` under `item`, its own children first, each
// asked through contains(); null for none.
const QQuickItem* TopmostAt(const QQuickItem& item, QPointF scene) {
  if (!item.isVisible() || item.opacity() <= 0.0) return nullptr;
  const QPointF local = item.mapFromScene(scene);
  if (item.clip() && !QRectF(0, 0, item.width(), item.height()).contains(local)) return nullptr;
  const QList<QQuickItem*> children = item.childItems();
  // Children in painting order: the last painted is the topmost.
  QList<QQuickItem*> ordered = children;
  std::stable_sort(ordered.begin(), ordered.end(), [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
  for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
    if (const QQuickItem* found = TopmostAt(**it, scene); found != nullptr) return found;
  }
  return Meets(item) && item.contains(local) ? &item : nullptr;
}

}  // namespace

WindowHandle VitrelQuickButtonPrivate::WindowFromPoint(ScreenPoint point) {
  // The window there is the topmost item under the point, popups in the
  // window's overlay included (they lie above its content), and other
  // windows through the application; a child of the button counts as
  // another window.
  const QPoint global(point.x, point.y);
  QWindow* top = QGuiApplication::topLevelAt(global);
  auto* window = qobject_cast<QQuickWindow*>(top);
  if (window == nullptr || window != q.window()) return reinterpret_cast<WindowHandle>(top);
  const QPointF scene = window->mapFromGlobal(global);
  const QQuickItem* root = window->contentItem()->parentItem();
  if (root == nullptr) root = window->contentItem();
  const QQuickItem* found = TopmostAt(*root, scene);
  return found != nullptr ? reinterpret_cast<WindowHandle>(found) : reinterpret_cast<WindowHandle>(window);
}

PictureRef VitrelQuickButtonPrivate::BufferPicture(const PictureRef& picture) {
  // The picture keeps its size in the item's pixels at any ratio.
  if (picture == nullptr) return picture;
  return mScaled.Scaled(picture, PixelRatio());
}

const QScreen* VitrelQuickButtonPrivate::PollScreen() const {
  return q.window() != nullptr ? q.window()->screen() : nullptr;
}

void VitrelQuickButtonPrivate::ForgetEnter() {
  if (!std::exchange(mEnterReported, false)) return;
  if (mPoll.IsAsleep()) mPoll.Pace();  // the safety tick again
}

void VitrelQuickButtonPrivate::Tick() {
  // A tick never interrupts a notification or its signals.
  if (mCalls > 0 || mSignalling > 0) {
    mPoll.TickAfterAFrame();
    return;
  }
  Deliver(&VitrelButton::Timer1_Timer);
}

}  // namespace vitrel::quick

// VitrelQuickButton as a Qt Quick button: its properties, Qt Quick's events
// turned into the control's notifications, and a Controls button's signals
// for what the control does.

#include <vitrel/host/quick/vitrel_quick_button.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlFile>
#include <QQuickWindow>
#include <QScreen>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

#include <vitrel/base/numeric.h>
#include <vitrel/control/properties.h>
#include <vitrel/host/quick/vitrel_quick_button_p.h>
#include <vitrel/host/qtgui/buffer_font.h>
#include <vitrel/host/qtgui/input.h>
#include <vitrel/interaction/handlers.h>
#include <vitrel/render/styles.h>

namespace vitrel::quick {

QUrl VitrelButtonIcon::source() const { return static_cast<const VitrelQuickButton*>(parent())->picture(); }
void VitrelButtonIcon::setSource(const QUrl& source) { static_cast<VitrelQuickButton*>(parent())->setPicture(source); }

VitrelQuickButton::VitrelQuickButton(QQuickItem* parent)
    : QQuickItem(parent), mPrivate(std::make_unique<VitrelQuickButtonPrivate>(*this)) {
  VitrelQuickButtonPrivate& d = *mPrivate;
  d.mIcon = new VitrelButtonIcon(this);
  setFlag(ItemHasContents);
  setFlag(ItemIsFocusScope, false);
  setActiveFocusOnTab(true);
  setAcceptedMouseButtons(Qt::AllButtons);
  setAcceptHoverEvents(true);
  d.Open();
  d.UpdateImplicitSize();
  d.WatchAncestors();  // a parent given here comes before the item hears of it
  d.BeginRules();
}

VitrelQuickButton::~VitrelQuickButton() = default;

VitrelButton& VitrelQuickButton::button() { return *mPrivate->mButton; }
const Status& VitrelQuickButton::lastStatus() const { return mPrivate->mLastStatus; }

// The properties written by hand; the others are made from their rows
// (quick_properties.cpp).

QString VitrelQuickButton::caption() const { return QString::fromStdString(mPrivate->mButton->Caption()); }
void VitrelQuickButton::setCaption(const QString& value) { mPrivate->SetProperty(property::kCaption, value.toStdString()); }
QUrl VitrelQuickButton::picture() const { return mPrivate->mPictureUrl; }
void VitrelQuickButton::setPicture(const QUrl& value) {
  if (value == mPrivate->mPictureUrl && (value.isEmpty() || mPrivate->mPictureMade != nullptr)) return;
  mPrivate->LoadPicture(value);
}
bool VitrelQuickButton::checked() const { return IsTrue(mPrivate->mButton->Checked()); }
void VitrelQuickButton::setChecked(bool value) {
  // The control announces Checked on every write; toggled follows a change
  // of the stored value.
  const bool before = checked();
  const QPointer<VitrelQuickButton> alive(this);
  if (!mPrivate->SetProperty(property::kChecked, BagBool{ToBool16(value)})) return;
  if (!alive.isNull() && checked() != before) emit toggled();
}

bool VitrelQuickButtonPrivate::LoadPicture(const QUrl& url) {
  // A relative URL is the QML file's, as an Image's source is.
  const QQmlContext* context = qmlContext(&q);
  const QUrl resolved = context != nullptr ? context->resolvedUrl(url) : url;
  PictureRef picture;
  if (!url.isEmpty()) {
    QFile file(QQmlFile::urlToLocalFileOrQrc(resolved));
    if (!file.open(QIODevice::ReadOnly)) {
      Keep(PlatformFailure("cannot read the picture " + resolved.toString().toStdString()));
      return true;
    }
    const QByteArray bytes = file.readAll();
    auto decoded = Picture::Decode(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size()), resolved.fileName().toStdString());
    if (!decoded.IsOk()) {
      Keep(decoded.GetStatus());
      return true;
    }
    picture = decoded.Value();
  }
  mPictureUrl = url;
  mPictureMade = picture;
  return SetProperty(property::kPicture, BagPicture{picture});
}

// Controls' names.

QString VitrelQuickButton::text() const { return mPrivate->mText; }
void VitrelQuickButton::setText(const QString& text) {
  if (text == mPrivate->mText) return;
  mPrivate->TakeText(text);
}

void VitrelQuickButtonPrivate::TakeText(const QString& text) {
  // "&x" marks x as the mnemonic, "&&" is an "&": the control prints the
  // text without them.
  mText = text;
  mMnemonic = qt::SplitMnemonic(text);
  UpdateMnemonicShortcut();
  const std::string shown = mMnemonic.shown.toStdString();
  const QPointer<VitrelQuickButton> alive(&q);
  if (shown != mButton->Caption()) {
    if (!SetProperty(property::kCaption, shown)) return;
  } else {
    PrepareShown();  // the mnemonic's underline may have moved
  }
  if (!alive.isNull()) emit q.textChanged();
}

bool VitrelQuickButton::isCheckable() const { return mPrivate->mCheckable; }
void VitrelQuickButton::setCheckable(bool checkable) {
  if (checkable == mPrivate->mCheckable) return;
  mPrivate->mCheckable = checkable;
  mPrivate->UpdateAccessibility();
  emit checkableChanged();
}

QFont VitrelQuickButton::font() const { return mPrivate->mFont; }
void VitrelQuickButton::setFont(const QFont& font) {
  VitrelQuickButtonPrivate& d = *mPrivate;
  if (d.mFontSet && font == d.mFont) return;
  d.mFont = font;
  d.mFontSet = true;
  d.MakeFonts();
  d.mButton->ReloadBufferFont();
  d.UpdateImplicitSize();
  const QPointer<VitrelQuickButton> alive(this);
  emit fontChanged();
  if (!alive.isNull()) d.Redraw();
}
void VitrelQuickButton::resetFont() {
  VitrelQuickButtonPrivate& d = *mPrivate;
  if (!d.mFontSet) return;
  d.mFontSet = false;
  d.mFont = QFont();
  d.MakeFonts();
  d.mButton->ReloadBufferFont();
  d.UpdateImplicitSize();
  const QPointer<VitrelQuickButton> alive(this);
  emit fontChanged();
  if (!alive.isNull()) d.Redraw();
}

VitrelButtonIcon* VitrelQuickButton::icon() const { return mPrivate->mIcon; }
bool VitrelQuickButton::isPressed() const { return mPrivate->mDown; }
bool VitrelQuickButton::isDown() const { return mPrivate->mDown; }
bool VitrelQuickButton::isHovered() const { return mPrivate->mHovered; }
bool VitrelQuickButton::isHoverEnabled() const { return mPrivate->mHoverEnabled; }
void VitrelQuickButton::setHoverEnabled(bool enabled) {
  if (enabled == mPrivate->mHoverEnabled) return;
  mPrivate->mHoverEnabled = enabled;
  setAcceptHoverEvents(enabled);
  if (!enabled) mPrivate->ForgetEnter();
  emit hoverEnabledChanged();
}
Qt::MouseButtons VitrelQuickButton::acceptedButtons() const { return mPrivate->mAcceptedButtons; }
void VitrelQuickButton::setAcceptedButtons(Qt::MouseButtons buttons) {
  mPrivate->mRules.buttonsSet = true;
  if (buttons == mPrivate->mAcceptedButtons) return;
  mPrivate->mAcceptedButtons = buttons;
  setAcceptedMouseButtons(buttons);
  emit acceptedButtonsChanged();
}

void VitrelQuickButton::click() { mPrivate->Press(); }

void VitrelQuickButton::toggle() { setChecked(!checked()); }

void VitrelQuickButtonPrivate::Press() {
  if (mRules.Take(&QuickInputRules::click, *this)) return;
  if (!Deliver(&VitrelButton::UserControl_KeyDown, interaction::kKeyEnter, std::int16_t{0})) return;
  Deliver(&VitrelButton::UserControl_KeyUp, interaction::kKeyEnter, std::int16_t{0});
}

// Presses and clicks, as a Controls button signals them: pressed when the
// control draws the press, then released, toggled (a checkable button) and
// clicked for its click.

bool VitrelQuickButtonPrivate::FinishInput() {
  if (mRules.input->finish != nullptr) return mRules.input->finish(*this);
  const bool press = std::exchange(mPressDrawn, false);
  const bool click = std::exchange(mClickRaised, false);
  const QPointer<VitrelQuickButton> alive(&q);
  const auto down = [&](bool value) {
    mDown = value;
    emit q.pressedChanged();
    if (!alive.isNull()) emit q.downChanged();
    if (alive.isNull()) return false;
    if (value) {
      emit q.pressed();
      if (!alive.isNull()) mHoldTimer.start(qGuiApp->styleHints()->mousePressAndHoldInterval(), &q);
    } else {
      mHoldTimer.stop();
      emit q.released();
    }
    return !alive.isNull();
  };
  // The signals belong to the notification: no tick comes between.
  ++mSignalling;
  bool ok = true;
  if (click) {
    // Every click ends a press: one that never began (Enter released after
    // the focus came) or that ended when the pointer was dragged off
    // begins first.
    ok = (mDown || down(true)) && down(false);
    if (ok && mCheckable) {
      q.setChecked(!IsTrue(mButton->Checked()));
      ok = !alive.isNull();
    }
    if (ok) emit q.clicked();
  } else if (press && !mDown) {
    ok = down(true);
  } else if (mDown && mLastAsked != eState::ePressed) {
    // The pressed look ended without a click: the focus went, or the
    // pointer was dragged off and a tick found it gone.
    ok = down(false);
  }
  if (alive.isNull()) return false;
  --mSignalling;
  return true;
}

void VitrelQuickButtonPrivate::Cancel() {
  if (!mDown) return;
  const QPointer<VitrelQuickButton> alive(&q);
  mDown = false;
  mHoldTimer.stop();
  // Drawn again as the pointer finds it: the next tick ends a hover that
  // the taker of the grab moved away.
  if (!Deliver(&VitrelButton::RefreshButton, mHovered ? eState::eHover : eState::eNormal)) return;
  emit q.pressedChanged();
  if (alive.isNull()) return;
  emit q.downChanged();
  if (alive.isNull()) return;
  emit q.canceled();
}

// Fonts and size hints.

void VitrelQuickButtonPrivate::MakeFonts() {
  mMeasureFont = MakeBufferFont(1.0);
  mDeviceFont = mFontRatio == 1.0 ? mMeasureFont : MakeBufferFont(mFontRatio);
}

std::shared_ptr<Font> VitrelQuickButtonPrivate::MakeBufferFont(double scale) const {
  // Until a font is set, the caption keeps the control's own font, so that
  // frames are those of `vitrel render`.
  const QFont font = mFontSet ? mFont : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  const QScreen* screen = PollScreen() != nullptr ? PollScreen() : QGuiApplication::primaryScreen();
  const int dpi = screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
  return qt::BufferFontFor(font, std::max(1, dpi), scale);
}

bool VitrelQuickButtonPrivate::FollowPixelRatio() {
  const double ratio = PixelRatio();
  if (ratio == mFontRatio) return false;
  mFontRatio = ratio;
  mDeviceFont = ratio == 1.0 ? mMeasureFont : MakeBufferFont(ratio);
  mButton->ReloadBufferFont();
  return true;
}

QSize VitrelQuickButtonPrivate::HintFor(bool minimum) const {
  return mHints.For(*mButton, mMeasureFont, mFont, nullptr, 1.0, minimum);
}

void VitrelQuickButtonPrivate::UpdateImplicitSize() {
  if (mButton == nullptr) return;
  const QSize hint = HintFor(false);
  q.setImplicitSize(hint.width(), hint.height());
}

// Qt Quick's events, each to its notification.

void VitrelQuickButton::componentComplete() {
  QQuickItem::componentComplete();
  mPrivate->OpenAccessibility();
  mPrivate->UpdateMnemonicShortcut();  // a text set before the engine knew the item
  mPrivate->WatchAncestors();
  mPrivate->Resize();
}

void VitrelQuickButton::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  VitrelQuickButtonPrivate& d = *mPrivate;
  if (!isComponentComplete()) return;
  // A move may take the item from under a resting pointer, and at a
  // fractional ratio changes the device pixels it covers.
  if (newGeometry.topLeft() != oldGeometry.topLeft()) d.mPoll.TickSoon();
  d.FollowPlace();
}

void VitrelQuickButton::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  VitrelQuickButtonPrivate& d = *mPrivate;
  switch (change) {
    case ItemSceneChange:
    case ItemDevicePixelRatioHasChanged:
      // Another window or screen: the buffer takes the new ratio's size and
      // font. Qt goes on using the item after telling it, so the redraw
      // comes from the event loop.
      if (change == ItemSceneChange) {
        d.ForgetEnter();
        d.WatchAncestors();  // up to the new window's content
      }
      if (value.window == nullptr && change == ItemSceneChange) break;
      QMetaObject::invokeMethod(
          this,
          [this] {
            VitrelQuickButtonPrivate& p = *mPrivate;
            p.FollowPixelRatio();
            p.FollowPlace();
          },
          Qt::QueuedConnection);
      break;
    case ItemVisibleHasChanged:
      if (!value.boolValue) {
        d.ForgetEnter();
        d.mPoll.TickSoon();
      }
      break;
    case ItemParentHasChanged:
      // The container's colour; an item taken out of its parent (its
      // parent going) shows nothing until it has another.
      // Its place in the window's device pixels changes as well.
      d.WatchAncestors();
      if (value.item != nullptr && isComponentComplete() && d.DeviceRect().size() != d.mFrame.size()) {
        d.Resize();
      } else if (value.item != nullptr) {
        d.Redraw();
      }
      break;
    case ItemEnabledHasChanged:
      if (!value.boolValue) d.ForgetEnter();
      d.PrepareShown();
      break;
    default: break;
  }
}

void VitrelQuickButton::mousePressEvent(QMouseEvent* event) {
  if (mPrivate->mRules.Take(&QuickInputRules::mousePress, *mPrivate, *event)) return;
  VitrelQuickButtonPrivate& d = *mPrivate;
  // The first button pressed decides where the pointer belongs until every
  // button is up, as on a desktop: the item's presses and releases are
  // those that come while it holds the pointer.
  const bool first = (event->buttons() & ~event->button()) == Qt::NoButton;
  if (!(d.mAcceptedButtons & event->button()) || !(d.mCapture || first)) {
    event->ignore();
    return;
  }
  d.BeginCapture();
  // The second press of a double click comes again as the double click,
  // which the control takes in place of the press.
  if (event->flags().testFlag(Qt::MouseEventCreatedDoubleClick)) return;
  const QPointF at = event->position() * d.PixelRatio();
  if (!d.Deliver(&VitrelButton::UserControl_MouseDown, qt::PointerButton(event->button()), qt::ShiftState(event->modifiers()),
                 static_cast<float>(at.x()), static_cast<float>(at.y()))) {
    return;
  }
  // Qt Quick reports no leave while the button is held: the poll keeps watch.
  if (d.mPoll.IsPaced()) d.mPoll.Pace();
}

void VitrelQuickButtonPrivate::BeginCapture() {
  if (mCapture) return;
  mCapture = true;
  if (QQuickWindow* window = q.window(); window != nullptr) {
    mCaptureWatch.window = window;
    window->installEventFilter(&mCaptureWatch);
  }
}

void VitrelQuickButtonPrivate::EndCapture() {
  mCapture = false;
  if (mCaptureWatch.window != nullptr) mCaptureWatch.window->removeEventFilter(&mCaptureWatch);
  mCaptureWatch.window = nullptr;
}

bool VitrelQuickButtonPrivate::CaptureWatch::eventFilter(QObject*, QEvent* event) {
  // Qt Quick gives a press to the items under the pointer; while the item
  // holds the pointer, a press outside it (of a second button) is the
  // item's, as a desktop's capture has it.
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  VitrelQuickButton& item = button.q;
  const QPointF local = item.mapFromScene(mouse->scenePosition());
  if (!button.mCapture || item.contains(local)) return false;
  QMouseEvent mapped(event->type(), local, mouse->scenePosition(), mouse->globalPosition(), mouse->button(),
                     mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
  if (event->type() == QEvent::MouseButtonPress) {
    item.mousePressEvent(&mapped);
  } else {
    item.mouseDoubleClickEvent(&mapped);
  }
  return true;
}

void VitrelQuickButton::mouseReleaseEvent(QMouseEvent* event) {
  if (mPrivate->mRules.Take(&QuickInputRules::mouseRelease, *mPrivate, *event)) return;
  VitrelQuickButtonPrivate& d = *mPrivate;
  const bool captured = d.mCapture;
  if (event->buttons() == Qt::NoButton) d.EndCapture();
  if (!(d.mAcceptedButtons & event->button()) || !captured) {
    event->ignore();
    return;
  }
  const QPointF at = event->position() * d.PixelRatio();
  d.Deliver(&VitrelButton::UserControl_MouseUp, qt::PointerButton(event->button()), qt::ShiftState(event->modifiers()),
            static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void VitrelQuickButton::mouseDoubleClickEvent(QMouseEvent* event) {
  if (mPrivate->mRules.Take(&QuickInputRules::mouseDoubleClick, *mPrivate, *event)) return;
  VitrelQuickButtonPrivate& d = *mPrivate;
  if (!(d.mAcceptedButtons & event->button())) {
    event->ignore();
    return;
  }
  const QPointer<VitrelQuickButton> alive(this);
  if (!d.Deliver(&VitrelButton::UserControl_DblClick)) return;
  emit doubleClicked();
  if (!alive.isNull() && d.mPoll.IsPaced()) d.mPoll.Pace();
}

void VitrelQuickButton::mouseMoveEvent(QMouseEvent* event) {
  if (mPrivate->mRules.Take(&QuickInputRules::mouseMove, *mPrivate, *event)) return;
  VitrelQuickButtonPrivate& d = *mPrivate;
  const QPointF at = event->position() * d.PixelRatio();
  d.Deliver(&VitrelButton::UserControl_MouseMove, qt::HeldButtons(event->buttons()),
            qt::ShiftState(event->modifiers()), static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void VitrelQuickButton::mouseUngrabEvent() {
  if (mPrivate->mRules.Take(&QuickInputRules::mouseUngrab, *mPrivate)) return;
  mPrivate->EndCapture();
  // Another item or handler took the pointer (a Flickable flicking): no
  // release will come, so the press ends here without a click.
  if (QGuiApplication::mouseButtons() != Qt::NoButton) mPrivate->Cancel();
}

void VitrelQuickButton::hoverEnterEvent(QHoverEvent* event) {
  // The pointer arriving is a move over the control, so that a pointer a
  // closing popup uncovers shows the hover without a move of its own.
  // From here Qt Quick reports the leave, and the poll sleeps.
  VitrelQuickButtonPrivate& d = *mPrivate;
  d.mEnterReported = true;
  const QPointer<VitrelQuickButton> alive(this);
  hoverMoveEvent(event);
  if (!alive.isNull() && d.mPoll.IsPaced()) d.mPoll.Pace();
}

void VitrelQuickButton::hoverMoveEvent(QHoverEvent* event) {
  if (mPrivate->mRules.Take(&QuickInputRules::hoverMove, *mPrivate, *event)) return;
  VitrelQuickButtonPrivate& d = *mPrivate;
  // A pointer button held down over something else keeps the pointer
  // there: its moves are not the item's, as on a desktop.
  if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
  const QPointF at = event->position() * d.PixelRatio();
  d.Deliver(&VitrelButton::UserControl_MouseMove,
            qt::HeldButtons(QGuiApplication::mouseButtons()), qt::ShiftState(event->modifiers()),
            static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void VitrelQuickButton::hoverLeaveEvent(QHoverEvent* event) {
  mPrivate->mEnterReported = false;
  if (mPrivate->mRules.Take(&QuickInputRules::hoverLeave, *mPrivate, *event)) return;
  // Qt Quick reports the leave at once (a popup opening over the item
  // included), so the check the poll would make on its next tick is made
  // now. A tick that still finds the pointer over the item (on a child of
  // it) leaves the poll at its safety pace.
  VitrelQuickButtonPrivate& d = *mPrivate;
  if (!d.mPoll.IsRunning()) return;
  const QPointer<VitrelQuickButton> alive(this);
  d.Tick();
  if (!alive.isNull() && d.mPoll.IsAsleep()) d.mPoll.Pace();
}

void VitrelQuickButton::keyPressEvent(QKeyEvent* event) {
  if (mPrivate->mRules.Take(&QuickInputRules::keyPress, *mPrivate, *event)) return;
  // Every key reaches the control; the ones it does not use go on to the
  // parent.
  const bool uses = qt::UsesKey(event->key());
  if (!mPrivate->Deliver(&VitrelButton::UserControl_KeyDown, qt::KeyCode(event->key()), qt::ShiftState(event->modifiers()))) {
    return;
  }
  event->setAccepted(uses);
}

void VitrelQuickButton::keyReleaseEvent(QKeyEvent* event) {
  if (mPrivate->mRules.Take(&QuickInputRules::keyRelease, *mPrivate, *event)) return;
  const bool uses = qt::UsesKey(event->key());
  event->setAccepted(uses);
  if (event->isAutoRepeat()) return;
  mPrivate->Deliver(&VitrelButton::UserControl_KeyUp, qt::KeyCode(event->key()), qt::ShiftState(event->modifiers()));
}

void VitrelQuickButton::focusInEvent(QFocusEvent* event) {
  QQuickItem::focusInEvent(event);
  if (mPrivate->mRules.Take(&QuickInputRules::focusIn, *mPrivate, *event)) return;
  mPrivate->Deliver(&VitrelButton::UserControl_EnterFocus);
}

void VitrelQuickButton::focusOutEvent(QFocusEvent* event) {
  QQuickItem::focusOutEvent(event);
  if (mPrivate->mRules.Take(&QuickInputRules::focusOut, *mPrivate, *event)) return;
  mPrivate->Deliver(&VitrelButton::UserControl_ExitFocus);
}

void VitrelQuickButton::timerEvent(QTimerEvent* event) {
  if (mPrivate->mRules.Take(&QuickInputRules::timer, *mPrivate, *event)) return;
  VitrelQuickButtonPrivate& d = *mPrivate;
  if (event->timerId() != d.mHoldTimer.timerId()) {
    QQuickItem::timerEvent(event);
    return;
  }
  d.mHoldTimer.stop();
  if (d.mDown) emit pressAndHold();
}

}  // namespace vitrel::quick

// VitrelWidget as a Qt push button: its properties, and QAbstractButton's
// press, release and click signals for what the control does. Qt's events
// reach the control in widget_events.cpp.

#include <vitrel/host/qt/vitrel_widget.h>

#include <QAccessible>
#include <QMouseEvent>
#include <utility>

#include <vitrel/host/qt/accessibility_p.h>
#include <vitrel/host/qt/vitrel_widget_p.h>

namespace vitrel::qt {

VitrelWidget::VitrelWidget(QWidget* parent, bool designMode)
    : QPushButton(parent), mPrivate(std::make_unique<VitrelWidgetPrivate>(*this, designMode)) {
  InstallAccessibility();
  setMouseTracking(true);  // moves arrive without a button held
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_NoSystemBackground);
  // In a layout it takes the width its caption needs and the height of one
  // line, as Qt's push buttons do.
  setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed, QSizePolicy::PushButton));
  resize(VitrelButton::kDesignWidth, VitrelButton::kDesignHeight);
  VitrelWidgetPrivate& d = *mPrivate;
  d.mText = text();
  d.mIconKey = icon().cacheKey();
  d.mIconSize = iconSize();
  d.mCheckable = isCheckable();
  // First of all the slots, so that the control has pressed or clicked by
  // the time anyone else hears of it.
  connect(this, &QAbstractButton::pressed, this, [&d] { d.OnQtPressed(); });
  connect(this, &QAbstractButton::released, this, [&d] { d.OnQtReleased(); });
  d.Open();
}

VitrelWidget::~VitrelWidget() = default;

VitrelButton& VitrelWidget::button() { return *mPrivate->mButton; }
const Status& VitrelWidget::lastStatus() const { return mPrivate->mLastStatus; }
const QImage& VitrelWidget::frame() const { return mPrivate->mFrames.Current(); }

Status VitrelWidget::readProperties(PropertyBag& bag) {
  VitrelWidgetPrivate& d = *mPrivate;
  const bool before = checked();
  const VitrelWidgetPrivate::Plain plain = d.PlainValues();
  VitrelWidgetPrivate::Outcome read = d.Call(&VitrelButton::UserControl_ReadProperties, bag);
  if (!read.alive) return read.status;
  Status status = std::move(read.status);
  if (status.IsOk()) {
    VitrelWidgetPrivate::Outcome resized = d.Call(&VitrelButton::UserControl_Resize);
    if (!resized.alive) return resized.status;
    status = std::move(resized.status);
  }
  d.Keep(status);
  const QPointer<VitrelWidget> alive(this);
  if (checked() != before) {
    if (isCheckable()) {
      QAbstractButton::setChecked(checked());  // toggled comes from here
      // An exclusive group may keep its checked button checked.
      if (!alive.isNull()) d.FollowCheckState();
    } else {
      emit toggled(checked());
    }
    if (alive.isNull()) return status;
  }
  d.AnnounceChanges(plain);
  if (alive.isNull()) return status;
  updateGeometry();
  return status;
}

Status VitrelWidget::writeProperties(PropertyBag& bag) {
  return mPrivate->Call(&VitrelButton::UserControl_WriteProperties, bag).status;
}

// Properties.

VitrelWidgetPrivate::Plain VitrelWidgetPrivate::PlainValues() const {
  return {IsTrue(mButton->DisplayHand()), mButton->ColorBright(), mButton->ColorButtonDown(), mButton->ColorButtonUp(),
          mButton->ColorButtonHover()};
}

void VitrelWidgetPrivate::AnnounceChanges(const Plain& before) {
  const Plain now = PlainValues();
  const struct {
    bool changed;
    void (VitrelWidget::*signal)();
  } notices[] = {{now.displayHand != before.displayHand, &VitrelWidget::DisplayHandChanged},
                 {now.bright != before.bright, &VitrelWidget::ColorBrightChanged},
                 {now.down != before.down, &VitrelWidget::ColorButtonDownChanged},
                 {now.up != before.up, &VitrelWidget::ColorButtonUpChanged},
                 {now.hover != before.hover, &VitrelWidget::ColorButtonHoverChanged}};
  VitrelWidget* widget = &q;
  const QPointer<VitrelWidget> alive(widget);
  for (const auto& notice : notices) {
    if (alive.isNull()) return;  // a slot deleted the widget
    if (notice.changed) emit(widget->*notice.signal)();
  }
}

namespace {

// A property setter of the control's whose change the control does not
// announce: the widget compares and signals.
template <typename Value>
void SetPlain(VitrelWidgetPrivate& d, Status (VitrelButton::*setter)(Value), Value value) {
  const VitrelWidgetPrivate::Plain before = d.PlainValues();
  if (d.Deliver(setter, value)) d.AnnounceChanges(before);
}

}  // namespace

bool VitrelWidget::displayHand() const { return IsTrue(mPrivate->mButton->DisplayHand()); }
void VitrelWidget::setDisplayHand(bool value) { SetPlain(*mPrivate, &VitrelButton::SetDisplayHand, ToBool16(value)); }
QColor VitrelWidget::colorBright() const {
  return ToPropertyColor(mPrivate->mButton->ColorBright(), mPrivate->mColors);
}
void VitrelWidget::setColorBright(const QColor& value) {
  SetPlain(*mPrivate, &VitrelButton::SetColorBright, FromPropertyColor(value));
}
QColor VitrelWidget::colorButtonDown() const {
  return ToPropertyColor(mPrivate->mButton->ColorButtonDown(), mPrivate->mColors);
}
void VitrelWidget::setColorButtonDown(const QColor& value) {
  SetPlain(*mPrivate, &VitrelButton::SetColorButtonDown, FromPropertyColor(value));
}
QColor VitrelWidget::colorButtonUp() const {
  return ToPropertyColor(mPrivate->mButton->ColorButtonUp(), mPrivate->mColors);
}
void VitrelWidget::setColorButtonUp(const QColor& value) {
  SetPlain(*mPrivate, &VitrelButton::SetColorButtonUp, FromPropertyColor(value));
}
QColor VitrelWidget::colorButtonHover() const {
  return ToPropertyColor(mPrivate->mButton->ColorButtonHover(), mPrivate->mColors);
}
void VitrelWidget::setColorButtonHover(const QColor& value) {
  SetPlain(*mPrivate, &VitrelButton::SetColorButtonHover, FromPropertyColor(value));
}

QPixmap VitrelWidget::picture() const { return mPrivate->mPicture; }

void VitrelWidget::setPicture(const QPixmap& value) {
  VitrelWidgetPrivate& d = *mPrivate;
  const QPointer<VitrelWidget> alive(this);
  d.mPictureFromIcon = false;
  d.SetPictureOf(value);
  if (alive.isNull()) return;
  // The icon is the same picture.
  QAbstractButton::setIcon(value.isNull() ? QIcon() : QIcon(value));
  d.mIconKey = icon().cacheKey();
  emit iconChanged();
}

void VitrelWidgetPrivate::SetPictureOf(const QPixmap& pixmap) {
  mPicture = pixmap;
  mPictureMade = nullptr;
  if (pixmap.isNull()) {
    Deliver(&VitrelButton::SetPicture, nullptr);
    return;
  }
  auto picture = PictureOfPixmap(pixmap);
  if (!picture.IsOk()) {
    Keep(picture.GetStatus());
    return;
  }
  mPictureMade = picture.Value();
  Deliver(&VitrelButton::SetPicture, picture.Value());
}

void VitrelWidget::setIcon(const QIcon& icon) {
  QAbstractButton::setIcon(icon);
  mPrivate->FollowButton();
}

void VitrelWidget::setIconSize(const QSize& size) {
  QAbstractButton::setIconSize(size);
  mPrivate->FollowButton();
}

void VitrelWidgetPrivate::TakeIcon() {
  const QIcon icon = q.icon();
  mIconKey = icon.cacheKey();
  // In device pixels, so that the picture is sharp at any scale.
  const QPixmap pixmap = icon.isNull() ? QPixmap() : icon.pixmap(q.iconSize(), PixelRatio());
  const QPointer<VitrelWidget> alive(&q);
  SetPictureOf(pixmap);
  if (alive.isNull()) return;
  mPictureFromIcon = !pixmap.isNull();
  emit q.iconChanged();
}

bool VitrelWidget::checked() const { return IsTrue(mPrivate->mButton->Checked()); }

void VitrelWidget::setChecked(bool value) {
  VitrelWidgetPrivate& d = *mPrivate;
  if (!d.FollowButton()) return;
  if (isCheckable()) {
    // One value: QAbstractButton's, which an exclusive group may refuse to
    // clear; checkStateSet brings it to the control.
    QAbstractButton::setChecked(value);
    return;
  }
  // The control announces Checked before storing it, on every write;
  // toggled follows a change of the stored value, as Qt's buttons do.
  const bool before = checked();
  if (!d.Deliver(&VitrelButton::SetChecked, ToBool16(value))) return;
  if (checked() != before) {
    QAccessible::State changed;
    changed.checkable = changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    emit toggled(checked());
  }
}

void VitrelWidget::setCheckable(bool checkable) {
  QAbstractButton::setCheckable(checkable);
  mPrivate->FollowButton();
}

bool VitrelWidgetPrivate::FollowCheckState() {
  if (!q.isCheckable() || IsTrue(mButton->Checked()) == q.isChecked()) return true;
  return Deliver(&VitrelButton::SetChecked, ToBool16(q.isChecked()));
}

void VitrelWidget::checkStateSet() { mPrivate->FollowCheckState(); }

void VitrelWidget::nextCheckState() {
  // A click toggles a checkable button; an exclusive group also comes here
  // to clear the button that was checked.
  const QPointer<VitrelWidget> alive(this);
  QPushButton::nextCheckState();
  if (!alive.isNull()) mPrivate->FollowCheckState();
}

bool VitrelWidgetPrivate::FollowButton() {
  const QPointer<VitrelWidget> alive(&q);
  if (q.isCheckable() != mCheckable) {
    mCheckable = q.isCheckable();
    // QAbstractButton clears its checked state either way. A button made
    // checkable keeps the checked look it had; one made plain loses it.
    if (mCheckable && IsTrue(mButton->Checked())) {
      q.QAbstractButton::setChecked(true);
    } else if (!mCheckable && IsTrue(mButton->Checked())) {
      if (!Deliver(&VitrelButton::SetChecked, ToBool16(false))) return false;
    }
    if (alive.isNull()) return false;
    emit q.checkableChanged();
    if (alive.isNull()) return false;
  }
  if (q.text() != mText) {
    TakeText();
    if (alive.isNull()) return false;
  }
  const bool iconChanged = q.icon().cacheKey() != mIconKey;
  const bool sizeChanged = q.iconSize() != mIconSize;
  mIconSize = q.iconSize();
  if (iconChanged || (sizeChanged && mPictureFromIcon)) {
    TakeIcon();
    if (alive.isNull()) return false;
  }
  if (sizeChanged) {
    emit q.iconSizeChanged();
    if (alive.isNull()) return false;
  }
  return true;
}

void VitrelWidgetPrivate::TakeText() {
  mText = q.text();
  mMnemonic = SplitMnemonic(mText);
  const std::string shown = mMnemonic.shown.toStdString();
  const QPointer<VitrelWidget> alive(&q);
  if (shown != mButton->Caption()) {
    if (!Deliver(&VitrelButton::SetCaption, shown)) return;
  } else {
    q.update();  // the mnemonic's underline may have moved
  }
  emit q.textChanged();
}

void VitrelWidget::setText(const QString& text) {
  QAbstractButton::setText(text);
  mPrivate->FollowButton();
}

VitrelWidget::Style VitrelWidget::buttonStyle() const { return static_cast<Style>(mPrivate->mButton->Style()); }
void VitrelWidget::setButtonStyle(Style value) {
  mPrivate->Deliver(&VitrelButton::SetStyle, static_cast<eStyle>(value));
}
VitrelWidget::Alignment VitrelWidget::pictureAlignment() const {
  return static_cast<Alignment>(mPrivate->mButton->PictureAlignment());
}
void VitrelWidget::setPictureAlignment(Alignment value) {
  mPrivate->Deliver(&VitrelButton::SetPictureAlignment, static_cast<eAlignment>(value));
}
QString VitrelWidget::caption() const { return QString::fromStdString(mPrivate->mButton->Caption()); }
void VitrelWidget::setCaption(const QString& value) {
  if (!mPrivate->FollowButton()) return;
  mPrivate->Deliver(&VitrelButton::SetCaption, value.toStdString());
}

Qt::MouseButtons VitrelWidget::acceptedButtons() const { return mPrivate->mAcceptedButtons; }
void VitrelWidget::setAcceptedButtons(Qt::MouseButtons buttons) {
  if (buttons == mPrivate->mAcceptedButtons) return;
  mPrivate->mAcceptedButtons = buttons;
  emit acceptedButtonsChanged();
}

// Presses and clicks.

bool VitrelWidgetPrivate::FinishInput() {
  const bool press = std::exchange(mPressDrawn, false);
  const bool click = std::exchange(mClickRaised, false);
  if (mQtClick) return true;  // Qt's click() raises its own signals
  const QPointer<VitrelWidget> alive(&q);
  // The signals belong to the notification: no tick comes between.
  ++mSignalling;
  if (click) {
    // Every click ends a press, as on Qt's buttons: one that never began
    // (Enter released after the focus came) or that ended when the pointer
    // was dragged off begins first.
    if (!mDown) q.beginQtPress();
    if (!alive.isNull()) q.endQtPress(true);
  } else if (press && !mDown) {
    q.beginQtPress();
  } else if (mDown && mLastAsked != eState::ePressed) {
    // The pressed look ended without a click: the focus went, or the
    // pointer was dragged off.
    q.endQtPress(false);
  }
  if (alive.isNull()) return false;
  --mSignalling;
  return true;
}

void VitrelWidget::beginQtPress() {
  VitrelWidgetPrivate& d = *mPrivate;
  const QPointF centre = QRectF(rect()).center();
  QMouseEvent press(QEvent::MouseButtonPress, centre, mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  const QPointer<VitrelWidget> alive(this);
  d.mDown = true;
  d.mOwnSignals = d.mSynthetic = true;
  QAbstractButton::mousePressEvent(&press);  // setDown(true) and pressed
  if (!alive.isNull()) d.mOwnSignals = d.mSynthetic = false;
}

void VitrelWidget::endQtPress(bool click) {
  VitrelWidgetPrivate& d = *mPrivate;
  const QPointer<VitrelWidget> alive(this);
  d.mDown = false;
  d.mOwnSignals = true;
  if (click) {
    // QAbstractButton's release over the button: the toggle of a checkable
    // button, released and clicked, and the group's signals.
    const QPointF centre = QRectF(rect()).center();
    QMouseEvent release(QEvent::MouseButtonRelease, centre, mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    d.mSynthetic = true;
    // A click() of the program's while the pointer held the button ended
    // QAbstractButton's press; this release still clicks.
    if (!isDown()) setDown(true);
    QAbstractButton::mouseReleaseEvent(&release);
  } else {
    // QAbstractButton's way of ending a press without a click.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QAbstractButton::focusOutEvent(&out);
  }
  if (!alive.isNull()) d.mOwnSignals = d.mSynthetic = false;
}

void VitrelWidgetPrivate::OnQtPressed() {
  if (mOwnSignals) {
    mOwnSignals = false;  // a slot of pressed may click the button itself
    return;
  }
  if (mQtClick) return;
  // click() or animateClick(): the control is pressed by the keyboard path
  // now and clicks when Qt releases.
  mQtClick = true;
  Deliver(&VitrelButton::UserControl_KeyDown, interaction::kKeyEnter, std::int16_t{0});
}

void VitrelWidgetPrivate::OnQtReleased() {
  if (mOwnSignals) {
    mOwnSignals = false;
    return;
  }
  if (!mQtClick) return;
  if (!Deliver(&VitrelButton::UserControl_KeyUp, interaction::kKeyEnter, std::int16_t{0})) return;
  mQtClick = false;
  mPressDrawn = mClickRaised = false;
}

void VitrelWidgetPrivate::Press() {
  // Down and up as the Enter key gives them: a click, without the pointer.
  if (!Deliver(&VitrelButton::UserControl_KeyDown, interaction::kKeyEnter, std::int16_t{0})) return;
  Deliver(&VitrelButton::UserControl_KeyUp, interaction::kKeyEnter, std::int16_t{0});
}

bool VitrelWidget::hitButton(const QPoint& pos) const {
  // Only the widget's own press and release reach QAbstractButton's
  // handlers; the widget's shape is its mask.
  return mPrivate->mSynthetic || (rect().contains(pos) && (mask().isEmpty() || mask().contains(pos)));
}

void VitrelWidget::timerEvent(QTimerEvent* event) {
  // The control has no repeat: a held press clicks once, on release.
  if (autoRepeat() && mPrivate->mDown) return;
  QPushButton::timerEvent(event);
}

// Size hints.

QSize VitrelWidget::sizeHint() const {
  const_cast<VitrelWidgetPrivate&>(*mPrivate).FollowButton();
  return mPrivate->HintFor(false);
}
QSize VitrelWidget::minimumSizeHint() const {
  const_cast<VitrelWidgetPrivate&>(*mPrivate).FollowButton();
  return mPrivate->HintFor(true);
}

QSize VitrelWidgetPrivate::HintFor(bool minimum) const {
  return mHints.For(*mButton, mFont, q.font(), &q, OwnRatioOf(mButton->Picture()), minimum);
}

}  // namespace vitrel::qt

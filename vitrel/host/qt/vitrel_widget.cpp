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
  connect(this, &QAbstractButton::pressed, this, [&d] { d.mInput->qtPressed(d); });
  connect(this, &QAbstractButton::released, this, [&d] { d.mInput->qtReleased(d); });
  d.Open();
}

VitrelWidget::VitrelWidget(const QString& text, QWidget* parent) : VitrelWidget(parent) { setText(text); }

VitrelWidget::VitrelWidget(const QIcon& icon, const QString& text, QWidget* parent) : VitrelWidget(parent) {
  setText(text);
  setIcon(icon);
}

VitrelWidget::~VitrelWidget() = default;

VitrelButton& VitrelWidget::button() { return *mPrivate->mButton; }
const Status& VitrelWidget::lastStatus() const { return mPrivate->mLastStatus; }
const QImage& VitrelWidget::frame() const { return mPrivate->mFrames.Current(); }

Status VitrelWidget::readProperties(PropertyBag& bag) {
  VitrelWidgetPrivate& d = *mPrivate;
  const bool before = checked();
  const VitrelWidgetPrivate::Unannounced unannounced = d.UnannouncedValues();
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
  d.AnnounceChanges(unannounced);
  if (alive.isNull()) return status;
  updateGeometry();
  return status;
}

Status VitrelWidget::writeProperties(PropertyBag& bag) {
  return mPrivate->Call(&VitrelButton::UserControl_WriteProperties, bag).status;
}

// Properties.

namespace {

// A value of the control's as the widget's property gives it, and back.
bool ToQt(Bool16 value, const ColorTranslator&) { return IsTrue(value); }
QColor ToQt(Color value, const ColorTranslator& colors) { return ToPropertyColor(value, colors); }
VitrelWidget::Style ToQt(eStyle value, const ColorTranslator&) { return static_cast<VitrelWidget::Style>(value); }
VitrelWidget::Alignment ToQt(eAlignment value, const ColorTranslator&) {
  return static_cast<VitrelWidget::Alignment>(value);
}
Bool16 FromQt(bool value) { return ToBool16(value); }
Color FromQt(const QColor& value) { return FromPropertyColor(value); }
eStyle FromQt(VitrelWidget::Style value) { return static_cast<eStyle>(value); }
eAlignment FromQt(VitrelWidget::Alignment value) { return static_cast<eAlignment>(value); }

// The change signal of the property at `index` in the property table.
void EmitChanged(VitrelWidget& widget, std::size_t index) {
  std::size_t row = 0;
#define VITREL_QT_EMIT_CHANGED(Name, ...) \
  if (index == row++) {                   \
    emit widget.Name##Changed();          \
    return;                               \
  }
  VITREL_PROPERTIES(VITREL_QT_EMIT_CHANGED)
#undef VITREL_QT_EMIT_CHANGED
}

// Whether a property's Qt value stayed: a Boolean by its truth, as the
// widget's bool gives it, anything else as stored.
bool Stayed(const PropertyValue& before, const PropertyValue& now) {
  const auto* a = std::get_if<BagBool>(&before);
  const auto* b = std::get_if<BagBool>(&now);
  if (a != nullptr && b != nullptr) return IsTrue(a->value) == IsTrue(b->value);
  return SameValue(before, now);
}

}  // namespace

void VitrelWidgetPrivate::AnnounceChanged(std::string_view name) {
  const PropertyRow* row = FindProperty(name);
  if (row != nullptr) EmitChanged(q, static_cast<std::size_t>(row - AllProperties().data()));
}

VitrelWidgetPrivate::Unannounced VitrelWidgetPrivate::UnannouncedValues() const {
  Unannounced values;
  const auto rows = AllProperties();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].notifiesChange) values[i] = rows[i].get(*mButton);
  }
  return values;
}

void VitrelWidgetPrivate::AnnounceChanges(const Unannounced& before) {
  const Unannounced now = UnannouncedValues();
  VitrelWidget* widget = &q;
  const QPointer<VitrelWidget> alive(widget);
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (alive.isNull()) return;  // a slot deleted the widget
    if (!Stayed(before[i], now[i])) EmitChanged(*widget, i);
  }
}

template <PropertyNotice kNotice, typename Value>
void VitrelWidgetPrivate::SetProperty(Status (VitrelButton::*setter)(Value), Value value) {
  if constexpr (kNotice == PropertyNotice::kAnnounced) {
    // The control tells the widget (PropertyChanged), which signals.
    Deliver(setter, std::move(value));
  } else {
    // The control announces nothing: the widget compares and signals.
    const Unannounced before = UnannouncedValues();
    if (Deliver(setter, std::move(value))) AnnounceChanges(before);
  }
}

// The accessors of the rows whose Qt column is Value; those of the rows it
// says Own are written below.
#define VITREL_QT_ACCESSORS_Own(Name, Type, Notice, QtType, camel, qtSetter)
#define VITREL_QT_ACCESSORS_Value(Name, Type, Notice, QtType, camel, qtSetter)                                     \
  auto VitrelWidget::camel() const->QtType { return ToQt(mPrivate->mButton->Name(), mPrivate->mColors); }          \
  void VitrelWidget::qtSetter(PropertyArg<QtType> value) {                                                         \
    mPrivate->SetProperty<PropertyNotice::k##Notice, Type>(&VitrelButton::Set##Name, FromQt(value));               \
  }
#define VITREL_QT_ACCESSORS(Name, Type, Bag, Setter, Notice, Default, Flags, Option, Help, camel, dashed, qtSetter, \
                            QtType, Qt, ...)                                                                      \
  VITREL_QT_ACCESSORS_##Qt(Name, Type, Notice, QtType, camel, qtSetter)
VITREL_PROPERTIES(VITREL_QT_ACCESSORS)
#undef VITREL_QT_ACCESSORS
#undef VITREL_QT_ACCESSORS_Value
#undef VITREL_QT_ACCESSORS_Own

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
    // checkable keeps the checked look it had; one no longer checkable loses it.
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

bool VitrelWidgetPrivate::FinishControlInput() {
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
  } else if (mDown && mLastAsked != eState::ePressed && !mKeepPress &&
             !(mPressedAgain && mLastAsked == eState::eHover)) {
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
  if (alive.isNull()) return;
  d.mOwnSignals = d.mSynthetic = false;
  // A button with a menu popped it from pressed and is back once it
  // closed: QPushButton ended the press without a click, and so does the
  // widget. The pressed look ends now, and the press's release clicks
  // nothing.
  if (menu() != nullptr && !isDown()) {
    d.mDown = false;
    d.mMenuShown = true;
    d.Deliver(&VitrelButton::RefreshButton, underMouse() ? eState::eHover : eState::eNormal);
  }
}

void VitrelWidget::endQtPress(bool click) {
  VitrelWidgetPrivate& d = *mPrivate;
  const QPointer<VitrelWidget> alive(this);
  d.mDown = d.mPressedAgain = false;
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

void VitrelWidgetPrivate::PressAsEnter() {
  // Down and up as the Enter key gives them: a click, without the pointer.
  if (!Deliver(&VitrelButton::UserControl_KeyDown, interaction::kKeyEnter, std::int16_t{0})) return;
  Deliver(&VitrelButton::UserControl_KeyUp, interaction::kKeyEnter, std::int16_t{0});
}

bool VitrelWidget::hitButton(const QPoint& pos) const { return mPrivate->mInput->hit(*mPrivate, pos); }

void VitrelWidget::timerEvent(QTimerEvent* event) { mPrivate->mInput->timer(*mPrivate, *event); }

// Size hints.

QSize VitrelWidget::sizeHint() const {
  const_cast<VitrelWidgetPrivate&>(*mPrivate).FollowButton();
  return mPrivate->HintFor(false);
}
QSize VitrelWidget::minimumSizeHint() const {
  const_cast<VitrelWidgetPrivate&>(*mPrivate).FollowButton();
  return mPrivate->HintFor(true);
}

QSize VitrelWidgetPrivate::ControlHintFor(bool minimum) const {
  return mHints.For(*mButton, mFont, q.font(), &q, OwnRatioOf(mButton->Picture()), minimum);
}

}  // namespace vitrel::qt

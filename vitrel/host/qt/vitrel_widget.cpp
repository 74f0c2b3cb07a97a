// VitrelWidget as a Qt push button: its properties, Qt's events turned into
// the control's notifications, and QAbstractButton's press, release and
// click signals for what the control does.

#include <vitrel/host/qt/vitrel_widget.h>

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include <vitrel/base/numeric.h>
#include <vitrel/host/qt/accessibility_p.h>
#include <vitrel/host/qt/vitrel_widget_p.h>
#include <vitrel/render/caption.h>
#include <vitrel/render/styles.h>

namespace vitrel::qt {

namespace {

std::int16_t Buttons(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

std::int16_t Shift(Qt::KeyboardModifiers modifiers) {
  return static_cast<std::int16_t>((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                                   (modifiers & Qt::AltModifier ? 4 : 0));
}

// The keys the control acts on; Qt's parent widgets get the others.
bool UsesKey(int key) { return KeyCode(key) == interaction::kKeyEnter; }

}  // namespace

std::int16_t KeyCode(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Space: return 32;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: break;
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return static_cast<std::int16_t>(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<std::int16_t>(112 + (key - Qt::Key_F1));
  return 0;
}

Mnemonic SplitMnemonic(const QString& text) {
  Mnemonic out;
  out.shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') {
      out.shown += text[i];
      continue;
    }
    if (++i == text.size()) break;  // a lone "&" at the end
    if (text[i] != u'&' && out.index < 0) out.index = static_cast<int>(out.shown.size());
    out.shown += text[i];
  }
  return out;
}

QString EscapeMnemonics(const QString& shown) {
  QString text = shown;
  return text.replace(u'&', QStringLiteral("&&"));
}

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
const QImage& VitrelWidget::frame() const { return mPrivate->mFrame; }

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
                            QtType, Qt)                                                                           \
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
  // The caption, measured as the control prints it; an empty one still
  // takes a line, so that buttons in a row share a height.
  int textW = 0, textH = 0;
  const std::string caption = mButton->Caption();
  if (mFont != nullptr) {
    // A layout asks for both hints, and again after every change of
    // geometry: the caption is laid out once for each caption and font.
    if (mCaptionSize.font != mFont || mCaptionSize.caption != caption) {
      mCaptionSize.font = mFont;
      mCaptionSize.caption = caption;
      if (!caption.empty()) {
        mCaptionSize.width = RoundToInt(mFont->TextWidth(caption));
        mCaptionSize.height = RoundToInt(mFont->TextHeight(caption));
      } else {
        mCaptionSize.width = 0;
        mCaptionSize.height = mFont->LineHeight();
      }
    }
    textW = mCaptionSize.width;
    textH = mCaptionSize.height;
  } else {
    const QSize text = q.fontMetrics().size(0, QString::fromStdString(caption));
    textW = text.width();
    textH = std::max(text.height(), q.fontMetrics().height());
  }
  int picW = 0, picH = 0;
  if (const auto& picture = mButton->Picture(); picture != nullptr) {
    // In the widget's pixels: a pixmap of two pixels to one takes half.
    const double own = OwnRatioOf(picture);
    picW = RoundToInt(static_cast<float>(HimetricToPixels(static_cast<float>(picture->Width())) / own));
    picH = RoundToInt(static_cast<float>(HimetricToPixels(static_cast<float>(picture->Height())) / own));
  }
  const bool beside = mButton->PictureAlignment() == eAlignment::PIC_LEFT ||
                      mButton->PictureAlignment() == eAlignment::PIC_RIGHT;

  // Above and below: the frame and the style's air.
  const int pad = HintPad(mButton->Style(), minimum);
  const int height = (beside ? std::max(textH, picH) : textH + picH) + 2 * pad;
  // The rounded styles take their corner radius from the height; the
  // picture beside the caption is inset by it (by 8 while it is 0).
  const int radius = HintedCornerRadius(mButton->Style(), height).value_or(mButton->CornerRadius());
  const int side = minimum ? std::max(4, radius / 2) : std::max(12, radius + 4);
  int width = std::max(textW, picW) + 2 * side;
  if (beside && picW > 0) {
    // The caption stays centred: room for the picture on both sides.
    const int inset = radius != 0 ? radius : 8;
    width = std::max(width, textW + 2 * (inset + picW + (minimum ? 2 : 4)));
  }
  return {width, height};
}

// Qt's events, each to its notification.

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
      (mPrivate->DeviceRect().size() != mPrivate->mFrame.size() || !mPrivate->FrameShift().isNull())) {
    if (!mPrivate->Deliver(&VitrelButton::UserControl_Resize)) return true;
  }
  switch (event->type()) {
    // What may take the widget from under a pointer resting on it.
    case QEvent::Move:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
    case QEvent::WindowBlocked: mPrivate->TickSoon(); break;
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
  return QPushButton::event(event);
}

QRect VitrelWidgetPrivate::MnemonicUnderline() {
  const Mnemonic& mnemonic = mMnemonic;
  const std::string caption = mButton->Caption();
  if (mnemonic.index < 0 || mDeviceFont == nullptr || mnemonic.shown.toStdString() != caption) return {};
  // Where the control prints the caption, as it lays it out.
  CaptionMetrics metrics;
  metrics.cw = DeviceRect().width();
  metrics.ch = DeviceRect().height();
  metrics.textW = RoundToInt(mDeviceFont->TextWidth(caption));
  metrics.textH = RoundToInt(mDeviceFont->TextHeight(caption));
  if (const PictureRef drawn = BufferPicture(mButton->Picture()); drawn != nullptr) {
    metrics.picW = RoundToInt(HimetricToPixels(static_cast<float>(drawn->Width())));
    metrics.picH = RoundToInt(HimetricToPixels(static_cast<float>(drawn->Height())));
  }
  const CaptionLayout layout =
      LayoutCaption(metrics, static_cast<std::int32_t>(mButton->PictureAlignment()), mButton->CornerRadius());
  if (!layout.drawn) return {};
  const QString before = mnemonic.shown.left(mnemonic.index);
  const int line = static_cast<int>(before.count(u'\n'));
  const QString lineStart = before.mid(before.lastIndexOf(u'\n') + 1);
  const int thickness = std::max(1, static_cast<int>(std::lround(PixelRatio())));
  const int x = layout.captionX + RoundToInt(mDeviceFont->TextWidth(lineStart.toStdString()));
  const int width = RoundToInt(mDeviceFont->TextWidth(mnemonic.shown.mid(mnemonic.index, 1).toStdString()));
  const int y = layout.captionY + line * mDeviceFont->LineHeight() + mDeviceFont->Ascender() + thickness;
  return {x, y, width, thickness};
}

void VitrelWidget::paintEvent(QPaintEvent*) {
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
    if (shift != d.mShapeShift || d.DeviceRect().size() != d.mFrame.size()) {
      QMetaObject::invokeMethod(
          this, [this] { mPrivate->Deliver(&VitrelButton::UserControl_Resize); }, Qt::QueuedConnection);
    }
  }
  d.DrawFrame(painter, origin, isEnabled() ? d.mFrame : d.DisabledFrame());
  // The mnemonic's underline, where the platform underlines shortcuts: in
  // the caption's black, dimmed as the frame is.
  if (d.mMnemonic.index < 0 || style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) == 0) return;
  const QRect line = d.MnemonicUnderline();
  if (line.isEmpty()) return;
  const QColor face = ToQColor(d.mDisabled.face);
  const QColor ink = isEnabled() ? QColor(Qt::black) : QColor(face.red() / 2, face.green() / 2, face.blue() / 2);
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

void VitrelWidget::mousePressEvent(QMouseEvent* event) {
  if (!mPrivate->Accepts(*event)) return;
  const QPointF at = event->position() * mPrivate->PixelRatio();
  if (!mPrivate->Deliver(&VitrelButton::UserControl_MouseDown, Buttons(event->button()), Shift(event->modifiers()),
                         static_cast<float>(at.x()), static_cast<float>(at.y()))) {
    return;
  }
  // Qt reports no leave while the button is held: the poll keeps watch.
  if (mPrivate->mPollPaced) mPrivate->PacePoll();
}

void VitrelWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!mPrivate->Accepts(*event)) return;
  const QPointF at = event->position() * mPrivate->PixelRatio();
  mPrivate->Deliver(&VitrelButton::UserControl_MouseUp, Buttons(event->button()), Shift(event->modifiers()),
                    static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void VitrelWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!mPrivate->Accepts(*event)) return;
  // Qt sends the second press of a double click as this event, in place of
  // a press, as the control expects.
  if (mPrivate->Deliver(&VitrelButton::UserControl_DblClick) && mPrivate->mPollPaced) mPrivate->PacePoll();
}

void VitrelWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position() * mPrivate->PixelRatio();
  mPrivate->Deliver(&VitrelButton::UserControl_MouseMove, static_cast<std::int16_t>(event->buttons().toInt() & 7),
                    Shift(event->modifiers()), static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void VitrelWidget::enterEvent(QEnterEvent* event) {
  // The pointer arriving is a move over the control, so that a pointer that
  // a closing popup uncovers, with no move of its own, shows the hover. Qt
  // goes on using the widget after its Enter, where a slot of mouseEntered
  // may delete it, so the move comes from the event loop, if the pointer is
  // still there.
  QMetaObject::invokeMethod(
      this,
      [this, modifiers = event->modifiers()] {
        const QPoint at = mapFromGlobal(QCursor::pos());
        if (QApplication::widgetAt(QCursor::pos()) != this) return;
        const QPointF device = QPointF(at) * mPrivate->PixelRatio();
        mPrivate->Deliver(&VitrelButton::UserControl_MouseMove,
                          static_cast<std::int16_t>(QGuiApplication::mouseButtons().toInt() & 7), Shift(modifiers),
                          static_cast<float>(device.x()), static_cast<float>(device.y()));
      },
      Qt::QueuedConnection);
  QPushButton::enterEvent(event);
}

void VitrelWidget::keyPressEvent(QKeyEvent* event) {
  // Every key reaches the control; the ones it does not use go on to the
  // parent (Escape to the dialog, the window's shortcuts).
  const bool uses = UsesKey(event->key());
  if (!mPrivate->Deliver(&VitrelButton::UserControl_KeyDown, KeyCode(event->key()), Shift(event->modifiers()))) return;
  event->setAccepted(uses);
}

void VitrelWidget::keyReleaseEvent(QKeyEvent* event) {
  const bool uses = UsesKey(event->key());
  event->setAccepted(uses);
  // A held key repeats as a release and a press each time; the control
  // hears the presses only, and one release when the key comes up.
  if (event->isAutoRepeat()) return;
  mPrivate->Deliver(&VitrelButton::UserControl_KeyUp, KeyCode(event->key()), Shift(event->modifiers()));
}

void VitrelWidget::leaveEvent(QEvent*) {
  // Qt reports the leave at once, so the check the poll would make on its
  // next tick is made now. The tick decides as any tick does: a pointer that
  // went onto a child of the widget, for one, is outside only for the tick.
  if (mPrivate->mTimer.isActive()) mPrivate->Tick();
}

void VitrelWidget::focusInEvent(QFocusEvent* event) {
  if (!mPrivate->Deliver(&VitrelButton::UserControl_EnterFocus)) return;
  QPushButton::focusInEvent(event);  // an auto-default button becomes the dialog's default
}

void VitrelWidget::focusOutEvent(QFocusEvent* event) {
  if (!mPrivate->Deliver(&VitrelButton::UserControl_ExitFocus)) return;
  QPushButton::focusOutEvent(event);
}

void VitrelWidget::changeEvent(QEvent* event) {
  VitrelWidgetPrivate& d = *mPrivate;
  switch (event->type()) {
    case QEvent::FontChange:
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

std::shared_ptr<Font> VitrelWidgetPrivate::MakeBufferFont(double scale) const {
  // Until a font is chosen for the widget, a parent or the application, the
  // caption keeps the control's own font, whatever the platform's default.
  FontChoice choice;
  // On a screen of more than one device pixel to a pixel the buffer has
  // that many more pixels, and the font as many more to the point.
  choice.dpi = std::max(1, static_cast<int>(std::lround(choice.dpi * scale)));
  if (q.font() == QFontDatabase::systemFont(QFontDatabase::GeneralFont)) {
    if (auto loaded = Font::Load(choice); loaded.IsOk()) return std::move(loaded).TakeValue();
    return nullptr;
  }
  const QFontInfo info(q.font());
  // fontconfig's pattern syntax: a family name escapes its separators.
  std::string pattern;
  for (const QChar c : info.family()) {
    if (c == ':' || c == '-' || c == ',' || c == '\\') pattern += '\\';
    pattern += QString(c).toStdString();
  }
  if (info.bold()) pattern += ":bold";
  if (info.italic()) pattern += ":italic";
  choice.family = pattern;
  // Points at the widget's logical resolution, the size Qt's own text has.
  const int dpi = std::max(1, q.logicalDpiY());
  choice.pointSize = info.pointSizeF() > 0 ? info.pointSizeF() : info.pixelSize() * 72.0 / dpi;
  choice.dpi = std::max(1, static_cast<int>(std::lround(dpi * scale)));
  if (auto loaded = Font::Load(choice); loaded.IsOk()) return std::move(loaded).TakeValue();
  FontChoice fallbackChoice;
  fallbackChoice.dpi = std::max(1, static_cast<int>(std::lround(fallbackChoice.dpi * scale)));
  if (auto fallback = Font::Load(fallbackChoice); fallback.IsOk()) return std::move(fallback).TakeValue();
  return nullptr;
}

}  // namespace vitrel::qt

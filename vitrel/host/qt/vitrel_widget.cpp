#include <vitrel/host/qt/vitrel_widget.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBitmap>
#include <QBuffer>
#include <QCursor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <mutex>

#include <vitrel/base/numeric.h>
#include <vitrel/render/image_io.h>
#include <vitrel/render/styles.h>

namespace vitrel::qt {

namespace {

constexpr std::string_view kName = VitrelButton::kClassName;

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

}  // namespace

// What a screen reader sees: a push button named by its caption, described
// by its tool tip, that can be pressed and focused.
class VitrelAccessible final : public QAccessibleWidget {
 public:
  explicit VitrelAccessible(VitrelWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {}

  [[nodiscard]] QString text(QAccessible::Text t) const override {
    const VitrelWidget* button = Button();
    switch (t) {
      case QAccessible::Name:
        return !button->accessibleName().isEmpty() ? button->accessibleName() : button->caption();
      case QAccessible::Description:
        return !button->accessibleDescription().isEmpty() ? button->accessibleDescription() : button->toolTip();
      default: return QAccessibleWidget::text(t);
    }
  }

  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    const VitrelWidget* button = Button();
    state.pressed = button->IsDrawnPressed();
    state.checkable = button->checked();  // only a checked button shows it
    state.checked = button->checked();
    return state;
  }

  [[nodiscard]] QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (widget()->isEnabled()) names.prepend(pressAction());
    return names;
  }

  void doAction(const QString& name) override {
    if (name == pressAction() && widget()->isEnabled()) {
      Button()->Press();
      return;
    }
    QAccessibleWidget::doAction(name);
  }

 private:
  [[nodiscard]] VitrelWidget* Button() const { return static_cast<VitrelWidget*>(widget()); }
};

namespace {

QAccessibleInterface* AccessibleFactory(const QString& key, QObject* object) {
  if (key == QLatin1String(VitrelWidget::staticMetaObject.className())) {
    if (auto* widget = qobject_cast<VitrelWidget*>(object); widget != nullptr) return new VitrelAccessible(widget);
  }
  return nullptr;
}

}  // namespace

QColor ToQColor(Color color) { return QColor(color.Red(), color.Green(), color.Blue()); }

Color FromQColor(const QColor& color) {
  return Color::FromRgb(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                        static_cast<std::uint8_t>(color.blue()));
}

namespace {
constexpr int kSystemAlpha = 254;  // the alpha of system colour 0
}  // namespace

QColor ToPropertyColor(Color stored, const ColorTranslator& translator) {
  auto plain = TranslateColor(&translator, stored);
  QColor color = ToQColor(plain.IsOk() ? plain.Value() : Color());
  if (stored.IsSystem() && stored.SystemIndex() < SystemColorTable::kCount) {
    color.setAlpha(kSystemAlpha - stored.SystemIndex());
  }
  return color;
}

Color FromPropertyColor(const QColor& color) {
  const int index = kSystemAlpha - color.alpha();
  if (color.isValid() && index >= 0 && index < SystemColorTable::kCount) {
    return Color::System(static_cast<std::uint16_t>(index));
  }
  return FromQColor(color);
}

QImage ToQImage(const Image& image) {
  QImage out;
  (void)ConvertFrame(image, out);
  return out;
}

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

std::uint64_t PaletteColors::Generation() const {
  return static_cast<std::uint64_t>(QGuiApplication::palette().cacheKey());
}

Result<Color> PaletteColors::TranslateSystemColor(Color color) const {
  if (color.IsPlain()) return color;
  static const SystemColorTable kClassic;
  if (!color.IsSystem()) return kClassic.TranslateSystemColor(color);
  const QPalette palette = QGuiApplication::palette();
  const auto role = [&](QPalette::ColorRole r, QPalette::ColorGroup group = QPalette::Active) -> Result<Color> {
    return FromQColor(palette.color(group, r));
  };
  switch (color.SystemIndex()) {
    case 4: case 15: case 22: case 30: return role(QPalette::Button);
    case 5: return role(QPalette::Base);
    case 7: case 8: return role(QPalette::Text);
    case 13: case 29: return role(QPalette::Highlight);
    case 14: return role(QPalette::HighlightedText);
    case 16: return role(QPalette::Dark);
    case 17: return role(QPalette::Text, QPalette::Disabled);
    case 18: return role(QPalette::ButtonText);
    case 20: return role(QPalette::Light);
    case 21: return role(QPalette::Shadow);
    case 23: return role(QPalette::ToolTipText);
    case 24: return role(QPalette::ToolTipBase);
    case 26: return role(QPalette::Link);
    default: return kClassic.TranslateSystemColor(color);
  }
}

class VitrelWidget::HostLink final : public ControlHost {
 public:
  explicit HostLink(VitrelWidget& widget) : mWidget(&widget) {}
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

  VitrelWidget* mWidget;
  PaletteColors mColors;
};

struct VitrelWidget::Core {
  explicit Core(VitrelWidget& widget) : host(widget), button(host) {}
  HostLink host;
  VitrelButton button;
};

template <typename... Parameters, typename... Arguments>
VitrelWidget::Outcome VitrelWidget::Call(Status (VitrelButton::*handler)(Parameters...), Arguments&&... arguments) {
  const std::shared_ptr<Core> core = mCore;
  const QPointer<VitrelWidget> alive(this);
  ++mCalls;
  Status status = (core->button.*handler)(std::forward<Arguments>(arguments)...);
  if (alive.isNull()) return {std::move(status), false};
  --mCalls;
  return {std::move(status), true};
}

template <typename... Parameters, typename... Arguments>
bool VitrelWidget::Deliver(Status (VitrelButton::*handler)(Parameters...), Arguments&&... arguments) {
  Outcome outcome = Call(handler, std::forward<Arguments>(arguments)...);
  if (outcome.alive) Keep(std::move(outcome.status));
  return outcome.alive;
}

VitrelWidget::VitrelWidget(QWidget* parent, bool designMode) : QWidget(parent), mDesignMode(designMode) {
  static std::once_flag accessible;
  std::call_once(accessible, [] { QAccessible::installFactory(AccessibleFactory); });
  setMouseTracking(true);  // moves arrive without a button held
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_NoSystemBackground);
  // In a layout it takes the width its caption needs and the height of one
  // line, as Qt's push buttons do.
  setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed, QSizePolicy::PushButton));
  resize(VitrelButton::kDesignWidth, VitrelButton::kDesignHeight);
  mFont = MakeBufferFont();
  mFontRatio = PixelRatio();
  mDeviceFont = mFontRatio == 1.0 ? mFont : MakeBufferFont(mFontRatio);

  // The timer runs from creation, as the control's design-time settings say.
  connect(&mTimer, &QTimer::timeout, this, &VitrelWidget::Poll);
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

VitrelWidget::~VitrelWidget() {
  mTimer.stop();
  // A call into the control under way (a slot of one of its signals deleted
  // the widget) keeps the control until it returns; from here on the
  // control hears only that the widget is gone.
  mCore->host.Detach();
}

void VitrelWidget::Keep(Status status) {
  if (!status.IsOk()) mLastStatus = std::move(status);
}

Status VitrelWidget::readProperties(PropertyBag& bag) {
  const bool before = checked();
  Outcome read = Call(&VitrelButton::UserControl_ReadProperties, bag);
  if (!read.alive) return read.status;
  Status status = std::move(read.status);
  if (status.IsOk()) {
    Outcome resized = Call(&VitrelButton::UserControl_Resize);
    if (!resized.alive) return resized.status;
    status = std::move(resized.status);
  }
  Keep(status);
  if (checked() != before) {
    const QPointer<VitrelWidget> alive(this);
    emit toggled(checked());
    if (alive.isNull()) return status;
  }
  updateGeometry();
  return status;
}

Status VitrelWidget::writeProperties(PropertyBag& bag) {
  return Call(&VitrelButton::UserControl_WriteProperties, bag).status;
}

// Properties.

bool VitrelWidget::displayHand() const { return IsTrue(mButton->DisplayHand()); }
void VitrelWidget::setDisplayHand(bool value) { Deliver(&VitrelButton::SetDisplayHand, ToBool16(value)); }
QColor VitrelWidget::colorBright() const { return ToPropertyColor(mButton->ColorBright(), mColors); }
void VitrelWidget::setColorBright(const QColor& value) { Deliver(&VitrelButton::SetColorBright, FromPropertyColor(value)); }
QColor VitrelWidget::colorButtonDown() const { return ToPropertyColor(mButton->ColorButtonDown(), mColors); }
void VitrelWidget::setColorButtonDown(const QColor& value) {
  Deliver(&VitrelButton::SetColorButtonDown, FromPropertyColor(value));
}
QColor VitrelWidget::colorButtonUp() const { return ToPropertyColor(mButton->ColorButtonUp(), mColors); }
void VitrelWidget::setColorButtonUp(const QColor& value) { Deliver(&VitrelButton::SetColorButtonUp, FromPropertyColor(value)); }
QColor VitrelWidget::colorButtonHover() const { return ToPropertyColor(mButton->ColorButtonHover(), mColors); }
void VitrelWidget::setColorButtonHover(const QColor& value) {
  Deliver(&VitrelButton::SetColorButtonHover, FromPropertyColor(value));
}

QPixmap VitrelWidget::picture() const { return mPicture; }

void VitrelWidget::setPicture(const QPixmap& value) {
  mPicture = value;
  mPictureMade = nullptr;
  if (value.isNull()) {
    Deliver(&VitrelButton::SetPicture, nullptr);
    return;
  }
  // The control keeps a picture with its encoded bytes, as documents store it.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  value.save(&buffer, "PNG");
  auto picture = Picture::Decode(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())),
      "Picture");
  if (!picture.IsOk()) {
    Keep(picture.GetStatus());
    return;
  }
  mPictureMade = picture.Value();
  Deliver(&VitrelButton::SetPicture, picture.Value());
}

bool VitrelWidget::checked() const { return IsTrue(mButton->Checked()); }
void VitrelWidget::setChecked(bool value) {
  // The control announces Checked before storing it, on every write;
  // toggled follows a change of the stored value, as Qt's buttons do.
  const bool before = checked();
  if (!Deliver(&VitrelButton::SetChecked, ToBool16(value))) return;
  if (checked() != before) {
    QAccessible::State changed;
    changed.checkable = changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    emit toggled(checked());
  }
}
VitrelWidget::Style VitrelWidget::buttonStyle() const { return static_cast<Style>(mButton->Style()); }
void VitrelWidget::setButtonStyle(Style value) { Deliver(&VitrelButton::SetStyle, static_cast<eStyle>(value)); }
VitrelWidget::Alignment VitrelWidget::pictureAlignment() const {
  return static_cast<Alignment>(mButton->PictureAlignment());
}
void VitrelWidget::setPictureAlignment(Alignment value) {
  Deliver(&VitrelButton::SetPictureAlignment, static_cast<eAlignment>(value));
}
QString VitrelWidget::caption() const { return QString::fromStdString(mButton->Caption()); }
void VitrelWidget::setCaption(const QString& value) { Deliver(&VitrelButton::SetCaption, value.toStdString()); }

QSize VitrelWidget::sizeHint() const { return HintFor(false); }
QSize VitrelWidget::minimumSizeHint() const { return HintFor(true); }

QSize VitrelWidget::HintFor(bool minimum) const {
  // The caption, measured as the control prints it; an empty one still
  // takes a line, so that buttons in a row share a height.
  int textW = 0, textH = 0;
  const std::string caption = mButton->Caption();
  if (mFont != nullptr) {
    if (!caption.empty()) {
      textW = RoundToInt(mFont->TextWidth(caption));
      textH = RoundToInt(mFont->TextHeight(caption));
    } else {
      textH = mFont->LineHeight();
    }
  } else {
    const QSize text = fontMetrics().size(0, QString::fromStdString(caption));
    textW = text.width();
    textH = std::max(text.height(), fontMetrics().height());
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
  // On a screen of another device pixel ratio the buffer takes the new
  // ratio's size and font. Qt goes on using the widget after telling it, so
  // the redraw comes from the event loop.
  if (event->type() == QEvent::ScreenChangeInternal) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (FollowPixelRatio()) Deliver(&VitrelButton::UserControl_Resize);
        },
        Qt::QueuedConnection);
  }
  return QWidget::event(event);
}

void VitrelWidget::paintEvent(QPaintEvent*) {
  // Exactly the last published frame and nothing else, dimmed while the
  // widget is disabled. Inside the widget's mask every pixel of the frame is
  // opaque, so it is copied rather than blended.
  QPainter painter(this);
  if (mPaintOpaque) painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, isEnabled() ? mFrame : DisabledFrame());
}

const QImage& VitrelWidget::DisabledFrame() {
  // The control has no disabled look of its own: the widget draws its frame
  // halfway toward the face colour, which flattens the shading and greys
  // the caption, as Qt's disabled buttons look. The rounded faces are
  // ColorButtonUp; the XP faces have fixed colours over the container, so
  // they fade toward the container's colour.
  Color face = FromQColor(palette().color(QPalette::Button));
  if (DisabledFaceOf(mButton->Style()) == DisabledFace::kColorButtonUp) {
    if (const Result<Color> up = TranslateColor(&mColors, mButton->ColorButtonUp()); up.IsOk()) face = up.Value();
  } else if (const QWidget* parent = parentWidget(); parent != nullptr) {
    face = FromQColor(parent->palette().color(parent->backgroundRole()));
  }
  if (mDisabled.source != mFrame.cacheKey() || mDisabled.face != face) {
    mDisabled = {mFrame.cacheKey(), face, DimFrame(mFrame, ToQColor(face))};
  }
  return mDisabled.image;
}

void VitrelWidget::resizeEvent(QResizeEvent*) {
  FollowPixelRatio();
  if (!Deliver(&VitrelButton::UserControl_Resize)) return;
  UpdatePaintMode();  // in case the redraw failed and left the old frame
}
void VitrelWidget::showEvent(QShowEvent*) {
  FollowPixelRatio();
  if (!mShownOnce) {
    mShownOnce = true;
    // The properties set before the widget first shows are the ones its
    // form stored (code made from a .ui file, QUiLoader): they take effect
    // as a read of stored properties does, which is where DisplayHand
    // reaches the pointer. Later changes of DisplayHand wait for the next
    // read, as in the control.
    if (displayHand() && mButton->MousePointer() != kPointerCustom) {
      MemoryPropertyBag stored;
      if (Status written = mButton->UserControl_WriteProperties(stored); written.IsOk()) {
        if (!Deliver(&VitrelButton::UserControl_ReadProperties, stored)) return;
      } else {
        Keep(std::move(written));
      }
    }
  }
  Deliver(&VitrelButton::UserControl_Show);
}

void VitrelWidget::mousePressEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  Deliver(&VitrelButton::UserControl_MouseDown, Buttons(event->button()), Shift(event->modifiers()),
          static_cast<float>(at.x() * PixelRatio()),
          static_cast<float>(at.y() * PixelRatio()));
}

void VitrelWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  Deliver(&VitrelButton::UserControl_MouseUp, Buttons(event->button()), Shift(event->modifiers()),
          static_cast<float>(at.x() * PixelRatio()),
          static_cast<float>(at.y() * PixelRatio()));
}

void VitrelWidget::mouseDoubleClickEvent(QMouseEvent*) {
  // Qt sends the second press of a double click as this event, in place of
  // a press, as the control expects.
  Deliver(&VitrelButton::UserControl_DblClick);
}

void VitrelWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  Deliver(&VitrelButton::UserControl_MouseMove, static_cast<std::int16_t>(event->buttons().toInt() & 7),
          Shift(event->modifiers()), static_cast<float>(at.x() * PixelRatio()),
          static_cast<float>(at.y() * PixelRatio()));
}

void VitrelWidget::keyPressEvent(QKeyEvent* event) {
  Deliver(&VitrelButton::UserControl_KeyDown, KeyCode(event->key()), Shift(event->modifiers()));
}

void VitrelWidget::keyReleaseEvent(QKeyEvent* event) {
  // A held key repeats as a release and a press each time; the control
  // hears the presses only, and one release when the key comes up.
  if (event->isAutoRepeat()) return;
  Deliver(&VitrelButton::UserControl_KeyUp, KeyCode(event->key()), Shift(event->modifiers()));
}

void VitrelWidget::leaveEvent(QEvent*) {
  // Qt reports the leave at once, so the check the poll would make on its
  // next tick is made now. The tick decides as any tick does: a pointer that
  // went onto a child of the widget, for one, is outside only for the tick.
  if (mTimer.isActive()) Tick();
}

void VitrelWidget::focusInEvent(QFocusEvent*) { Deliver(&VitrelButton::UserControl_EnterFocus); }
void VitrelWidget::focusOutEvent(QFocusEvent*) { Deliver(&VitrelButton::UserControl_ExitFocus); }

void VitrelWidget::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
      mFont = MakeBufferFont();
      mDeviceFont = mFontRatio == 1.0 ? mFont : MakeBufferFont(mFontRatio);
      mButton->ReloadBufferFont();
      updateGeometry();
      Redraw();
      break;
    case QEvent::EnabledChange: update(); break;
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
      // The container's colour and the system colours come from palettes.
      Redraw();
      break;
    default: break;
  }
  QWidget::changeEvent(event);
}

void VitrelWidget::Press() {
  // Down and up as the Enter key gives them: a click, without the pointer.
  if (!Deliver(&VitrelButton::UserControl_KeyDown, std::int16_t{13}, std::int16_t{0})) return;
  Deliver(&VitrelButton::UserControl_KeyUp, std::int16_t{13}, std::int16_t{0});
}

bool VitrelWidget::Redraw() { return Deliver(&VitrelButton::RefreshButton, mLastAsked); }

std::shared_ptr<Font> VitrelWidget::MakeBufferFont(double scale) const {
  // Until a font is chosen for the widget, a parent or the application, the
  // caption keeps the control's own font, whatever the platform's default.
  FontChoice choice;
  // On a screen of more than one device pixel to a pixel the buffer has
  // that many more pixels, and the font as many more to the point.
  choice.dpi = std::max(1, static_cast<int>(std::lround(choice.dpi * scale)));
  if (font() == QFontDatabase::systemFont(QFontDatabase::GeneralFont)) {
    if (auto loaded = Font::Load(choice); loaded.IsOk()) return std::move(loaded).TakeValue();
    return nullptr;
  }
  const QFontInfo info(font());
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
  choice.pointSize = info.pointSizeF() > 0 ? info.pointSizeF() : info.pixelSize() * 72.0 / std::max(1, logicalDpiY());
  choice.dpi = std::max(1, static_cast<int>(std::lround(std::max(1, logicalDpiY()) * scale)));
  if (auto loaded = Font::Load(choice); loaded.IsOk()) return std::move(loaded).TakeValue();
  FontChoice fallbackChoice;
  fallbackChoice.dpi = std::max(1, static_cast<int>(std::lround(fallbackChoice.dpi * scale)));
  if (auto fallback = Font::Load(fallbackChoice); fallback.IsOk()) return std::move(fallback).TakeValue();
  return nullptr;
}

// Services.

Status VitrelWidget::PropertyChanged(std::string_view name) {
  if (name == "Caption" || name == "Picture" || name == "PictureAlignment" || name == "Style") updateGeometry();
  if (name == "Picture") emit PictureChanged();
  if (name == "Checked") emit CheckedChanged();
  if (name == "Style") emit StyleChanged();
  if (name == "PictureAlignment") emit PictureAlignmentChanged();
  if (name == "Caption") {
    const QPointer<VitrelWidget> alive(this);
    emit CaptionChanged();
    if (alive.isNull()) return Status::Ok();  // the host link reports it
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
  return Status::Ok();
}

Status VitrelWidget::RaiseEvent(ButtonEvent event) {
  switch (event) {
    case ButtonEvent::Click: emit clicked(); break;
    case ButtonEvent::MouseEnter: emit mouseEntered(); break;
    case ButtonEvent::MouseLeave: emit mouseLeft(); break;
    case ButtonEvent::DblClick:
    case ButtonEvent::MouseMove: break;
  }
  return Status::Ok();
}

Result<bool> VitrelWidget::AmbientUserMode() { return !mDesignMode; }
Result<std::string> VitrelWidget::Name() { return std::string(kName); }
Result<WindowHandle> VitrelWidget::HWnd() { return reinterpret_cast<WindowHandle>(static_cast<QWidget*>(this)); }
// The inner size in device pixels, so that a screen of two device pixels to
// a pixel shows the button as sharply as one of one.
Result<float> VitrelWidget::ScaleWidth() { return static_cast<float>(width() * PixelRatio()); }
Result<float> VitrelWidget::ScaleHeight() { return static_cast<float>(height() * PixelRatio()); }

Result<Color> VitrelWidget::ParentBackColor() {
  const QWidget* parent = parentWidget();
  if (parent == nullptr) return PlatformFailure("the widget has no parent to take a background colour from");
  return FromQColor(parent->palette().color(parent->backgroundRole()));
}

Status VitrelWidget::SetMousePointer(std::int16_t pointer) {
  if (pointer == kPointerCustom) {
    const QImage hand = ToQImage(VitrelButton::MouseIcon());
    setCursor(QCursor(QPixmap::fromImage(hand), 20, 9));  // the fingertip
  } else {
    setCursor(Qt::ArrowCursor);
  }
  return Status::Ok();
}

Result<bool> VitrelWidget::TimerEnabled() { return mTimer.isActive(); }

Status VitrelWidget::SetTimerEnabled(bool enabled) {
  if (enabled && !mTimer.isActive()) StartPoll();
  if (!enabled) mTimer.stop();
  return Status::Ok();
}

// The poll. Its first tick comes after the control's own interval, so that
// the look the control draws on that tick (the leave after creation, the
// focus look) appears as soon as the platform allows. The ticks after it
// only look for what Qt's leave event cannot report (a child or another
// window coming over a pointer at rest, a leave while a button is held), and
// nothing on the screen can change faster than a display frame, so they run
// at that interval: a pointer resting on the button wakes the process 60
// times a second rather than a thousand.
void VitrelWidget::StartPoll() {
  mTimer.setTimerType(Qt::PreciseTimer);
  mTimer.start(VitrelButton::kTimerInterval);
}

int VitrelWidget::FrameInterval() const {
  const QScreen* display = screen();
  const double rate = display != nullptr ? display->refreshRate() : 0.0;
  if (!(rate >= 1.0)) return 1000 / 60;
  return std::clamp(static_cast<int>(std::lround(1000.0 / rate)), 1, 1000 / 10);
}

void VitrelWidget::Poll() {
  if (const int interval = FrameInterval(); mTimer.interval() != interval) {
    mTimer.setTimerType(Qt::CoarseTimer);
    mTimer.setInterval(interval);  // restarts the running timer
  }
  Tick();
}

void VitrelWidget::Tick() {
  // A tick never interrupts a notification: a slot that runs an event loop
  // of its own (a modal dialog opened from `clicked`) gets no tick until it
  // returns, and the poll ticks again after that.
  if (mCalls > 0) return;
  Deliver(&VitrelButton::Timer1_Timer);
}

ScreenPoint VitrelWidget::GetCursorPos() {
  const QPoint at = QCursor::pos();
  return {at.x(), at.y()};
}

WindowHandle VitrelWidget::WindowFromPoint(ScreenPoint point) {
  // A child widget, or a window above, counts as another window.
  return reinterpret_cast<WindowHandle>(QApplication::widgetAt(QPoint(point.x, point.y)));
}

const VitrelWidget::Converted& VitrelWidget::ConvertedOf(const Frame& frame) {
  for (Converted& kept : mConverted) {
    if (kept.source == frame) return kept;
  }
  // A frame that only this list still holds will not be published again:
  // the control has let it go. Its image is taken for the new frame.
  QImage reused;
  for (auto it = mConverted.begin(); it != mConverted.end();) {
    if (it->source.use_count() == 1 && it->image.cacheKey() != mFrame.cacheKey()) {
      reused = std::move(it->image);
      it = mConverted.erase(it);
    } else {
      ++it;
    }
  }
  if (mConverted.size() >= kMaxConverted) mConverted.erase(mConverted.begin());
  Converted converted{frame, std::move(reused), {}, PixelRatio()};
  converted.shape = ConvertFrame(*frame, converted.image);
  converted.image.setDevicePixelRatio(converted.ratio);
  mConverted.push_back(std::move(converted));
  return mConverted.back();
}

Status VitrelWidget::SetMaskPicture(const Frame& frame) {
  // The published mask is the widget's shape: clicks in the cut corners go
  // to whatever lies beneath. Most frames keep the shape of the one before,
  // so the mask is rebuilt only when the shape's key differs.
  if (frame->width == 0 || frame->height == 0) return Status::Ok();
  const Converted& converted = ConvertedOf(frame);
  if (converted.shape == mShape && converted.ratio == mShapeRatio) return Status::Ok();
  mShape = converted.shape;
  mShapeRatio = converted.ratio;
  if (mShape.IsOpaque()) {
    clearMask();
  } else {
    // An empty region is no mask at all: an invisible frame leaves the
    // widget unmasked, and nothing of it is painted.
    setMask(LogicalMask(converted.image));
  }
  return Status::Ok();
}

Status VitrelWidget::SetPicture(const Frame& frame) {
  // A frame published again (the control reuses the frames of the states it
  // drew last) is converted only the first time.
  const Converted& converted = ConvertedOf(frame);
  mFrame = converted.image;
  // Where the mask leaves only opaque pixels to paint, the frame is copied
  // rather than blended, and Qt need not paint what lies beneath.
  // With more device pixels to a pixel the mask, in pixels, also lets
  // through the transparent device pixels beside an edge.
  mPaintOpaque = converted.shape == mShape && !mShape.IsInvisible() && converted.ratio == 1.0;
  UpdatePaintMode();
  update();
  return Status::Ok();
}

void VitrelWidget::UpdatePaintMode() {
  const bool covers = mPaintOpaque && mFrame.size() == size();
  if (testAttribute(Qt::WA_OpaquePaintEvent) != covers) setAttribute(Qt::WA_OpaquePaintEvent, covers);
}

std::shared_ptr<Font> VitrelWidget::BufferFont() { return mDeviceFont; }

double VitrelWidget::OwnRatioOf(const PictureRef& picture) const {
  if (picture == nullptr || picture != mPictureMade) return 1.0;
  const double own = mPicture.devicePixelRatio();
  return own > 0.0 ? own : 1.0;
}

PictureRef VitrelWidget::BufferPicture(const PictureRef& picture) {
  // The picture keeps its size in the widget's pixels at any device pixel
  // ratio: the buffer draws it scaled by the ratio, smoothly. A pixmap whose
  // own ratio is the screen's is drawn as it is, at its device pixels.
  if (picture == nullptr) return picture;
  const double scale = PixelRatio() / OwnRatioOf(picture);
  if (scale == 1.0) return picture;
  for (const ScaledPicture& kept : mScaled) {
    if (kept.source == picture && kept.scale == scale) return kept.scaled;
  }
  const int width = picture->PixelWidth(), height = picture->PixelHeight();
  const QSize size(std::max(1, static_cast<int>(std::lround(width * scale))),
                   std::max(1, static_cast<int>(std::lround(height * scale))));
  PictureRef scaled = picture;  // one that cannot be scaled is drawn as it is
  if (size.width() <= Picture::kMaxSide && size.height() <= Picture::kMaxSide) {
    // Scaled premultiplied, so that no colour bleeds in from transparent
    // pixels; stored straight, as every picture's pixels are.
    const QImage source(picture->PixelAt(0, 0), width, height, static_cast<qsizetype>(width) * 4,
                        QImage::Format_RGBA8888);
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied)
                             .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGBA8888);
    if (!image.isNull()) {
      const std::size_t row = static_cast<std::size_t>(size.width()) * 4;
      std::vector<std::uint8_t> rgba(row * static_cast<std::size_t>(size.height()));
      for (int y = 0; y < size.height(); ++y) {
        std::copy_n(image.constScanLine(y), row, rgba.data() + static_cast<std::size_t>(y) * row);
      }
      // Drawn only, never saved: the property keeps the picture's own bytes.
      scaled = std::make_shared<const Picture>(size.width(), size.height(), PictureFormat::kPng, std::move(rgba),
                                               std::vector<std::uint8_t>{});
    }
  }
  if (mScaled.size() >= kMaxScaled) mScaled.erase(mScaled.begin());
  mScaled.push_back({picture, scale, scaled});
  return scaled;
}

bool VitrelWidget::FollowPixelRatio() {
  const double ratio = PixelRatio();
  if (ratio == mFontRatio) return false;
  mFontRatio = ratio;
  mDeviceFont = ratio == 1.0 ? mFont : MakeBufferFont(ratio);
  mButton->ReloadBufferFont();
  return true;
}

}  // namespace vitrel::qt

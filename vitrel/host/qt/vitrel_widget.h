#pragma once

#include <QBitmap>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include <vitrel/control/host.h>
#include <vitrel/control/vitrel_button.h>

namespace vitrel::qt {

// Which pixels of a frame are transparent (in the mask colour), as a 64-bit
// key: frames with the same transparent pixels get the same key, whatever
// their colours, and any other shape a different one (but for a hash
// collision), so the widget rebuilds its mask only when the shape changed.
struct FrameShape {
  std::uint64_t key = 0;
  std::int64_t transparent = 0;  // pixels in the mask colour
  int width = 0;
  int height = 0;

  [[nodiscard]] bool IsOpaque() const { return transparent == 0; }
  [[nodiscard]] bool IsInvisible() const {
    return transparent == static_cast<std::int64_t>(width) * static_cast<std::int64_t>(height);
  }
  friend bool operator==(const FrameShape& a, const FrameShape& b) {
    return a.key == b.key && a.transparent == b.transparent && a.width == b.width && a.height == b.height;
  }
  friend bool operator!=(const FrameShape& a, const FrameShape& b) { return !(a == b); }
};

[[nodiscard]] FrameShape ShapeOf(const Image& image);

// Writes `image` into `out` as premultiplied ARGB32, the layout Qt paints
// fastest: mask-coloured pixels transparent, every other pixel opaque (so
// premultiplying changes nothing), and returns its shape. Reuses `out`'s
// pixels when it has the size and holds them alone.
FrameShape ConvertFrame(const Image& image, QImage& out);

// The widget's mask for a converted frame, in the widget's pixels: a pixel
// is in it where any of its device pixels is opaque (at a device pixel ratio
// of 1, exactly the opaque pixels).
[[nodiscard]] QBitmap LogicalMask(const QImage& frame);

// A converted frame drawn halfway toward `face`, transparent pixels kept:
// the look of a disabled button.
[[nodiscard]] QImage DimFrame(const QImage& frame, QColor face);

// System colours from the application's palette, so that the control
// follows the desktop's theme.
class PaletteColors final : public ColorTranslator {
 public:
  [[nodiscard]] Result<Color> TranslateSystemColor(Color color) const override;
  // Follows the application's palette.
  [[nodiscard]] std::uint64_t Generation() const override;
};

// A VitrelButton in a Qt window. The widget is the control's container: it
// turns Qt's events into the control's notifications, answers the control's
// questions from Qt (the pointer, the widget under it, the parent's
// palette), runs its timer, and shows exactly the last frame the control
// published, with the mask colour transparent and the same mask as the
// widget's shape, so a click in a cut corner reaches the widget beneath.
class VitrelWidget : public QWidget, private ControlHost {
  Q_OBJECT
  Q_PROPERTY(bool DisplayHand READ displayHand WRITE setDisplayHand)
  Q_PROPERTY(QColor ColorBright READ colorBright WRITE setColorBright)
  Q_PROPERTY(QColor ColorButtonDown READ colorButtonDown WRITE setColorButtonDown)
  Q_PROPERTY(QColor ColorButtonUp READ colorButtonUp WRITE setColorButtonUp)
  Q_PROPERTY(QColor ColorButtonHover READ colorButtonHover WRITE setColorButtonHover)
  Q_PROPERTY(QPixmap Picture READ picture WRITE setPicture NOTIFY PictureChanged)
  Q_PROPERTY(bool Checked READ checked WRITE setChecked NOTIFY CheckedChanged)
  Q_PROPERTY(Style Style READ buttonStyle WRITE setButtonStyle NOTIFY StyleChanged)
  Q_PROPERTY(Alignment PictureAlignment READ pictureAlignment WRITE setPictureAlignment NOTIFY PictureAlignmentChanged)
  Q_PROPERTY(QString Caption READ caption WRITE setCaption NOTIFY CaptionChanged)
  // Qt's name for a button's caption; Designer shows and stores Caption only.
  Q_PROPERTY(QString text READ caption WRITE setCaption NOTIFY CaptionChanged DESIGNABLE false STORED false)

 public:
  // Unscoped, so that the values read as Designer writes them in forms
  // (vitrel::qt::VitrelWidget::Crystal); Style::Crystal names them too.
  enum Style : int { XP_Button = 0, XP_ToolBarButton = 1, Crystal = 2, IceBlock = 3 };
  Q_ENUM(Style)
  enum Alignment : int { PIC_TOP = 0, PIC_BOTTOM = 1, PIC_LEFT = 2, PIC_RIGHT = 3 };
  Q_ENUM(Alignment)

  // `designMode` is the ambient UserMode turned round: true while a designer
  // places the widget, which then gets the design-time defaults and starts
  // no hover on moves.
  explicit VitrelWidget(QWidget* parent = nullptr, bool designMode = false);
  ~VitrelWidget() override;

  [[nodiscard]] VitrelButton& button() { return *mButton; }
  // The status of the last notification or property change that failed, if
  // any; Qt's event handlers have no way to return it.
  [[nodiscard]] const Status& lastStatus() const { return mLastStatus; }

  [[nodiscard]] bool displayHand() const;
  void setDisplayHand(bool value);
  [[nodiscard]] QColor colorBright() const;
  void setColorBright(const QColor& value);
  [[nodiscard]] QColor colorButtonDown() const;
  void setColorButtonDown(const QColor& value);
  [[nodiscard]] QColor colorButtonUp() const;
  void setColorButtonUp(const QColor& value);
  [[nodiscard]] QColor colorButtonHover() const;
  void setColorButtonHover(const QColor& value);
  [[nodiscard]] QPixmap picture() const;
  void setPicture(const QPixmap& value);
  [[nodiscard]] bool checked() const;
  void setChecked(bool value);
  // The button's style; style() and setStyle(QStyle*) stay QWidget's.
  [[nodiscard]] Style buttonStyle() const;
  void setButtonStyle(Style value);
  using QWidget::setStyle;
  // What code generated from a form calls for the Style property: the
  // same as setButtonStyle.
  void setStyle(Style value) { setButtonStyle(value); }
  [[nodiscard]] Alignment pictureAlignment() const;
  void setPictureAlignment(Alignment value);
  [[nodiscard]] QString caption() const;
  void setCaption(const QString& value);

  // From the caption's extent in the widget's font, the picture and the
  // style's insets; the widget's size on creation stays the control's design
  // size.
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;
  // The last published frame, as painted while enabled: premultiplied
  // ARGB32 in device pixels, carrying the device pixel ratio.
  [[nodiscard]] const QImage& frame() const { return mFrame; }

  // The control's notifications for the container, public for hosts that
  // store the widget's properties themselves.
  Status readProperties(PropertyBag& bag);
  Status writeProperties(PropertyBag& bag);

 signals:
  // A slot may delete the widget from any of these, directly or with
  // deleteLater, as it may a Qt push button: nothing touches the widget
  // afterwards and the control stops what it was doing. The one exception
  // is Qt's own: a redrawn that a resize, a show or a palette or font change
  // raises comes from inside Qt's handling of that change, which goes on
  // using the widget, so a slot there deletes it with deleteLater.
  void clicked();
  void mouseEntered();
  void mouseLeft();
  void PictureChanged();
  void CheckedChanged();
  // Qt's signal for a checkable button, beside CheckedChanged.
  void toggled(bool checked);
  void StyleChanged();
  void PictureAlignmentChanged();
  void CaptionChanged();
  // Every redraw request: the state asked for and the state painted
  // (eState values), also when the style paints nothing.
  void redrawn(int asked, int painted);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // ControlHost: the control's questions and notifications, answered from Qt.
  Status PropertyChanged(std::string_view name) override;
  Status RaiseEvent(ButtonEvent event) override;
  Result<bool> AmbientUserMode() override;
  Result<std::string> Name() override;
  Result<WindowHandle> HWnd() override;
  Result<float> ScaleWidth() override;
  Result<float> ScaleHeight() override;
  Result<Color> ParentBackColor() override;
  Status SetMousePointer(std::int16_t pointer) override;
  Result<bool> TimerEnabled() override;
  Status SetTimerEnabled(bool enabled) override;
  ScreenPoint GetCursorPos() override;
  WindowHandle WindowFromPoint(ScreenPoint point) override;
  const ColorTranslator& ColorTranslation() const override { return mColors; }
  Status SetMaskPicture(const Frame& frame) override;
  Status SetPicture(const Frame& frame) override;
  std::shared_ptr<Font> BufferFont() override;
  PictureRef BufferPicture(const PictureRef& picture) override;
  // On a screen a mask-coloured edge shows as a fringe.
  bool SharpEdgesOverTransparent() override { return true; }
  void OnRefresh(eState asked, eState painted) override {
    mLastAsked = asked;
    mLastPainted = painted;
    emit redrawn(static_cast<int>(asked), static_cast<int>(painted));
  }

  // The control's host as the control sees it: answers from the widget
  // while the widget lives, and a failure once a slot has deleted it, so
  // that the control ends what it was doing without touching the widget.
  class HostLink;
  // The control with its host link, shared by the widget and every call into
  // the control under way, so that both outlive a slot that deletes the
  // widget until the call returns.
  struct Core;
  struct Outcome {
    Status status;
    bool alive;  // false: a slot deleted the widget during the call
  };
  // Calls the control; nothing touches the widget after a slot deleted it.
  template <typename... Parameters, typename... Arguments>
  Outcome Call(Status (VitrelButton::*handler)(Parameters...), Arguments&&... arguments);
  // The same, keeping a failure in lastStatus(); false once the widget is gone.
  template <typename... Parameters, typename... Arguments>
  bool Deliver(Status (VitrelButton::*handler)(Parameters...), Arguments&&... arguments);
  void StartPoll();
  void Poll();
  void Tick();
  [[nodiscard]] int FrameInterval() const;
  // A published frame as the widget paints it, kept while the control may
  // publish the frame again.
  struct Converted {
    Frame source;
    QImage image;
    FrameShape shape;
    double ratio = 1.0;  // device pixels to the widget's
  };
  const Converted& ConvertedOf(const Frame& frame);
  void UpdatePaintMode();
  // The frame as a disabled widget shows it.
  const QImage& DisabledFrame();
  void Keep(Status status);
  // The font the control prints its caption with: the widget's font, at
  // `scale` device pixels to a pixel.
  [[nodiscard]] std::shared_ptr<Font> MakeBufferFont(double scale = 1.0) const;
  // The buffer's pixels to the widget's: its device pixel ratio.
  [[nodiscard]] double PixelRatio() const { return devicePixelRatioF(); }
  // A picture's pixels to the widget's: the pixmap's own device pixel ratio
  // for the picture setPicture made of it, 1 for any other.
  [[nodiscard]] double OwnRatioOf(const PictureRef& picture) const;
  // Takes a new device pixel ratio into the buffer's font; true if it changed.
  bool FollowPixelRatio();
  // Draws the state last asked for again, after a change the control does
  // not hear of (palette, font); false once the widget is gone.
  bool Redraw();
  [[nodiscard]] QSize HintFor(bool minimum) const;
  // For assistive technology: pressed as a click presses it, and whether
  // the last drawn state is the pressed one.
  friend class VitrelAccessible;
  void Press();
  [[nodiscard]] bool IsDrawnPressed() const { return mLastPainted == eState::ePressed; }

  PaletteColors mColors;
  QTimer mTimer;
  bool mDesignMode;
  std::shared_ptr<Font> mFont;        // measures the caption for the size hints
  std::shared_ptr<Font> mDeviceFont;  // prints it: mFont at the device pixel ratio
  double mFontRatio = 1.0;            // mDeviceFont's
  std::shared_ptr<Core> mCore;
  VitrelButton* mButton = nullptr;  // mCore's
  int mCalls = 0;                   // calls into the control under way
  static constexpr std::size_t kMaxConverted = 8;
  std::vector<Converted> mConverted;
  QImage mFrame;
  struct {
    qint64 source = 0;  // mFrame's cache key
    Color face;
    QImage image;
  } mDisabled;
  FrameShape mShape;
  double mShapeRatio = 1.0;          // of the mask last applied
  bool mPaintOpaque = false;  // the frame is opaque wherever the mask shows it
  QPixmap mPicture;
  PictureRef mPictureMade;  // the control's picture as setPicture made it of mPicture
  // Pictures scaled to the buffer's pixels, each made once for its picture
  // and scale and kept for the redraws that follow.
  struct ScaledPicture {
    PictureRef source;  // held, so that its address names no other picture
    double scale = 1.0;
    PictureRef scaled;
  };
  static constexpr std::size_t kMaxScaled = 2;  // the picture on two screens
  std::vector<ScaledPicture> mScaled;
  Status mLastStatus;
  eState mLastAsked = eState::eNormal;
  eState mLastPainted = eState::eNormal;
  bool mShownOnce = false;
};

// Conversions between the control's colours and images and Qt's.
[[nodiscard]] QColor ToQColor(Color color);
[[nodiscard]] Color FromQColor(const QColor& color);
// A stored colour as the colour properties give it: a plain colour opaque;
// a system colour as it looks in the application's palette, with the alpha
// 254 - index (224 ... 254) naming it, so that writing the QColor back, or
// saving it in a .ui file and loading that, keeps the system colour. Other
// stored values read as what they stand for, opaque.
[[nodiscard]] QColor ToPropertyColor(Color stored, const ColorTranslator& translator);
// The stored colour of a colour property's QColor: a system colour for an
// alpha of 224 ... 254, else the plain colour (the control draws opaque).
[[nodiscard]] Color FromPropertyColor(const QColor& color);
// An image with mask-coloured pixels fully transparent, in premultiplied
// ARGB32.
[[nodiscard]] QImage ToQImage(const Image& image);
// Qt's key to the control's key code: Return and Enter are 13.
[[nodiscard]] std::int16_t KeyCode(int qtKey);

}  // namespace vitrel::qt

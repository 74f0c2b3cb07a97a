#pragma once

// Private to the Qt Quick host: not installed. VitrelQuickButton's state and
// its side of the control's host interface.

#include <QBasicTimer>
#include <QScreen>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <vitrel/control/host.h>
#include <vitrel/control/property_bag.h>
#include <vitrel/control/vitrel_button.h>
#include <vitrel/host/qtgui/colour_mapping.h>
#include <vitrel/host/qtgui/converted_frames.h>
#include <vitrel/host/qtgui/frame_image.h>
#include <vitrel/host/qtgui/mnemonic.h>
#include <vitrel/host/qtgui/picture_scaling.h>
#include <vitrel/host/qtgui/resting_poll.h>
#include <vitrel/host/qtgui/size_hints.h>
#include <vitrel/host/quick/quick_rules.h>
#include <vitrel/host/quick/vitrel_quick_button.h>

namespace vitrel::quick {

// One of the ten properties as the item shows it: its row in the property
// table (by the table's name) and its change signal.
struct QuickProperty {
  std::string_view name;        // the table's published name
  const char* qmlName;          // the item's property
  void (VitrelQuickButton::*changed)();
};
// Every property of the table, once (quick_properties.cpp).
[[nodiscard]] const std::vector<QuickProperty>& QuickProperties();
[[nodiscard]] const QuickProperty* FindQuickProperty(std::string_view name);

// What the render thread reads while the GUI thread waits: prepared on the
// GUI thread, never the control itself.
struct ShownFrame {
  QImage image;          // device pixels
  qint64 key = 0;        // image.cacheKey()
  QRectF rect;           // where it lies in the item, on whole device pixels
  std::vector<qint64> kept;  // the images whose textures stay: the last few shown
  QRectF underline;      // the mnemonic's, in the item's pixels; empty for none
  QColor ink = Qt::black;  // the caption's, which the underline takes
  bool opaque = false;   // no transparent pixels
};

class VitrelQuickButtonPrivate final : public ControlHost, private qt::PollHost {
 public:
  explicit VitrelQuickButtonPrivate(VitrelQuickButton& item);
  ~VitrelQuickButtonPrivate() override;
  VitrelQuickButtonPrivate(const VitrelQuickButtonPrivate&) = delete;
  VitrelQuickButtonPrivate& operator=(const VitrelQuickButtonPrivate&) = delete;

  static VitrelQuickButtonPrivate& Of(VitrelQuickButton& item) { return *item.mPrivate; }
  static const VitrelQuickButtonPrivate& Of(const VitrelQuickButton& item) { return *item.mPrivate; }

  void Open();

  // Calling the control; nothing touches the item after a handler deleted it.
  struct Outcome {
    Status status;
    bool alive;
  };
  template <typename Function>
  Outcome CallWith(Function&& function);  // Status function(VitrelButton&)
  template <typename... Parameters, typename... Arguments>
  Outcome Call(Status (VitrelButton::*handler)(Parameters...), Arguments&&... arguments) {
    return CallWith([&](VitrelButton& button) { return (button.*handler)(std::forward<Arguments>(arguments)...); });
  }
  // The same, keeping a failure in lastStatus() and giving the item's
  // signals for the press or click the call made; false once the item is
  // gone.
  template <typename... Parameters, typename... Arguments>
  bool Deliver(Status (VitrelButton::*handler)(Parameters...), Arguments&&... arguments);
  void Keep(Status status);
  bool FinishInput();
  // Sets a property through its row of the property table, with the item's
  // change signal where the control gives no notice of its own.
  bool SetProperty(std::string_view name, PropertyValue value);
  // The pressed look ended without a click (the grab was taken): drawn
  // again as the pointer finds it, and `canceled`.
  void Cancel();
  // Down and up as Enter gives them.
  void Press();

  // ControlHost.
  Status PropertyChanged(std::string_view name) override;
  Status RaiseEvent(ButtonEvent event) override;
  Result<bool> AmbientUserMode() override { return true; }
  Result<std::string> Name() override { return std::string(VitrelButton::kClassName); }
  Result<WindowHandle> HWnd() override { return Handle(); }
  Result<float> ScaleWidth() override { return static_cast<float>(DeviceRect().width()); }
  Result<float> ScaleHeight() override { return static_cast<float>(DeviceRect().height()); }
  Result<Color> ParentBackColor() override;
  Status SetMousePointer(std::int16_t pointer) override;
  Result<bool> TimerEnabled() override { return mPoll.IsRunning(); }
  Status SetTimerEnabled(bool enabled) override;
  ScreenPoint GetCursorPos() override;
  WindowHandle WindowFromPoint(ScreenPoint point) override;
  const ColorTranslator& ColorTranslation() const override { return mColors; }
  Status SetMaskPicture(const Frame& frame) override;
  Status SetPicture(const Frame& frame) override;
  std::shared_ptr<Font> BufferFont() override { return mDeviceFont; }
  PictureRef BufferPicture(const PictureRef& picture) override;
  bool SharpEdgesOverTransparent() override { return true; }
  void OnRefresh(eState asked, eState painted) override;
  eState CheckedLook(eState asked) override;  // quick_rules.cpp
  Color CaptionInk(eState painted) override;  // quick_rules.cpp

  [[nodiscard]] WindowHandle Handle() const {
    return reinterpret_cast<WindowHandle>(static_cast<const QQuickItem*>(&q));
  }

  // Accessibility (quick_accessibility.cpp): the item's Accessible
  // attached properties, kept to its caption and states.
  void OpenAccessibility();
  void UpdateAccessibility();
  QPointer<QObject> mAccessible;
  // Alt and the mnemonic's letter: a Qt Quick Shortcut, while the text has
  // a mnemonic and the item a QML engine.
  void UpdateMnemonicShortcut();
  QPointer<QObject> mShortcut;
  QString mAccessibleName;  // the name last given, while the program gives none

  // Pixels.
  [[nodiscard]] double PixelRatio() const;
  // The device pixels of the window the item covers: its scene rectangle's
  // edges rounded to device pixels.
  [[nodiscard]] QRect DeviceRect() const;
  // Takes a new device pixel ratio into the buffer's font; true if it changed.
  bool FollowPixelRatio();
  void MakeFonts();
  [[nodiscard]] std::shared_ptr<Font> MakeBufferFont(double scale) const;
  [[nodiscard]] QSize HintFor(bool minimum) const;
  void UpdateImplicitSize();
  bool Redraw() { return Deliver(&VitrelButton::RefreshButton, mLastAsked); }
  bool Resize() { return Deliver(&VitrelButton::UserControl_Resize); }

  // The poll, paced as every Qt host's (qtgui/resting_poll.h).
  void Tick();
  void OnPollTick() override { Tick(); }
  [[nodiscard]] const QScreen* PollScreen() const override;
  [[nodiscard]] const QWindow* PollWindow() const override { return q.window(); }
  // Qt Quick reported the pointer's hover enter and no leave since, with no
  // child item that could take the hover: Qt Quick then reports the leave.
  [[nodiscard]] bool EnterReported() const override { return mEnterReported && q.childItems().isEmpty(); }
  // The enter is no longer Qt Quick's to end (the hover turned off, the item
  // hidden, disabled or in another window): the poll watches again.
  void ForgetEnter();
  bool mEnterReported = false;

  // Text and pictures.
  void TakeText(const QString& text);
  bool LoadPicture(const QUrl& url);

  // Tells the scene graph what to show (GUI thread).
  void PrepareShown();
  // An ancestor's move changes where the item lies in the window's device
  // pixels as its own would: the node is placed again (quick_frames.cpp).
  void WatchAncestors();
  void AncestorMoved();
  // The frame drawn again at the device pixels the item now covers, or only
  // placed again where their number is the same; false once the item is gone.
  bool FollowPlace();
  std::vector<QMetaObject::Connection> mAncestorWatch;
  // The face colour a disabled item's frame fades toward.
  [[nodiscard]] Color DisabledFace();
  static constexpr std::size_t kKeptTextures = 3;

  // The rules (quick_rules.cpp): the default's at construction, the
  // program's after; a frame with the looks they draw over it.
  void BeginRules();
  void ApplyRules(VitrelQuickButton::Rules rules);
  [[nodiscard]] QImage Overlaid(const QImage& image);
  [[nodiscard]] bool SignalConnected(const QMetaMethod& signal) const;
  void BaseTimerEvent(QTimerEvent& event);

  VitrelQuickButton& q;
  QColor mInk = Qt::black;  // the caption's, as the last redraw asked for it
  QuickRules mRules;
  qt::PaletteColors mColors;
  qt::RestingPoll mPoll{*this};
  QBasicTimer mHoldTimer;  // pressAndHold

  struct Core;
  std::shared_ptr<Core> mCore;
  VitrelButton* mButton = nullptr;
  int mCalls = 0;
  int mSignalling = 0;
  Status mLastStatus;
  eState mLastAsked = eState::eNormal;
  eState mLastPainted = eState::eNormal;

  // What the control did during the call under way.
  bool mPressDrawn = false;
  bool mClickRaised = false;
  bool mDown = false;     // pressed and down, as the signals said
  bool mHovered = false;  // between MouseEnter and MouseLeave

  QFont mFont;
  bool mFontSet = false;
  std::shared_ptr<Font> mMeasureFont;  // the size hints' (one pixel to a pixel)
  std::shared_ptr<Font> mDeviceFont;   // the buffer's
  double mFontRatio = 1.0;

  QString mText;
  qt::Mnemonic mMnemonic;  // of mText
  qt::SizeHints mHints;
  bool mCheckable = false;
  bool mHoverEnabled = true;
  Qt::MouseButtons mAcceptedButtons = Qt::AllButtons;
  bool mCapture = false;  // the item holds the pointer until every button is up
  void BeginCapture();
  void EndCapture();
  class CaptureWatch final : public QObject {
   public:
    explicit CaptureWatch(VitrelQuickButtonPrivate& owner) : button(owner) {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    VitrelQuickButtonPrivate& button;
    QPointer<QQuickWindow> window;
  } mCaptureWatch{*this};
  QUrl mPictureUrl;
  PictureRef mPictureMade;  // the control's picture as mPictureUrl gave it
  qt::ScaledPictures mScaled;
  VitrelButtonIcon* mIcon = nullptr;

  qt::ConvertedFrames mFrames;
  QImage mFrame;                // on show
  qt::FrameShape mShape;
  ShownFrame mShown;            // read by the render thread
  int mTexturesMade = 0;        // written by the render thread, for tests
};

template <typename Function>
VitrelQuickButtonPrivate::Outcome VitrelQuickButtonPrivate::CallWith(Function&& function) {
  // The control and its host link outlive a handler that deletes the item
  // until the call returns.
  const std::shared_ptr<Core> core = mCore;
  VitrelButton& button = *mButton;
  const QPointer<VitrelQuickButton> alive(&q);
  ++mCalls;
  Status status = function(button);
  if (alive.isNull()) return {std::move(status), false};
  --mCalls;
  return {std::move(status), true};
}

template <typename... Parameters, typename... Arguments>
bool VitrelQuickButtonPrivate::Deliver(Status (VitrelButton::*handler)(Parameters...), Arguments&&... arguments) {
  Outcome outcome = Call(handler, std::forward<Arguments>(arguments)...);
  if (!outcome.alive) return false;
  Keep(std::move(outcome.status));
  return mCalls > 0 || FinishInput();
}

}  // namespace vitrel::quick

#pragma once

// Private to the Qt host: not installed. VitrelWidget's state and its side
// of the control's host interface, so that changing them leaves the public
// header alone.

#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>
#include <array>
#include <optional>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <vitrel/control/host.h>
#include <vitrel/control/properties.h>
#include <vitrel/control/vitrel_button.h>
#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/host/qtgui/buffer_font.h>
#include <vitrel/host/qtgui/colour_mapping.h>
#include <vitrel/host/qtgui/converted_frames.h>
#include <vitrel/host/qtgui/frame_image.h>
#include <vitrel/host/qtgui/gui_thread.h>
#include <vitrel/host/qtgui/host_link.h>
#include <vitrel/host/qtgui/mnemonic.h>
#include <vitrel/host/qtgui/picture_scaling.h>
#include <vitrel/host/qtgui/resting_poll.h>
#include <vitrel/host/qtgui/size_hints.h>
#include <vitrel/interaction/handlers.h>
#include <vitrel/interaction/push_button_rules.h>

namespace vitrel::qt {

class VitrelWidgetPrivate;

// What Qt's input does to the widget, by the rules it follows: one row of
// handlers for each of VitrelWidget::Rules (widget_rules.cpp). The widget's
// event handlers call the row of its rules and decide nothing themselves.
struct InputRules {
  void (*mousePress)(VitrelWidgetPrivate&, QMouseEvent&);
  void (*mouseRelease)(VitrelWidgetPrivate&, QMouseEvent&);
  void (*mouseDoubleClick)(VitrelWidgetPrivate&, QMouseEvent&);
  void (*mouseMove)(VitrelWidgetPrivate&, QMouseEvent&);
  void (*keyPress)(VitrelWidgetPrivate&, QKeyEvent&);
  void (*keyRelease)(VitrelWidgetPrivate&, QKeyEvent&);
  void (*enter)(VitrelWidgetPrivate&, QEnterEvent&);
  void (*leave)(VitrelWidgetPrivate&, QEvent&);
  void (*focusIn)(VitrelWidgetPrivate&, QFocusEvent&);
  void (*focusOut)(VitrelWidgetPrivate&, QFocusEvent&);
  void (*timer)(VitrelWidgetPrivate&, QTimerEvent&);
  bool (*hit)(const VitrelWidgetPrivate&, const QPoint&);
  // QAbstractButton's pressed and released, whoever raised them.
  void (*qtPressed)(VitrelWidgetPrivate&);
  void (*qtReleased)(VitrelWidgetPrivate&);
  // Assistive technology's Press.
  void (*press)(VitrelWidgetPrivate&);
  // After a call into the control: QAbstractButton's signals for what the
  // control did; false once the widget is gone.
  bool (*finish)(VitrelWidgetPrivate&);
  // After any event the widget took and before each paint: the look
  // follows what changed; false once the widget is gone.
  bool (*follow)(VitrelWidgetPrivate&);
  // The look a checked button is drawn with.
  eState (*checkedLook)(const VitrelWidgetPrivate&, eState asked);
  // The caption's ink when `painted` is drawn.
  Color (*captionInk)(const VitrelWidgetPrivate&, eState painted);
  // Where the picture stands against the caption.
  PicturePlacement (*placement)(const VitrelWidgetPrivate&);
  // sizeHint, or with `minimum` minimumSizeHint.
  QSize (*sizeHint)(const VitrelWidgetPrivate&, bool minimum);
  // Whether the resting poll watches for the pointer going away.
  bool polls;
};

// The host side of a VitrelWidget (widget_host.cpp), its frames
// (publishing.cpp) and its state (vitrel_widget.cpp).
class VitrelWidgetPrivate final : public ControlHost, private PollHost {
 public:
  VitrelWidgetPrivate(VitrelWidget& widget, bool designMode);
  ~VitrelWidgetPrivate() override;
  VitrelWidgetPrivate(const VitrelWidgetPrivate&) = delete;
  VitrelWidgetPrivate& operator=(const VitrelWidgetPrivate&) = delete;

  // Makes the control and delivers its first property notification.
  void Open();

  static VitrelWidgetPrivate& Of(VitrelWidget& widget) { return *widget.mPrivate; }
  static const VitrelWidgetPrivate& Of(const VitrelWidget& widget) { return *widget.mPrivate; }

  // Input by the rules (widget_rules.cpp): the control's own, and
  // QPushButton's.
  struct ControlInput;
  struct PushButtonInput;
  [[nodiscard]] static const InputRules& RulesFor(VitrelWidget::Rules rules);
  void SetRules(VitrelWidget::Rules rules);
  // Under QPushButton's rules, the look of QAbstractButton's state; false
  // once the widget is gone.
  bool FollowLook() { return mInput->follow(*this); }

  // Calling the control.
  struct Outcome {
    Status status;
    bool alive;  // false: a slot deleted the widget during the call
  };
  // Calls the control; nothing touches the widget after a slot deleted it.
  template <typename... Parameters, typename... Arguments>
  Outcome Call(Status (VitrelButton::*handler)(Parameters...), Arguments&&... arguments);
  // The same, keeping a failure in lastStatus() and giving QAbstractButton's
  // signals for the press or click the call made; false once the widget is
  // gone.
  template <typename... Parameters, typename... Arguments>
  bool Deliver(Status (VitrelButton::*handler)(Parameters...), Arguments&&... arguments);
  void Keep(Status status);

  // The press and click the control made during a call, as QAbstractButton's
  // pressed, released and clicked (and its group's signals); false once the
  // widget is gone.
  bool FinishInput() { return mInput->finish(*this); }
  bool FinishControlInput();
  // Qt's own clicks (click(), animateClick(), shortcuts, mnemonics, a
  // dialog's default button) seen through pressed and released: the control
  // presses on the first and clicks on the second, by the keyboard path.
  void OnQtPressed();
  void OnQtReleased();
  // Pressed and released as Enter gives them to the control.
  void PressAsEnter();
  // Whether a press or release of this pointer button reaches the control;
  // if not, the event goes on to the parent.
  [[nodiscard]] bool Accepts(QMouseEvent& event) const;
  // For assistive technology: pressed and released as Enter does it.
  void Press() { mInput->press(*this); }
  [[nodiscard]] bool IsDrawnPressed() const { return mLastPainted == eState::ePressed; }

  // Takes what was changed through QAbstractButton's own setters (text,
  // icon, icon size, checkable) into the control; false once the widget is
  // gone.
  bool FollowButton();
  // Checked follows isChecked() while the button is checkable.
  bool FollowCheckState();
  void TakeText();
  void TakeIcon();
  void SetPictureOf(const QPixmap& pixmap);
  // The values of the properties the control does not announce (their
  // Notice is Silent), by the property table's index, compared before and
  // after a change: their signals for the ones that changed. The others'
  // signals follow the control's PropertyChanged.
  using Unannounced = std::array<PropertyValue, kPropertyCount>;
  [[nodiscard]] Unannounced UnannouncedValues() const;
  void AnnounceChanges(const Unannounced& before);
  // The change signal of the property `name`, when it is one.
  void AnnounceChanged(std::string_view name);
  // A setter of the control's made from its row, with the row's Notice.
  template <PropertyNotice kNotice, typename Value>
  void SetProperty(Status (VitrelButton::*setter)(Value), Value value);

  // What the host draws over the frame (widget_looks.cpp): the menu
  // indicator of a button with a menu, and under QPushButton's rules the
  // focus where the frame does not show it.
  void DrawLooks(QPainter& painter);
  // The looks the control's style shows plainly with the button's colours.
  [[nodiscard]] interaction::StyleLooks Looks() const;

  // The mnemonic's underline in the frame's pixels; empty for none.
  [[nodiscard]] QRect MnemonicUnderline();

  // ControlHost (widget_host.cpp): the control's questions and
  // notifications, answered from Qt.
#include <vitrel/control/host_overrides.inc>
  PictureRef BufferPicture(const PictureRef& picture) override;
  // On a screen a mask-coloured edge shows as a fringe.
  bool SharpEdgesOverTransparent() override { return true; }
  eState CheckedLook(eState asked) override { return mInput->checkedLook(*this, asked); }
  Color CaptionInk(eState painted) override;
  PicturePlacement CaptionPicturePlacement() override { return mInput->placement(*this); }

  // The poll (widget_host.cpp): a tick of the control's timer, which waits
  // while a notification is under way.
  void Tick();
  void OnPollTick() override { Tick(); }
  [[nodiscard]] const QScreen* PollScreen() const override { return q.screen(); }
  [[nodiscard]] const QWindow* PollWindow() const override { return q.window()->windowHandle(); }
  // Qt reports no leave for a pointer that goes onto a child widget: a
  // widget with children keeps the safety poll.
  [[nodiscard]] bool EnterReported() const override;

  // Frames (publishing.cpp).
  const Converted& ConvertedOf(const Frame& frame);
  void UpdatePaintMode();
  // The frame as a disabled widget shows it.
  const QImage& DisabledFrame();

  // The font the control prints its caption with: the widget's font, at
  // `scale` device pixels to a pixel.
  [[nodiscard]] std::shared_ptr<Font> MakeBufferFont(double scale = 1.0) const;
  // Which way the caption's lines run: the widget's layout direction where
  // a line has no strong character of its own. A rule set that follows a
  // push button (where the layout decides every line) sets `always`.
  [[nodiscard]] CaptionDirection CaptionDirectionNow() const;
  // The buffer's pixels to the widget's: its device pixel ratio.
  [[nodiscard]] double PixelRatio() const { return q.devicePixelRatioF(); }
  // The device pixels of the window that the widget covers. At a whole
  // ratio they are the widget's pixels times the ratio; at a fractional one
  // the widget's edges fall inside device pixels, and it covers those its
  // edges round to, as Qt paints it: their number depends on where the
  // widget lies in its window.
  [[nodiscard]] QRect DeviceRect() const;
  // Where the widget's top left corner lies in the frame, in device pixels:
  // 0, or a fraction between -0.5 and 0.5 at a fractional ratio.
  [[nodiscard]] QPointF FrameShift() const;
  // The widget's top left corner in its window.
  [[nodiscard]] QPoint PlaceInWindow() const;
  // A picture's pixels to the widget's: the pixmap's own device pixel ratio
  // for the picture setPicture made of it, 1 for any other.
  [[nodiscard]] double OwnRatioOf(const PictureRef& picture) const;
  // Takes a new device pixel ratio into the buffer's font; true if it changed.
  bool FollowPixelRatio();
  // Draws the state last asked for again, after a change the control does
  // not hear of (palette, font); false once the widget is gone.
  bool Redraw();
  [[nodiscard]] QSize HintFor(bool minimum) const { return mInput->sizeHint(*this, minimum); }
  // The control's own hints: its caption and picture in its style's air.
  [[nodiscard]] QSize ControlHintFor(bool minimum) const;
  // QPushButton's, for both hints.
  [[nodiscard]] QSize PushButtonHint() const;

  VitrelWidget& q;
  VitrelWidget::Rules mRules;
  const InputRules* mInput;
  PaletteColors mColors;
  RestingPoll mPoll{*this};
  bool mDesignMode;
  std::shared_ptr<Font> mFont;  // measures the caption for the size hints
  SizeHints mHints;
  std::shared_ptr<Font> mDeviceFont;  // prints it: mFont at the device pixel ratio
  double mFontRatio = 1.0;            // mDeviceFont's

  // The control with the link it calls the widget through, shared by the
  // widget and every call into the control under way, so that both outlive
  // a slot that deletes the widget until the call returns; from then on the
  // control hears only that the widget is gone.
  struct Core;
  std::shared_ptr<Core> mCore;
  VitrelButton* mButton = nullptr;  // mCore's
  int mCalls = 0;                   // calls into the control under way
  int mSignalling = 0;              // QAbstractButton's signals for a control's press or click
  Status mLastStatus;
  eState mLastAsked = eState::eNormal;
  eState mLastPainted = eState::eNormal;
  QColor mInk = Qt::black;  // the caption's, as the last redraw asked for it
  bool mShownOnce = false;

  // Input: what the control did during the call under way, and whose press
  // it is.
  bool mPressDrawn = false;   // it asked for ePressed
  bool mClickRaised = false;  // it raised Click
  bool mQtClick = false;      // Qt's click() or animateClick() is under way
  bool mDown = false;         // the widget pressed QAbstractButton for the control
  bool mOwnSignals = false;   // the widget itself is raising pressed or released
  bool mSynthetic = false;    // hitButton says yes to the widget's own events
  bool mHovered = false;      // between Qt's Enter and Leave
  bool mMenuShown = false;    // the press popped the menu: its release does not click
  bool mKeepPress = false;    // the focus went to a popup: QAbstractButton's press stays
  bool mPressedAgain = false;  // QAbstractButton's press again as the pointer came back: the look is the hover
  // Where the widget's own pointer events put the pointer while a button is
  // held, in the widget's pixels: a touch point Qt turned into pointer
  // events, or a press a program sent, is the pointer while it lasts,
  // wherever the system's pointer rests.
  std::optional<QPoint> mHeldAt;
  Qt::MouseButtons mAcceptedButtons = Qt::AllButtons;

  // What QAbstractButton held when the widget last looked.
  QString mText;
  Mnemonic mMnemonic;  // of mText
  qint64 mIconKey = 0;
  QSize mIconSize;
  bool mCheckable = false;
  bool mPictureFromIcon = false;  // the picture is the icon's, at the icon size

  ConvertedFrames mFrames;
  Color mDisabledFace;  // the disabled frame's, as last dimmed
  FrameShape mShape;
  QPointF mShapeShift;        // of the mask last applied
  std::shared_ptr<const Converted::Mask> mMask;  // the mask applied and its rows in bands; null for none
  bool mPaintOpaque = false;  // the frame is opaque wherever the mask shows it
  QPixmap mPicture;
  PictureRef mPictureMade;  // the control's picture as setPicture made it of mPicture
  ScaledPictures mScaled;
};

// The rows of InputRules: the control's rules (widget_events.cpp), which
// pass Qt's input to the control's handlers and raise QAbstractButton's
// signals for what the control did, and QPushButton's (widget_rules.cpp),
// which leave the input to QAbstractButton and draw its state.
#define VITREL_QT_INPUT_HANDLERS                                         \
  static void MousePress(VitrelWidgetPrivate& d, QMouseEvent& event);    \
  static void MouseRelease(VitrelWidgetPrivate& d, QMouseEvent& event);  \
  static void MouseDoubleClick(VitrelWidgetPrivate& d, QMouseEvent& event); \
  static void MouseMove(VitrelWidgetPrivate& d, QMouseEvent& event);     \
  static void KeyPress(VitrelWidgetPrivate& d, QKeyEvent& event);        \
  static void KeyRelease(VitrelWidgetPrivate& d, QKeyEvent& event);      \
  static void Enter(VitrelWidgetPrivate& d, QEnterEvent& event);         \
  static void Leave(VitrelWidgetPrivate& d, QEvent& event);              \
  static void FocusIn(VitrelWidgetPrivate& d, QFocusEvent& event);       \
  static void FocusOut(VitrelWidgetPrivate& d, QFocusEvent& event);      \
  static void Timer(VitrelWidgetPrivate& d, QTimerEvent& event);         \
  static bool Hit(const VitrelWidgetPrivate& d, const QPoint& at);
struct VitrelWidgetPrivate::ControlInput {
  VITREL_QT_INPUT_HANDLERS
};
struct VitrelWidgetPrivate::PushButtonInput {
  VITREL_QT_INPUT_HANDLERS
};
#undef VITREL_QT_INPUT_HANDLERS

template <typename... Parameters, typename... Arguments>
VitrelWidgetPrivate::Outcome VitrelWidgetPrivate::Call(Status (VitrelButton::*handler)(Parameters...),
                                                       Arguments&&... arguments) {
  AssertGuiThread();
  const std::shared_ptr<Core> core = mCore;
  VitrelButton& button = *mButton;
  const QPointer<VitrelWidget> alive(&q);
  ++mCalls;
  Status status = (button.*handler)(std::forward<Arguments>(arguments)...);
  if (alive.isNull()) return {std::move(status), false};
  --mCalls;
  return {std::move(status), true};
}

template <typename... Parameters, typename... Arguments>
bool VitrelWidgetPrivate::Deliver(Status (VitrelButton::*handler)(Parameters...), Arguments&&... arguments) {
  Outcome outcome = Call(handler, std::forward<Arguments>(arguments)...);
  if (!outcome.alive) return false;
  Keep(std::move(outcome.status));
  return mCalls > 0 || FinishInput();
}

}  // namespace vitrel::qt

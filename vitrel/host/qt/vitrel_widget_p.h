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
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <vitrel/control/host.h>
#include <vitrel/control/properties.h>
#include <vitrel/control/vitrel_button.h>
#include <vitrel/host/qt/vitrel_widget.h>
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

namespace vitrel::qt {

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
  bool FinishInput();
  // Qt's own clicks (click(), animateClick(), shortcuts, mnemonics, a
  // dialog's default button) seen through pressed and released: the control
  // presses on the first and clicks on the second, by the keyboard path.
  void OnQtPressed();
  void OnQtReleased();
  // Whether a press or release of this pointer button reaches the control;
  // if not, the event goes on to the parent.
  [[nodiscard]] bool Accepts(QMouseEvent& event) const;
  // For assistive technology: pressed and released as Enter does it.
  void Press();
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

  // The mnemonic's underline in the frame's pixels; empty for none.
  [[nodiscard]] QRect MnemonicUnderline();

  // ControlHost (widget_host.cpp): the control's questions and
  // notifications, answered from Qt.
#include <vitrel/control/host_overrides.inc>
  PictureRef BufferPicture(const PictureRef& picture) override;
  // On a screen a mask-coloured edge shows as a fringe.
  bool SharpEdgesOverTransparent() override { return true; }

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
  ConvertedFrames::Converted& ConvertedOf(const Frame& frame);
  void UpdatePaintMode();
  // The frame as a disabled widget shows it.
  const QImage& DisabledFrame();

  // The font the control prints its caption with: the widget's font, at
  // `scale` device pixels to a pixel.
  [[nodiscard]] std::shared_ptr<Font> MakeBufferFont(double scale = 1.0) const;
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
  [[nodiscard]] QSize HintFor(bool minimum) const;

  VitrelWidget& q;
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
  bool mShownOnce = false;

  // Input: what the control did during the call under way, and whose press
  // it is.
  bool mPressDrawn = false;   // it asked for ePressed
  bool mClickRaised = false;  // it raised Click
  bool mQtClick = false;      // Qt's click() or animateClick() is under way
  bool mDown = false;         // the widget pressed QAbstractButton for the control
  bool mOwnSignals = false;   // the widget itself is raising pressed or released
  bool mSynthetic = false;    // hitButton says yes to the widget's own events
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
  std::vector<RowBand> mBands;  // its rows, in bands; none without a mask
  bool mPaintOpaque = false;  // the frame is opaque wherever the mask shows it
  QPixmap mPicture;
  PictureRef mPictureMade;  // the control's picture as setPicture made it of mPicture
  ScaledPictures mScaled;
};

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

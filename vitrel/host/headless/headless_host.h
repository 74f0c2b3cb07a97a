#pragma once

/// @file
/// HeadlessHost: a host without a screen, for tests, tools and scripts.

#include <vitrel/base/export.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <vitrel/control/host.h>
#include <vitrel/control/vitrel_button.h>
#include <vitrel/render/colour.h>
#include <vitrel/render/surface_probe.h>

/// The headless host and what it is told and records.
namespace vitrel::headless {

/// The services a headless host can be told to fail (HeadlessHost::FailCall).
enum class HostCall : std::uint8_t {
  kPropertyChanged = 0,  ///< ControlHost::PropertyChanged
  kRaiseEvent = 1,  ///< ControlHost::RaiseEvent
  kAmbientUserMode = 2,  ///< ControlHost::AmbientUserMode
  kName = 3,  ///< ControlHost::Name
  kHWnd = 4,  ///< ControlHost::HWnd
  kScaleWidth = 5,  ///< ControlHost::ScaleWidth
  kScaleHeight = 6,  ///< ControlHost::ScaleHeight
  kParentBackColor = 7,  ///< ControlHost::ParentBackColor
  kSetMousePointer = 8,  ///< ControlHost::SetMousePointer
  kTimerEnabled = 9,  ///< ControlHost::TimerEnabled
  kSetTimerEnabled = 10,  ///< ControlHost::SetTimerEnabled
  kSetMaskPicture = 11,  ///< ControlHost::SetMaskPicture
  kSetPicture = 12,  ///< ControlHost::SetPicture
  kCount = 13,  ///< how many there are; not a service
};

/// How the container answers a lookup of its BackColor.
enum class ParentColorMode : std::uint8_t { kValue = 0 /**< the colour given */, kMissing = 1 /**< no such property: the lookup fails */, kFailing = 2 /**< the lookup itself fails */ };

// Pointer buttons, as the container reports them.
inline constexpr std::int16_t kLeftButton = 1;    ///< the left (primary) button
inline constexpr std::int16_t kRightButton = 2;   ///< the right button
inline constexpr std::int16_t kMiddleButton = 4;  ///< the middle button

/// A rectangle of a window, in pixels.
struct VITREL_EXPORT Rect {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  /// @var x
  /// The left edge.
  /// @var y
  /// The top edge.
  /// @var width
  /// The width; the right edge is x + width, outside the rectangle.
  /// @var height
  /// The height; the bottom edge is y + height, outside the rectangle.

  /// Whether (px, py) lies inside, right and bottom edges excluded.
  // In 64 bits, so that no corner of any rectangle overflows.
  [[nodiscard]] bool Contains(std::int64_t px, std::int64_t py) const {
    return px >= x && py >= y && px < std::int64_t{x} + width && py < std::int64_t{y} + height;
  }
};

/// One thing the control did, in the order it happened.
struct VITREL_EXPORT TraceEntry {
  /// What the entry records.
  enum class Kind : std::uint8_t { kDraw = 0 /**< a redraw request */, kEvent = 1 /**< a raised event */, kChanged = 2 /**< a property change */ } kind;  ///< what the entry records
  eState asked = eState::eNormal;    ///< kDraw: the state asked for
  eState painted = eState::eNormal;  ///< kDraw: the state handed to the renderer
  ButtonEvent event = ButtonEvent::Click;  ///< kEvent: the event raised
  std::string property;              ///< kChanged: the property's name
};

/// How a HeadlessHost starts.
struct VITREL_EXPORT HeadlessOptions {
  float width = VitrelButton::kDesignWidth;    ///< the control's width, pixels
  float height = VitrelButton::kDesignHeight;  ///< the control's height, pixels
  bool userMode = true;  ///< ambient UserMode: running rather than designed
  /// The container's BackColor; the button face of the system by default.
  Color parentBackColor = Color::System(SystemColorTable::kButtonFace);
  /// How a lookup of the container's BackColor is answered.
  ParentColorMode parentColorMode = ParentColorMode::kValue;
  /// The font the buffer prints with; loaded through fontconfig when null.
  std::shared_ptr<Font> font;
  /// Keep a trace of redraws, events and property changes.
  bool recordTrace = true;
  /// Frames the control keeps to publish again (ControlHost::ReusedFrameLimit);
  /// 0 draws every frame afresh.
  std::size_t reusedFrames = ControlHost::kDefaultReusedFrames;
  /// Faces the control keeps to copy (ControlHost::KeepsFaces).
  bool keepFaces = true;
};

/// A real host without a screen: a small window tree on a virtual desktop, a
/// pointer and a timer driven by the caller, and a record of everything the
/// control publishes and raises. Notifications reach the control under the
/// rules a desktop applies (moves while over the control or captured, and so
/// on), so a script of user actions behaves as it would on a screen.
class VITREL_EXPORT HeadlessHost final : public ControlHost, private SurfaceProbe {
 public:
  // Window handles of the fixed windows.
  static constexpr WindowHandle kDesktop = 1;        ///< the virtual desktop
  static constexpr WindowHandle kParentWindow = 2;   ///< the container's window
  static constexpr WindowHandle kControlWindow = 3;  ///< the control's own window

  /// A host set up by `options`, with its control created but not yet opened.
  explicit HeadlessHost(HeadlessOptions options = {});
  /// Destroys the control, then the host.
  ~HeadlessHost() override;

  /// The control, created with the host; its timer runs from creation.
  [[nodiscard]] VitrelButton& Button() { return *mButton; }

  /// A new instance: InitProperties, then Resize and Show. In user mode (the
  /// default, HeadlessOptions::userMode) a new instance keeps the zero values
  /// of a new object, as a control created while an application runs does:
  /// an empty caption and every colour property 0, black. The first frame is
  /// then an XP_Button face without a caption; XP_ToolBarButton shows
  /// nothing but the container's colour, and Crystal and IceBlock, which
  /// paint with those colours, come out mostly black. Give it its look
  /// before or after opening (Button().SetCaption(), SetColorButtonUp() and
  /// the rest; each setter redraws), open it with userMode false for the
  /// design defaults (blue faces, the host's Name() as caption), or use
  /// Open() with a bag of stored properties.
  Status OpenNew();
  /// A stored instance: ReadProperties, then Resize and Show.
  Status Open(PropertyBag& bag);

  // User actions, in control coordinates, delivered as a desktop would. The
  // first button pressed grabs the pointer for the window under it until
  // every button is up again: meanwhile moves, presses and releases all go
  // to that window, the control or another (Qt's rule).
  /// Moves the pointer to (x, y).
  Status MovePointer(std::int32_t x, std::int32_t y);
  /// Presses `button` where the pointer is.
  Status Press(std::int16_t button = kLeftButton);
  /// Releases `button` where the pointer is.
  Status Release(std::int16_t button = kLeftButton);
  /// Double-clicks `button` where the pointer is.
  Status DoubleClick(std::int16_t button = kLeftButton);
  /// Presses the key `keyCode`; it reaches the control while it has the
  /// focus.
  Status KeyDown(std::int16_t keyCode);
  /// Releases the key `keyCode`.
  Status KeyUp(std::int16_t keyCode);
  /// Gives the control the focus.
  Status FocusIn();
  /// Takes the focus from the control.
  Status FocusOut();
  /// `count` ticks; each reaches the control only while its timer runs.
  Status Tick(int count = 1);
  /// Gives the control a new size, in pixels, and tells it.
  Status Resize(float width, float height);

  // The window tree. A cover is a window above the control; a child lies on
  // the control. Rectangles are in control coordinates.
  /// Opens a window over `rect`, above the control; returns its handle.
  WindowHandle Cover(Rect rect);
  /// Closes the newest cover.
  void Uncover();  // closes the newest cover
  /// Opens a child window of the control over `rect`; returns its handle.
  WindowHandle AddChild(Rect rect);
  /// The screen point of (x, y) in control coordinates.
  [[nodiscard]] ScreenPoint ToScreen(std::int32_t x, std::int32_t y) const;
  /// Whether the window under the pointer is the control's own.
  [[nodiscard]] bool IsOverControl() const { return HitTest(mPointer) == kControlWindow; }
  /// Whether a pressed button holds the pointer for a window.
  [[nodiscard]] bool HasCapture() const { return mCapture; }

  /// Sets ambient UserMode, as later lookups answer it.
  void SetUserMode(bool userMode) { mOptions.userMode = userMode; }
  /// Sets the container's BackColor and how a lookup of it is answered.
  void SetParentBackColor(Color color, ParentColorMode mode = ParentColorMode::kValue);
  /// The container's BackColor, as last set.
  [[nodiscard]] Color ParentColor() const { return mOptions.parentBackColor; }
  /// The colour the caption is printed in from the next redraw on, in every
  /// state (ControlHost::CaptionInk); black until set.
  void SetCaptionInk(Color ink) { mCaptionInk = ink; }
  /// Where the picture stands against the caption from the next redraw on
  /// (ControlHost::CaptionPicturePlacement); by PictureAlignment until set.
  void SetPicturePlacement(PicturePlacement placement) { mPicturePlacement = placement; }
  /// The system colours the host translates with; a caller may change them.
  [[nodiscard]] SystemColorTable& SystemColors() { return mSystemColors; }
  /// The font the buffer prints with from the next redraw on.
  void SetFont(std::shared_ptr<Font> font);
  /// Sets HeadlessOptions::reusedFrames from now on.
  void SetReusedFrames(std::size_t count) { mOptions.reusedFrames = count; }

  // Faults: the given occurrence (1 = the next) of a service call or a
  // drawing operation fails, counted from now. A redraw that publishes a
  // kept frame makes no drawing operations; a host that wants every
  // operation of every redraw to be counted keeps no frames
  // (HeadlessOptions::reusedFrames 0).
  /// Makes the `occurrence`th call of `call` from now (1 = the next) fail.
  void FailCall(HostCall call, int occurrence = 1);
  /// Makes the `occurrence`th drawing operation `op` from now fail. A redraw
  /// that publishes a kept frame makes none (HeadlessOptions::reusedFrames).
  void FailSurfaceOp(SurfaceOp op, int occurrence = 1);
  /// Drops every fault still waiting.
  void ClearFaults();
  /// Whether a fault set up is still waiting for its occurrence.
  [[nodiscard]] bool FaultsPending() const { return !mFaults.empty(); }

  // What the control showed and did.
  /// The pixels last published; empty before the first frame.
  [[nodiscard]] const Image& Visible() const { return mVisible != nullptr ? *mVisible : mNothing; }
  /// The last published frame itself, null before the first.
  [[nodiscard]] const Frame& VisibleFrame() const { return mVisible; }
  /// How many pictures the control published.
  [[nodiscard]] int FrameCount() const { return mFrames; }
  /// How many mask pictures the control published.
  [[nodiscard]] int MaskCount() const { return mMasks; }
  /// The pointer shape the control last asked for.
  [[nodiscard]] std::int16_t MousePointer() const { return mMousePointer; }
  /// Whether the control's timer runs.
  [[nodiscard]] bool TimerRunning() const { return mTimerEnabled; }
  /// Everything recorded since the last ClearTrace, in order.
  [[nodiscard]] const std::vector<TraceEntry>& Trace() const { return mTrace; }
  /// The events of the trace, in order.
  [[nodiscard]] std::vector<ButtonEvent> Events() const;
  /// The names of the properties changed, in the trace's order.
  [[nodiscard]] std::vector<std::string> Changes() const;
  /// The states handed to the renderer, in the trace's order.
  [[nodiscard]] std::vector<eState> PaintedStates() const;
  /// Forgets the trace so far.
  void ClearTrace() { mTrace.clear(); }
  /// Called with every published frame.
  void SetFrameSink(std::function<void(const Image&)> sink) { mFrameSink = std::move(sink); }

  // ControlHost
#include <vitrel/control/host_overrides.inc>
  SurfaceProbe* BufferProbe() override { return this; }
  std::size_t ReusedFrameLimit() override { return mOptions.reusedFrames; }
  bool KeepsFaces() override { return mOptions.keepFaces; }
  Color CaptionInk(eState /*painted*/) override { return mCaptionInk; }
  PicturePlacement CaptionPicturePlacement() override { return mPicturePlacement; }

 private:
  struct Window {
    WindowHandle handle;
    Rect rect;  // control coordinates
  };
  struct Fault {
    bool surface;
    std::uint8_t which;
    int remaining;
  };

  Status ResizeAndShow();
  Status Check(HostCall call);
  Status Check(SurfaceOp op) override;
  Status CheckFault(bool surface, std::uint8_t which, const char* what);
  [[nodiscard]] WindowHandle HitTest(ScreenPoint point) const;
  [[nodiscard]] Rect ControlRect() const { return mControlRect; }
  void PlaceControl();

  HeadlessOptions mOptions;
  Rect mControlRect;  // from the size in mOptions
  SystemColorTable mSystemColors;
  Color mCaptionInk;
  PicturePlacement mPicturePlacement = PicturePlacement::kByAlignment;
  std::unique_ptr<VitrelButton> mButton;
  ScreenPoint mPointer;
  bool mCapture = false;
  std::int16_t mHeld = 0;  // buttons down
  bool mTimerEnabled = VitrelButton::kTimerEnabledAtCreation;
  std::int16_t mMousePointer = 0;
  std::vector<Window> mCovers;
  std::vector<Window> mChildren;
  WindowHandle mNextHandle = 100;
  std::vector<Fault> mFaults;
  Frame mVisible;  // kept as published, never copied
  Image mNothing;   // what shows before the first frame
  int mFrames = 0;
  int mMasks = 0;
  std::vector<TraceEntry> mTrace;
  std::function<void(const Image&)> mFrameSink;
};

}  // namespace vitrel::headless

#pragma once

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

namespace vitrel::headless {

// The services a headless host can be told to fail.
enum class HostCall : std::uint8_t {
  kPropertyChanged = 0,
  kRaiseEvent = 1,
  kAmbientUserMode = 2,
  kName = 3,
  kHWnd = 4,
  kScaleWidth = 5,
  kScaleHeight = 6,
  kParentBackColor = 7,
  kSetMousePointer = 8,
  kTimerEnabled = 9,
  kSetTimerEnabled = 10,
  kSetMaskPicture = 11,
  kSetPicture = 12,
  kCount = 13,  // how many there are; not a service
};

// How the container answers a lookup of its BackColor.
enum class ParentColorMode : std::uint8_t { kValue = 0, kMissing = 1, kFailing = 2 };

// Pointer buttons, as the container reports them.
inline constexpr std::int16_t kLeftButton = 1;
inline constexpr std::int16_t kRightButton = 2;
inline constexpr std::int16_t kMiddleButton = 4;

struct VITREL_EXPORT Rect {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  // In 64 bits, so that no corner of any rectangle overflows.
  [[nodiscard]] bool Contains(std::int64_t px, std::int64_t py) const {
    return px >= x && py >= y && px < std::int64_t{x} + width && py < std::int64_t{y} + height;
  }
};

// One thing the control did, in the order it happened.
struct VITREL_EXPORT TraceEntry {
  enum class Kind : std::uint8_t { kDraw = 0, kEvent = 1, kChanged = 2 } kind;
  eState asked = eState::eNormal;    // kDraw
  eState painted = eState::eNormal;  // kDraw
  ButtonEvent event = ButtonEvent::Click;  // kEvent
  std::string property;              // kChanged
};

struct VITREL_EXPORT HeadlessOptions {
  float width = VitrelButton::kDesignWidth;
  float height = VitrelButton::kDesignHeight;
  bool userMode = true;
  // The container's BackColor; the button face of the system by default.
  Color parentBackColor = Color::System(SystemColorTable::kButtonFace);
  ParentColorMode parentColorMode = ParentColorMode::kValue;
  // The font the buffer prints with; loaded through fontconfig when null.
  std::shared_ptr<Font> font;
  // Keep a trace of redraws, events and property changes.
  bool recordTrace = true;
  // Frames the control keeps to publish again (ControlHost::ReusedFrameLimit);
  // 0 draws every frame afresh.
  std::size_t reusedFrames = ControlHost::kDefaultReusedFrames;
  // Faces the control keeps to copy (ControlHost::KeepsFaces).
  bool keepFaces = true;
};

// A real host without a screen: a small window tree on a virtual desktop, a
// pointer and a timer driven by the caller, and a record of everything the
// control publishes and raises. Notifications reach the control under the
// rules a desktop applies (moves while over the control or captured, and so
// on), so a script of user actions behaves as it would on a screen.
class VITREL_EXPORT HeadlessHost final : public ControlHost, private SurfaceProbe {
 public:
  // Window handles of the fixed windows.
  static constexpr WindowHandle kDesktop = 1;
  static constexpr WindowHandle kParentWindow = 2;
  static constexpr WindowHandle kControlWindow = 3;

  explicit HeadlessHost(HeadlessOptions options = {});
  ~HeadlessHost() override;

  // The control, created with the host; its timer runs from creation.
  [[nodiscard]] VitrelButton& Button() { return *mButton; }

  // A new instance: InitProperties, then Resize and Show. In user mode (the
  // default, HeadlessOptions::userMode) a new instance keeps the zero values
  // of a new object, as a control created while an application runs does:
  // an empty caption and every colour property 0, black. The first frame is
  // then an XP_Button face without a caption; XP_ToolBarButton shows
  // nothing but the container's colour, and Crystal and IceBlock, which
  // paint with those colours, come out mostly black. Give it its look
  // before or after opening (Button().SetCaption(), SetColorButtonUp() and
  // the rest; each setter redraws), open it with userMode false for the
  // design defaults (blue faces, the host's Name() as caption), or use
  // Open() with a bag of stored properties.
  Status OpenNew();
  // A stored instance: ReadProperties, then Resize and Show.
  Status Open(PropertyBag& bag);

  // User actions, in control coordinates, delivered as a desktop would. The
  // first button pressed grabs the pointer for the window under it until
  // every button is up again: meanwhile moves, presses and releases all go
  // to that window, the control or another (Qt's rule).
  Status MovePointer(std::int32_t x, std::int32_t y);
  Status Press(std::int16_t button = kLeftButton);
  Status Release(std::int16_t button = kLeftButton);
  Status DoubleClick(std::int16_t button = kLeftButton);
  Status KeyDown(std::int16_t keyCode);
  Status KeyUp(std::int16_t keyCode);
  Status FocusIn();
  Status FocusOut();
  // `count` ticks; each reaches the control only while its timer runs.
  Status Tick(int count = 1);
  Status Resize(float width, float height);

  // The window tree. A cover is a window above the control; a child lies on
  // the control. Rectangles are in control coordinates.
  WindowHandle Cover(Rect rect);
  void Uncover();  // closes the newest cover
  WindowHandle AddChild(Rect rect);
  [[nodiscard]] ScreenPoint ToScreen(std::int32_t x, std::int32_t y) const;
  [[nodiscard]] bool IsOverControl() const { return HitTest(mPointer) == kControlWindow; }
  [[nodiscard]] bool HasCapture() const { return mCapture; }

  void SetUserMode(bool userMode) { mOptions.userMode = userMode; }
  void SetParentBackColor(Color color, ParentColorMode mode = ParentColorMode::kValue);
  [[nodiscard]] Color ParentColor() const { return mOptions.parentBackColor; }
  [[nodiscard]] SystemColorTable& SystemColors() { return mSystemColors; }
  // The font the buffer prints with from the next redraw on.
  void SetFont(std::shared_ptr<Font> font);
  void SetReusedFrames(std::size_t count) { mOptions.reusedFrames = count; }

  // Faults: the given occurrence (1 = the next) of a service call or a
  // drawing operation fails, counted from now. A redraw that publishes a
  // kept frame makes no drawing operations; a host that wants every
  // operation of every redraw to be counted keeps no frames
  // (HeadlessOptions::reusedFrames 0).
  void FailCall(HostCall call, int occurrence = 1);
  void FailSurfaceOp(SurfaceOp op, int occurrence = 1);
  void ClearFaults();
  // Whether a fault set up is still waiting for its occurrence.
  [[nodiscard]] bool FaultsPending() const { return !mFaults.empty(); }

  // What the control showed and did.
  [[nodiscard]] const Image& Visible() const { return mVisible != nullptr ? *mVisible : mNothing; }
  // The last published frame itself, null before the first.
  [[nodiscard]] const Frame& VisibleFrame() const { return mVisible; }
  [[nodiscard]] int FrameCount() const { return mFrames; }
  [[nodiscard]] int MaskCount() const { return mMasks; }
  [[nodiscard]] std::int16_t MousePointer() const { return mMousePointer; }
  [[nodiscard]] bool TimerRunning() const { return mTimerEnabled; }
  [[nodiscard]] const std::vector<TraceEntry>& Trace() const { return mTrace; }
  [[nodiscard]] std::vector<ButtonEvent> Events() const;
  [[nodiscard]] std::vector<std::string> Changes() const;
  [[nodiscard]] std::vector<eState> PaintedStates() const;
  void ClearTrace() { mTrace.clear(); }
  // Called with every published frame.
  void SetFrameSink(std::function<void(const Image&)> sink) { mFrameSink = std::move(sink); }

  // ControlHost
#include <vitrel/control/host_overrides.inc>
  SurfaceProbe* BufferProbe() override { return this; }
  std::size_t ReusedFrameLimit() override { return mOptions.reusedFrames; }
  bool KeepsFaces() override { return mOptions.keepFaces; }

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

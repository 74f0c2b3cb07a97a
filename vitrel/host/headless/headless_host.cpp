#include <vitrel/host/headless/headless_host.h>

#include <algorithm>
#include <limits>
#include <string>

#include <vitrel/base/numeric.h>

namespace vitrel::headless {

namespace {

// The control sits on its parent window with this margin all round; the
// parent sits at the desktop's origin.
constexpr std::int32_t kMargin = 40;

const char* NameOf(HostCall call) {
  switch (call) {
    case HostCall::kPropertyChanged: return "PropertyChanged";
    case HostCall::kRaiseEvent: return "RaiseEvent";
    case HostCall::kAmbientUserMode: return "Ambient.UserMode";
    case HostCall::kName: return "Name";
    case HostCall::kHWnd: return "hWnd";
    case HostCall::kScaleWidth: return "ScaleWidth";
    case HostCall::kScaleHeight: return "ScaleHeight";
    case HostCall::kParentBackColor: return "Parent.BackColor";
    case HostCall::kSetMousePointer: return "MousePointer";
    case HostCall::kTimerEnabled: return "Timer1.Enabled";
    case HostCall::kSetTimerEnabled: return "Timer1.Enabled =";
    case HostCall::kSetMaskPicture: return "MaskPicture =";
    case HostCall::kSetPicture: return "Picture =";
  }
  return "host call";
}

const char* NameOf(SurfaceOp op) {
  switch (op) {
    case SurfaceOp::kSetSize: return "buffer size";
    case SurfaceOp::kClear: return "buffer clear";
    case SurfaceOp::kSetBackColor: return "buffer BackColor";
    case SurfaceOp::kLine: return "Line";
    case SurfaceOp::kFilledBox: return "filled box";
    case SurfaceOp::kPSet: return "PSet";
    case SurfaceOp::kSetPixelV: return "SetPixelV";
    case SurfaceOp::kSetTextState: return "text position or colour";
    case SurfaceOp::kPrint: return "Print";
    case SurfaceOp::kTextExtent: return "TextWidth/TextHeight";
    case SurfaceOp::kRender: return "Render";
    case SurfaceOp::kImage: return "Image";
  }
  return "drawing operation";
}

}  // namespace

HeadlessHost::HeadlessHost(HeadlessOptions options) : mOptions(std::move(options)) {
  SetQuiet(true);  // no fault waits yet
  if (mOptions.font == nullptr) {
    // Without a font the buffer still draws faces; measuring and printing a
    // caption then fail with a clear status.
    if (auto font = Font::Load(); font.IsOk()) mOptions.font = std::move(font).TakeValue();
  }
  PlaceControl();
  mPointer = {-1000, -1000};  // well away from every window but the desktop
  mButton = std::make_unique<VitrelButton>(*this);
}

HeadlessHost::~HeadlessHost() = default;

Status HeadlessHost::OpenNew() {
  VITREL_TRY(mButton->UserControl_InitProperties());
  return ResizeAndShow();
}

Status HeadlessHost::Open(PropertyBag& bag) {
  VITREL_TRY(mButton->UserControl_ReadProperties(bag));
  return ResizeAndShow();
}

Status HeadlessHost::ResizeAndShow() {
  // The first image comes with these, as a container shows a new control.
  VITREL_TRY(mButton->UserControl_Resize());
  return mButton->UserControl_Show();
}

// User actions.

Status HeadlessHost::MovePointer(std::int32_t x, std::int32_t y) {
  // A pointer that stays where it is makes no move, as on a desktop.
  const ScreenPoint to = ToScreen(x, y);
  if (to == mPointer) return Status::Ok();
  mPointer = to;
  if (mHeld != 0 ? !mCapture : !IsOverControl()) return Status::Ok();
  return mButton->UserControl_MouseMove(0, 0, static_cast<float>(x), static_cast<float>(y));
}

Status HeadlessHost::Press(std::int16_t button) {
  if (mHeld == 0) mCapture = IsOverControl();
  mHeld = static_cast<std::int16_t>(mHeld | button);
  if (!mCapture) return Status::Ok();
  const Rect control = ControlRect();
  return mButton->UserControl_MouseDown(button, 0, static_cast<float>(std::int64_t{mPointer.x} - control.x),
                                        static_cast<float>(std::int64_t{mPointer.y} - control.y));
}

Status HeadlessHost::Release(std::int16_t button) {
  const bool deliver = mHeld != 0 ? mCapture : IsOverControl();
  mHeld = static_cast<std::int16_t>(mHeld & ~button);
  if (mHeld == 0) mCapture = false;
  if (!deliver) return Status::Ok();
  const Rect control = ControlRect();
  return mButton->UserControl_MouseUp(button, 0, static_cast<float>(std::int64_t{mPointer.x} - control.x),
                                      static_cast<float>(std::int64_t{mPointer.y} - control.y));
}

Status HeadlessHost::DoubleClick(std::int16_t button) {
  const auto steps = [&]() -> Status {
    VITREL_TRY(Press(button));
    VITREL_TRY(Release(button));
    // The second press arrives as a double click in place of a press.
    if (mHeld == 0) mCapture = IsOverControl();
    mHeld = static_cast<std::int16_t>(mHeld | button);
    if (mCapture) VITREL_TRY(mButton->UserControl_DblClick());
    return Release(button);
  };
  Status status = steps();
  if (!status.IsOk()) {
    // The button is up again whatever the control made of it.
    mHeld = static_cast<std::int16_t>(mHeld & ~button);
    if (mHeld == 0) mCapture = false;
  }
  return status;
}

Status HeadlessHost::KeyDown(std::int16_t keyCode) { return mButton->UserControl_KeyDown(keyCode, 0); }
Status HeadlessHost::KeyUp(std::int16_t keyCode) { return mButton->UserControl_KeyUp(keyCode, 0); }
Status HeadlessHost::FocusIn() { return mButton->UserControl_EnterFocus(); }
Status HeadlessHost::FocusOut() { return mButton->UserControl_ExitFocus(); }

Status HeadlessHost::Tick(int count) {
  for (int i = 0; i < count; ++i) {
    if (!mTimerEnabled) continue;
    VITREL_TRY(mButton->Timer1_Timer());
  }
  return Status::Ok();
}

Status HeadlessHost::Resize(float width, float height) {
  // As on a desktop, a window given the size it has hears nothing.
  if (width == mOptions.width && height == mOptions.height) return Status::Ok();
  mOptions.width = width;
  mOptions.height = height;
  PlaceControl();
  return mButton->UserControl_Resize();
}

// Windows.

void HeadlessHost::PlaceControl() {
  mControlRect = Rect{kMargin, kMargin, RoundToInt(mOptions.width), RoundToInt(mOptions.height)};
}

void HeadlessHost::SetFont(std::shared_ptr<Font> font) {
  mOptions.font = std::move(font);
  mButton->ReloadBufferFont();
}

ScreenPoint HeadlessHost::ToScreen(std::int32_t x, std::int32_t y) const {
  // The desktop ends where 32 bits do.
  const Rect control = ControlRect();
  const auto clamp = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
  };
  return {clamp(std::int64_t{control.x} + x), clamp(std::int64_t{control.y} + y)};
}

WindowHandle HeadlessHost::Cover(Rect rect) {
  mCovers.push_back({mNextHandle++, rect});
  return mCovers.back().handle;
}

void HeadlessHost::Uncover() {
  if (!mCovers.empty()) mCovers.pop_back();
}

WindowHandle HeadlessHost::AddChild(Rect rect) {
  mChildren.push_back({mNextHandle++, rect});
  return mChildren.back().handle;
}

WindowHandle HeadlessHost::HitTest(ScreenPoint point) const {
  const Rect control = ControlRect();
  const std::int64_t x = std::int64_t{point.x} - control.x, y = std::int64_t{point.y} - control.y;
  // Newest windows lie on top.
  for (auto cover = mCovers.rbegin(); cover != mCovers.rend(); ++cover) {
    if (cover->rect.Contains(x, y)) return cover->handle;
  }
  if (Rect{0, 0, control.width, control.height}.Contains(x, y)) {
    for (auto child = mChildren.rbegin(); child != mChildren.rend(); ++child) {
      if (child->rect.Contains(x, y)) return child->handle;
    }
    return kControlWindow;
  }
  if (point.x >= 0 && point.y >= 0 && x < std::int64_t{control.width} + kMargin &&
      y < std::int64_t{control.height} + kMargin) {
    return kParentWindow;
  }
  return kDesktop;
}

void HeadlessHost::SetParentBackColor(Color color, ParentColorMode mode) {
  mOptions.parentBackColor = color;
  mOptions.parentColorMode = mode;
}

// Faults.

void HeadlessHost::FailCall(HostCall call, int occurrence) {
  mFaults.push_back({false, static_cast<std::uint8_t>(call), occurrence});
  SetQuiet(false);
}

void HeadlessHost::FailSurfaceOp(SurfaceOp op, int occurrence) {
  mFaults.push_back({true, static_cast<std::uint8_t>(op), occurrence});
  SetQuiet(false);
}

void HeadlessHost::ClearFaults() {
  mFaults.clear();
  SetQuiet(true);
}

Status HeadlessHost::CheckFault(bool surface, std::uint8_t which, const char* what) {
  for (auto fault = mFaults.begin(); fault != mFaults.end(); ++fault) {
    if (fault->surface != surface || fault->which != which) continue;
    if (--fault->remaining > 0) continue;
    mFaults.erase(fault);
    SetQuiet(mFaults.empty());
    return PlatformFailure(std::string(what) + " failed");
  }
  return Status::Ok();
}

Status HeadlessHost::Check(HostCall call) {
  if (mFaults.empty()) return Status::Ok();
  return CheckFault(false, static_cast<std::uint8_t>(call), NameOf(call));
}

Status HeadlessHost::Check(SurfaceOp op) {
  if (mFaults.empty()) return Status::Ok();
  return CheckFault(true, static_cast<std::uint8_t>(op), NameOf(op));
}

// Services.

Status HeadlessHost::PropertyChanged(std::string_view name) {
  VITREL_TRY(Check(HostCall::kPropertyChanged));
  if (mOptions.recordTrace) mTrace.push_back({TraceEntry::Kind::kChanged, {}, {}, {}, std::string(name)});
  return Status::Ok();
}

Status HeadlessHost::RaiseEvent(ButtonEvent event) {
  VITREL_TRY(Check(HostCall::kRaiseEvent));
  if (mOptions.recordTrace) mTrace.push_back({TraceEntry::Kind::kEvent, {}, {}, event, {}});
  return Status::Ok();
}

void HeadlessHost::OnRefresh(eState asked, eState painted) {
  if (mOptions.recordTrace) mTrace.push_back({TraceEntry::Kind::kDraw, asked, painted, {}, {}});
}

ScreenPoint HeadlessHost::GetCursorPos() { return mPointer; }
WindowHandle HeadlessHost::WindowFromPoint(ScreenPoint point) { return HitTest(point); }
const ColorTranslator& HeadlessHost::ColorTranslation() const { return mSystemColors; }
std::shared_ptr<Font> HeadlessHost::BufferFont() { return mOptions.font; }

Result<bool> HeadlessHost::AmbientUserMode() {
  VITREL_TRY(Check(HostCall::kAmbientUserMode));
  return mOptions.userMode;
}

Result<std::string> HeadlessHost::Name() {
  VITREL_TRY(Check(HostCall::kName));
  return std::string(VitrelButton::kClassName);
}

Result<WindowHandle> HeadlessHost::HWnd() {
  VITREL_TRY(Check(HostCall::kHWnd));
  return kControlWindow;
}

Result<float> HeadlessHost::ScaleWidth() {
  VITREL_TRY(Check(HostCall::kScaleWidth));
  return mOptions.width;
}

Result<float> HeadlessHost::ScaleHeight() {
  VITREL_TRY(Check(HostCall::kScaleHeight));
  return mOptions.height;
}

Result<Color> HeadlessHost::ParentBackColor() {
  VITREL_TRY(Check(HostCall::kParentBackColor));
  switch (mOptions.parentColorMode) {
    case ParentColorMode::kValue: return mOptions.parentBackColor;
    case ParentColorMode::kMissing: return PlatformFailure("the container has no BackColor");
    case ParentColorMode::kFailing: return PlatformFailure("reading the container's BackColor failed");
  }
  return PlatformFailure("the container has no BackColor");
}

Status HeadlessHost::SetMousePointer(std::int16_t pointer) {
  VITREL_TRY(Check(HostCall::kSetMousePointer));
  mMousePointer = pointer;
  return Status::Ok();
}

Result<bool> HeadlessHost::TimerEnabled() {
  VITREL_TRY(Check(HostCall::kTimerEnabled));
  return mTimerEnabled;
}

Status HeadlessHost::SetTimerEnabled(bool enabled) {
  VITREL_TRY(Check(HostCall::kSetTimerEnabled));
  mTimerEnabled = enabled;
  return Status::Ok();
}

Status HeadlessHost::SetMaskPicture(const Frame&) {
  // The mask is the picture's own mask colour; only the picture is kept.
  VITREL_TRY(Check(HostCall::kSetMaskPicture));
  ++mMasks;
  return Status::Ok();
}

Status HeadlessHost::SetPicture(const Frame& frame) {
  VITREL_TRY(Check(HostCall::kSetPicture));
  mVisible = frame;
  ++mFrames;
  if (mFrameSink) mFrameSink(*mVisible);
  return Status::Ok();
}

// Records.

std::vector<ButtonEvent> HeadlessHost::Events() const {
  std::vector<ButtonEvent> events;
  for (const TraceEntry& entry : mTrace) {
    if (entry.kind == TraceEntry::Kind::kEvent) events.push_back(entry.event);
  }
  return events;
}

std::vector<std::string> HeadlessHost::Changes() const {
  std::vector<std::string> changes;
  for (const TraceEntry& entry : mTrace) {
    if (entry.kind == TraceEntry::Kind::kChanged) changes.push_back(entry.property);
  }
  return changes;
}

std::vector<eState> HeadlessHost::PaintedStates() const {
  std::vector<eState> states;
  for (const TraceEntry& entry : mTrace) {
    if (entry.kind == TraceEntry::Kind::kDraw) states.push_back(entry.painted);
  }
  return states;
}

}  // namespace vitrel::headless

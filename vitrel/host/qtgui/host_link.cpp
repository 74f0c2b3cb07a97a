// The control's host as the control sees it: forwarded while the host lives.

#include <vitrel/host/qtgui/host_link.h>

#include <type_traits>
#include <utility>

#include <vitrel/host/qtgui/gui_thread.h>

namespace vitrel::qt {

namespace {

template <typename T>
struct ReportsFailure : std::false_type {};
template <>
struct ReportsFailure<Status> : std::true_type {};
template <typename T>
struct ReportsFailure<Result<T>> : std::true_type {};

// What a call answers once the host is gone.
template <typename Answer>
Answer Gone() {
  if constexpr (ReportsFailure<Answer>::value) {
    return PlatformFailure("the host was deleted");
  } else {
    return Answer{};
  }
}

}  // namespace

template <typename Answer, typename... Parameters, typename... Arguments>
Answer HostLink::Forward(Answer (ControlHost::*call)(Parameters...), Arguments&&... arguments) {
  AssertGuiThread();
  if constexpr (std::is_void_v<Answer>) {
    if (mHost != nullptr) (mHost->*call)(std::forward<Arguments>(arguments)...);
  } else {
    // One expression, so that the answer is made where it is returned.
    return mHost != nullptr ? (mHost->*call)(std::forward<Arguments>(arguments)...) : Gone<Answer>();
  }
}

template <typename... Parameters, typename... Arguments>
Status HostLink::ForwardSignal(Status (ControlHost::*call)(Parameters...), Arguments&&... arguments) {
  Status status = Forward(call, std::forward<Arguments>(arguments)...);
  // A slot may have deleted the host while it raised a signal.
  return mHost != nullptr ? status : Gone<Status>();
}

Status HostLink::PropertyChanged(std::string_view name) { return ForwardSignal(&ControlHost::PropertyChanged, name); }
Status HostLink::RaiseEvent(ButtonEvent event) { return ForwardSignal(&ControlHost::RaiseEvent, event); }
Result<bool> HostLink::AmbientUserMode() { return Forward(&ControlHost::AmbientUserMode); }
Result<std::string> HostLink::Name() { return Forward(&ControlHost::Name); }
Result<WindowHandle> HostLink::HWnd() { return Forward(&ControlHost::HWnd); }
Result<float> HostLink::ScaleWidth() { return Forward(&ControlHost::ScaleWidth); }
Result<float> HostLink::ScaleHeight() { return Forward(&ControlHost::ScaleHeight); }
Result<Color> HostLink::ParentBackColor() { return Forward(&ControlHost::ParentBackColor); }
Status HostLink::SetMousePointer(std::int16_t pointer) { return Forward(&ControlHost::SetMousePointer, pointer); }
Result<bool> HostLink::TimerEnabled() { return Forward(&ControlHost::TimerEnabled); }
Status HostLink::SetTimerEnabled(bool enabled) { return Forward(&ControlHost::SetTimerEnabled, enabled); }
ScreenPoint HostLink::GetCursorPos() { return Forward(&ControlHost::GetCursorPos); }
WindowHandle HostLink::WindowFromPoint(ScreenPoint point) { return Forward(&ControlHost::WindowFromPoint, point); }
const ColorTranslator& HostLink::ColorTranslation() const { return mColors; }
Status HostLink::SetMaskPicture(const Frame& frame) { return Forward(&ControlHost::SetMaskPicture, frame); }
Status HostLink::SetPicture(const Frame& frame) { return Forward(&ControlHost::SetPicture, frame); }
std::shared_ptr<Font> HostLink::BufferFont() { return Forward(&ControlHost::BufferFont); }
void HostLink::OnRefresh(eState asked, eState painted) { Forward(&ControlHost::OnRefresh, asked, painted); }
SurfaceProbe* HostLink::BufferProbe() { return Forward(&ControlHost::BufferProbe); }
PictureRef HostLink::BufferPicture(const PictureRef& picture) {
  // Without a host the picture is drawn as it is.
  return mHost != nullptr ? Forward(&ControlHost::BufferPicture, picture) : picture;
}
bool HostLink::SharpEdgesOverTransparent() { return Forward(&ControlHost::SharpEdgesOverTransparent); }
std::size_t HostLink::ReusedFrameLimit() { return Forward(&ControlHost::ReusedFrameLimit); }
bool HostLink::KeepsFaces() { return mHost == nullptr || Forward(&ControlHost::KeepsFaces); }
eState HostLink::CheckedLook(eState asked) {
  return mHost != nullptr ? Forward(&ControlHost::CheckedLook, asked) : eState::eChecked;
}
Color HostLink::CaptionInk(eState painted) {
  return mHost != nullptr ? Forward(&ControlHost::CaptionInk, painted) : Color();
}
PicturePlacement HostLink::CaptionPicturePlacement() {
  return mHost != nullptr ? Forward(&ControlHost::CaptionPicturePlacement) : PicturePlacement::kByAlignment;
}

}  // namespace vitrel::qt

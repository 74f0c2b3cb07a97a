// The link a Qt host's control calls it through: every call reaches the
// host while it lives; once it has gone, before a call or during one that
// raised its signals, the control hears a failure (or the answer of no
// host) and nothing reaches the host.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <vitrel/host/headless/headless_host.h>
#include <vitrel/host/qtgui/host_link.h>

namespace vitrel::qt {
namespace {

// A real host behind the link, which can detach the link from inside a
// notification, as a slot that deletes the widget does.
class DetachingHost final : public ControlHost {
 public:
  explicit DetachingHost(ControlHost& inner) : mInner(inner) {}
  HostLink* link = nullptr;
  bool detachOnNotice = false;
  int reached = 0;

  Status PropertyChanged(std::string_view name) override { return Notice(mInner.PropertyChanged(name)); }
  Status RaiseEvent(ButtonEvent event) override { return Notice(mInner.RaiseEvent(event)); }
  Result<bool> AmbientUserMode() override { return Reach(mInner.AmbientUserMode()); }
  Result<std::string> Name() override { return Reach(mInner.Name()); }
  Result<WindowHandle> HWnd() override { return Reach(mInner.HWnd()); }
  Result<float> ScaleWidth() override { return Reach(mInner.ScaleWidth()); }
  Result<float> ScaleHeight() override { return Reach(mInner.ScaleHeight()); }
  Result<Color> ParentBackColor() override { return Reach(mInner.ParentBackColor()); }
  Status SetMousePointer(std::int16_t pointer) override { return Reach(mInner.SetMousePointer(pointer)); }
  Result<bool> TimerEnabled() override { return Reach(mInner.TimerEnabled()); }
  Status SetTimerEnabled(bool enabled) override { return Reach(mInner.SetTimerEnabled(enabled)); }
  ScreenPoint GetCursorPos() override { return Reach(ScreenPoint{7, 8}); }
  WindowHandle WindowFromPoint(ScreenPoint) override { return Reach(WindowHandle{9}); }
  const ColorTranslator& ColorTranslation() const override { return mInner.ColorTranslation(); }
  Status SetMaskPicture(const Frame& frame) override { return Reach(mInner.SetMaskPicture(frame)); }
  Status SetPicture(const Frame& frame) override { return Reach(mInner.SetPicture(frame)); }
  std::shared_ptr<Font> BufferFont() override { return Reach(mInner.BufferFont()); }
  void OnRefresh(eState, eState) override { ++reached; }
  std::size_t ReusedFrameLimit() override { return Reach(std::size_t{5}); }
  bool SharpEdgesOverTransparent() override { return Reach(true); }
  bool KeepsFaces() override { return Reach(false); }
  eState CheckedLook(eState) override { return Reach(eState::ePressed); }
  Color CaptionInk(eState) override { return Reach(Color::FromRgb(240, 240, 240)); }
  PicturePlacement CaptionPicturePlacement() override { return Reach(PicturePlacement::kAfterCaption); }

 private:
  template <typename T>
  T Reach(T answer) {
    ++reached;
    return answer;
  }
  Status Notice(Status status) {
    ++reached;
    if (detachOnNotice) link->Detach();
    return status;
  }
  ControlHost& mInner;
};

struct Call {
  const char* name;
  // Makes the call through the link; true if its answer is the one of a
  // host that is gone.
  std::function<bool(HostLink&)> answersGone;
};

void PrintTo(const Call& c, std::ostream* out) { *out << c.name; }

bool IsGone(const Status& status) { return !status.IsOk() && status.Message() == "the host was deleted"; }

const Call kCalls[] = {
    {"PropertyChanged", [](HostLink& l) { return IsGone(l.PropertyChanged("Caption")); }},
    {"RaiseEvent", [](HostLink& l) { return IsGone(l.RaiseEvent(ButtonEvent::Click)); }},
    {"AmbientUserMode", [](HostLink& l) { return IsGone(l.AmbientUserMode().GetStatus()); }},
    {"Name", [](HostLink& l) { return IsGone(l.Name().GetStatus()); }},
    {"HWnd", [](HostLink& l) { return IsGone(l.HWnd().GetStatus()); }},
    {"ScaleWidth", [](HostLink& l) { return IsGone(l.ScaleWidth().GetStatus()); }},
    {"ScaleHeight", [](HostLink& l) { return IsGone(l.ScaleHeight().GetStatus()); }},
    {"ParentBackColor", [](HostLink& l) { return IsGone(l.ParentBackColor().GetStatus()); }},
    {"SetMousePointer", [](HostLink& l) { return IsGone(l.SetMousePointer(kPointerArrow)); }},
    {"TimerEnabled", [](HostLink& l) { return IsGone(l.TimerEnabled().GetStatus()); }},
    {"SetTimerEnabled", [](HostLink& l) { return IsGone(l.SetTimerEnabled(true)); }},
    {"GetCursorPos", [](HostLink& l) { return l.GetCursorPos() == ScreenPoint{}; }},
    {"WindowFromPoint", [](HostLink& l) { return l.WindowFromPoint({1, 1}) == WindowHandle{}; }},
    {"SetMaskPicture", [](HostLink& l) { return IsGone(l.SetMaskPicture(std::make_shared<const Image>())); }},
    {"SetPicture", [](HostLink& l) { return IsGone(l.SetPicture(std::make_shared<const Image>())); }},
    {"BufferFont", [](HostLink& l) { return l.BufferFont() == nullptr; }},
    {"OnRefresh",
     [](HostLink& l) {
       l.OnRefresh(eState::eNormal, eState::eNormal);
       return true;  // nothing to answer; `reached` tells
     }},
    {"ReusedFrameLimit", [](HostLink& l) { return l.ReusedFrameLimit() == 0; }},
    {"SharpEdgesOverTransparent", [](HostLink& l) { return !l.SharpEdgesOverTransparent(); }},
    // Without a host the control keeps faces, as a host that says nothing does.
    {"KeepsFaces", [](HostLink& l) { return l.KeepsFaces(); }},
    // Without a host the control's own looks: checked, in black.
    {"CheckedLook", [](HostLink& l) { return l.CheckedLook(eState::eNormal) == eState::eChecked; }},
    {"CaptionInk", [](HostLink& l) { return l.CaptionInk(eState::eNormal) == Color(); }},
    {"CaptionPicturePlacement",
     [](HostLink& l) { return l.CaptionPicturePlacement() == PicturePlacement::kByAlignment; }},
};

class HostLinkTest : public ::testing::TestWithParam<Call> {
 protected:
  headless::HeadlessHost headless;
  DetachingHost host{headless};
  HostLink link{host};
};

TEST_P(HostLinkTest, ReachesTheHostUntilDetached) {
  EXPECT_FALSE(GetParam().answersGone(link) && host.reached == 0);
  EXPECT_EQ(host.reached, 1);
  link.Detach();
  EXPECT_TRUE(GetParam().answersGone(link));
  EXPECT_EQ(host.reached, 1);
}

INSTANTIATE_TEST_SUITE_P(Calls, HostLinkTest, ::testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });

// A notification whose signal's slot deleted the host reports it, so that
// the control ends what it was doing.
TEST(HostLinkSignalTest, AHostGoneDuringANoticeIsReported) {
  headless::HeadlessHost headless;
  DetachingHost host{headless};
  HostLink link{host};
  host.link = &link;
  host.detachOnNotice = true;
  EXPECT_TRUE(IsGone(link.RaiseEvent(ButtonEvent::MouseEnter)));
  EXPECT_TRUE(IsGone(link.PropertyChanged("Caption")));
  EXPECT_EQ(host.reached, 1);  // the second found it gone
  // The translator stays the link's own, usable after the host went.
  EXPECT_TRUE(TranslateColor(&link.ColorTranslation(), Color::FromRgb(1, 2, 3)).IsOk());
}

}  // namespace
}  // namespace vitrel::qt

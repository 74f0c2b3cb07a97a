// A failing platform call ends the operation at once and its status reaches
// the caller; what was done before it stays done.

#include <gtest/gtest.h>

#include <vitrel/control/vitrel_button.h>
#include <vitrel/render/surface.h>
#include "tests/support.h"

namespace vitrel {
namespace {

using headless::HeadlessHost;
using headless::HostCall;

// Each test starts from an open control at rest, with its visible image and frame count noted. It
// then arms one fault, runs one operation and checks which steps before the fault took effect.
class FailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryPropertyBag empty;
    ASSERT_TRUE(host.Open(empty).IsOk());
    ASSERT_TRUE(host.Tick().IsOk());  // ends the poll that runs from creation
    previous = host.Visible();
    frames = host.FrameCount();
    host.ClearTrace();
  }
  // Both checks are needed: publishing an identical image again would leave the pixels equal but
  // raise the count.
  void ExpectVisibleUnchanged() {
    EXPECT_EQ(host.FrameCount(), frames);
    EXPECT_EQ(host.Visible(), previous);
  }

  // The 60 x 30 size is where the widths, heights and corner radius expected below come from.
  HeadlessHost host{test::Options(60, 30)};
  Image previous;
  int frames = 0;
};

TEST_F(FailureTest, DrawingFailureKeepsPartialBufferAndPreviousFrame) {
  // The second argument picks which call fails, here the tenth line, so some rows are in the
  // buffer and the rest are not.
  host.FailSurfaceOp(SurfaceOp::kLine, 10);  // part-way through the face bands
  const Status status = host.Button().RefreshButton(eState::ePressed);
  EXPECT_EQ(status.Code(), StatusCode::kPlatformFailure);
  ExpectVisibleUnchanged();
  const Image& buffer = host.Button().Buffer().Pixels();
  EXPECT_NE(buffer.At(5, 1), previous.At(5, 1));   // pressed band already drawn
  EXPECT_EQ(buffer.At(5, 25), kMaskColor);         // later rows never reached
}

TEST_F(FailureTest, PublishingFailureLeavesTheVisibleImage) {
  host.FailCall(HostCall::kSetPicture);
  EXPECT_FALSE(host.Button().RefreshButton(eState::eHover).IsOk());
  ExpectVisibleUnchanged();
  // One mask goes out with each frame, so the count being one ahead shows that the failure fell
  // between the two calls.
  EXPECT_EQ(host.MaskCount(), frames + 1);  // the mask was set first
}

TEST_F(FailureTest, CaptionFailureStopsBeforePublishing) {
  host.FailSurfaceOp(SurfaceOp::kPrint);
  EXPECT_FALSE(host.Button().RefreshButton(eState::eFocus).IsOk());
  ExpectVisibleUnchanged();
}

TEST_F(FailureTest, SizeFailureEndsTheResize) {
  host.FailCall(HostCall::kScaleHeight);
  EXPECT_FALSE(host.Resize(80, 40).IsOk());
  // Width and height are applied one after the other, so a failure between them leaves the buffer
  // at 80 x 30.
  EXPECT_EQ(host.Button().Buffer().Width(), 80);   // the width was set before
  EXPECT_EQ(host.Button().Buffer().Height(), 30);
  ExpectVisibleUnchanged();
}

TEST_F(FailureTest, OversizedControlIsRefused) {
  const Status status = host.Resize(20000, 10);
  EXPECT_EQ(status.Code(), StatusCode::kInvalidArgument);
  // Unlike a failing size call, an excessive size is refused before either side of the buffer is
  // touched.
  EXPECT_EQ(host.Button().Buffer().Width(), 60);
  ExpectVisibleUnchanged();
}

// A size the buffer refuses is refused by every redraw at that size too,
// at once: no face as large as the request is worked out and clipped away
// (at 100000 square that took seconds per redraw), nothing is published,
// and the control draws again once its size is one the buffer takes.
struct Oversize {
  const char* name;
  float width, height;
};

class OversizedRedrawTest : public FailureTest, public ::testing::WithParamInterface<Oversize> {};

TEST_P(OversizedRedrawTest, IsRefusedAsTheResizeWasAndDrawsAgainAfter) {
  ASSERT_TRUE(host.Button().SetStyle(eStyle::Crystal).IsOk());  // the rounded face costs the most
  previous = host.Visible();
  frames = host.FrameCount();
  const Status refused = host.Resize(GetParam().width, GetParam().height);
  ASSERT_FALSE(refused.IsOk());
  for (const auto& redraw : {+[](HeadlessHost& h) { return h.MovePointer(5, 5); },
                             +[](HeadlessHost& h) { return h.Press(); }, +[](HeadlessHost& h) { return h.Release(); },
                             +[](HeadlessHost& h) { return h.Button().RefreshButton(eState::eFocus); }}) {
    EXPECT_EQ(redraw(host).Message(), refused.Message());
  }
  ExpectVisibleUnchanged();
  ASSERT_TRUE(host.Resize(50, 20).IsOk());
  EXPECT_EQ(host.Visible().width, 50);
  EXPECT_EQ(host.Visible().height, 20);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OversizedRedrawTest,
                         ::testing::Values(Oversize{"wider_than_a_buffer", 20000, 10},
                                           Oversize{"a_hundred_thousand_square", 100000, 100000},
                                           Oversize{"past_the_pixel_budget", 4097, 4097},
                                           Oversize{"taller_than_a_buffer", 10, 16385}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FailureTest, NotificationFailureKeepsTheStoredValue) {
  host.FailCall(HostCall::kPropertyChanged);
  // The setter stores first, notifies next and redraws last, so a failed notification leaves the
  // new value without a new frame.
  EXPECT_FALSE(host.Button().SetStyle(eStyle::Crystal).IsOk());
  EXPECT_EQ(host.Button().Style(), eStyle::Crystal);
  ExpectVisibleUnchanged();
  // the value is stored, so setting it again returns early
  EXPECT_TRUE(host.Button().SetStyle(eStyle::Crystal).IsOk());
  ExpectVisibleUnchanged();
}

TEST_F(FailureTest, HoverStartStopsAtTheFailingStep) {
  // Entering starts the timer, then redraws, then raises MouseEnter. A failure at the timer leaves
  // nothing done, so the next move tries the whole entry again.
  host.FailCall(HostCall::kSetTimerEnabled);
  EXPECT_FALSE(host.MovePointer(5, 5).IsOk());
  EXPECT_FALSE(host.TimerRunning());
  EXPECT_TRUE(host.Trace().empty());

  host.FailSurfaceOp(SurfaceOp::kClear);
  EXPECT_FALSE(host.MovePointer(6, 6).IsOk());
  EXPECT_TRUE(host.TimerRunning());  // enabled before the redraw failed
  EXPECT_TRUE(host.Events().empty());
  // the next move finds the poll running and does nothing
  EXPECT_TRUE(host.MovePointer(7, 7).IsOk());
  EXPECT_TRUE(host.Events().empty());
}

TEST_F(FailureTest, TickThatCannotReadTheWindowChangesNothing) {
  // Gaining the focus starts the poll again after SetUp ended it, so there is a running timer for
  // the failed tick to leave alone.
  ASSERT_TRUE(host.FocusIn().IsOk());
  host.FailCall(HostCall::kHWnd);
  EXPECT_FALSE(host.Tick().IsOk());
  EXPECT_TRUE(host.TimerRunning());
  EXPECT_TRUE(host.Trace().empty());
}

TEST_F(FailureTest, ClickEventFailureComesAfterTheRedraw) {
  ASSERT_TRUE(host.MovePointer(5, 5).IsOk());
  ASSERT_TRUE(host.Press().IsOk());
  host.FailCall(HostCall::kRaiseEvent);
  EXPECT_FALSE(host.Release().IsOk());
  // The release redraws as hovered before it raises the click, so the state is painted although
  // the event failed and was not recorded.
  EXPECT_EQ(host.PaintedStates().back(), eState::eHover);
  EXPECT_EQ(host.Events(), (std::vector<ButtonEvent>{ButtonEvent::MouseEnter}));
}

TEST_F(FailureTest, PressSetsTheFocusFlagEvenWhenItsRedrawFails) {
  host.FailSurfaceOp(SurfaceOp::kClear);
  // The flag is set before the redraw and is not taken back.
  EXPECT_FALSE(host.Button().UserControl_MouseDown(1, 0, 0, 0).IsOk());
  EXPECT_TRUE(host.Button().HasFocus());
}

TEST_F(FailureTest, RoundedStyleKeepsItsRadiusWhenThePaintFails) {
  ASSERT_TRUE(host.Button().SetStyle(eStyle::Crystal).IsOk());
  // Half the height: 30 / 2 = 15 here, and 16 / 2 = 8 after the failed resize, so the radius is
  // worked out before the pixels that use it are drawn.
  ASSERT_EQ(host.Button().CornerRadius(), 15);
  ASSERT_TRUE(host.Resize(60, 20).IsOk());
  host.FailSurfaceOp(SurfaceOp::kSetPixelV, 3);
  EXPECT_FALSE(host.Resize(60, 16).IsOk());
  EXPECT_EQ(host.Button().CornerRadius(), 8);
}

TEST_F(FailureTest, ToolbarIgnoresAContainerColourThatCannotBeRead) {
  ASSERT_TRUE(host.Button().SetStyle(eStyle::XP_ToolBarButton).IsOk());
  // Whether the container has no colour or reading it fails, the redraw still succeeds and the
  // corner keeps the mask colour.
  for (const auto mode : {headless::ParentColorMode::kMissing, headless::ParentColorMode::kFailing}) {
    host.SetParentBackColor(Color(), mode);
    ASSERT_TRUE(host.Button().RefreshButton(eState::eNormal).IsOk());
    EXPECT_EQ(host.Visible().At(0, 0), kMaskColor);
  }
  // a colour that cannot be drawn is skipped the same way
  host.SetParentBackColor(Color::System(999));
  ASSERT_TRUE(host.Button().RefreshButton(eState::eNormal).IsOk());
  EXPECT_EQ(host.Visible().At(0, 0), kMaskColor);
  host.SetParentBackColor(Color::FromRgb(1, 2, 3));
  // The colour itself is good now, but filling with it fails once. That is absorbed too, and the
  // following redraw paints the corner.
  host.FailSurfaceOp(SurfaceOp::kFilledBox);
  ASSERT_TRUE(host.Button().RefreshButton(eState::eNormal).IsOk());
  EXPECT_EQ(host.Visible().At(0, 0), kMaskColor);
  ASSERT_TRUE(host.Button().RefreshButton(eState::eNormal).IsOk());
  EXPECT_EQ(host.Visible().At(0, 0), Color::FromRgb(1, 2, 3));
}

}  // namespace
}  // namespace vitrel

// Published frames are shared with the host, never copied, and never change
// once handed out: later drawing works on pixels of the buffer's own.

#include <gtest/gtest.h>

#include <vector>

#include <vitrel/control/vitrel_button.h>
#include "tests/support.h"

namespace vitrel {
namespace {

using headless::HeadlessHost;

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryPropertyBag empty;
    ASSERT_TRUE(host.Open(empty).IsOk());
    ASSERT_TRUE(host.Tick().IsOk());
  }
  VitrelButton& button() { return host.Button(); }

  HeadlessHost host{test::Options(60, 30)};
};

TEST_F(FrameTest, HostKeepsThePublishedFrameItself) {
  ASSERT_TRUE(button().RefreshButton(eState::eHover).IsOk());
  ASSERT_NE(host.VisibleFrame(), nullptr);
  // One image: the buffer's current pixels are the frame the host shows.
  EXPECT_EQ(&host.Visible(), &button().Buffer().Pixels());
}

TEST_F(FrameTest, HandedOutFramesNeverChange) {
  std::vector<Frame> kept;
  std::vector<Image> copies;
  for (const eState state : {eState::eHover, eState::ePressed, eState::eNormal, eState::eFocus, eState::eHover}) {
    ASSERT_TRUE(button().RefreshButton(state).IsOk());
    kept.push_back(host.VisibleFrame());
    copies.push_back(*kept.back());
    EXPECT_EQ(button().Buffer().Pixels(), *kept.back());
  }
  ASSERT_TRUE(button().SetCaption("Later").IsOk());
  ASSERT_TRUE(host.Resize(70, 20).IsOk());
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(*kept[i], copies[i]) << "frame " << i;
  EXPECT_EQ(button().Buffer().Pixels(), host.Visible());
}

TEST_F(FrameTest, DrawingOverTheBufferStartsFromTheShownFrame) {
  // DrawIconWCaption prints over whatever the buffer holds: the second pass
  // blends the caption's edges again, over the frame that was published.
  ASSERT_TRUE(button().SetCaption("Aa").IsOk());
  const Frame first = host.VisibleFrame();
  const Image before = *first;
  ASSERT_TRUE(button().DrawIconWCaption().IsOk());
  EXPECT_EQ(*first, before);
  EXPECT_NE(host.VisibleFrame(), first);
  EXPECT_EQ(button().Buffer().Pixels(), host.Visible());
  EXPECT_EQ(host.Visible().width, before.width);
  // Only caption pixels changed, and the face around them stayed.
  EXPECT_EQ(host.Visible().At(1, 1), before.At(1, 1));
}

TEST_F(FrameTest, FailedDrawLeavesTheFrameAndAPartialBuffer) {
  ASSERT_TRUE(button().RefreshButton(eState::eHover).IsOk());
  const Frame shown = host.VisibleFrame();
  const Image before = *shown;
  host.FailSurfaceOp(SurfaceOp::kLine, 10);
  EXPECT_FALSE(button().RefreshButton(eState::ePressed).IsOk());
  EXPECT_EQ(*shown, before);
  EXPECT_EQ(host.VisibleFrame(), shown);
  EXPECT_NE(button().Buffer().Pixels(), before);
  EXPECT_EQ(button().Buffer().Width(), 60);
}

// The buffer on its own.
class SharedBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(surface.SetWidth(4).IsOk());
    ASSERT_TRUE(surface.SetHeight(3).IsOk());
    ASSERT_TRUE(surface.FilledBox(1, 0, 3, 2, kRed).IsOk());
  }
  static constexpr Color kRed = Color::FromRgb(255, 0, 0);
  static constexpr Color kBlue = Color::FromRgb(0, 0, 255);
  Surface surface;
};

TEST_F(SharedBufferTest, TheSamePixelsAreOneFrame) {
  const Frame first = surface.GetFrame().Value();
  EXPECT_EQ(surface.GetFrame().Value(), first);
  ASSERT_TRUE(surface.PSet(2, 1, kBlue).IsOk());
  const Frame second = surface.GetFrame().Value();
  EXPECT_NE(second, first);
  EXPECT_EQ(first->At(2, 1), kRed);
  EXPECT_EQ(second->At(2, 1), kBlue);
  EXPECT_EQ(second->At(0, 0), kMaskColor);  // the rest as it was
  EXPECT_EQ(second->At(3, 2), kRed);
}

TEST_F(SharedBufferTest, EveryChangeLeavesHandedOutFramesAlone) {
  const Frame frame = surface.GetFrame().Value();
  const Image before = *frame;
  ASSERT_TRUE(surface.Line(0, 0, 3, 0, kBlue).IsOk());
  ASSERT_TRUE(surface.SetPixelV(0, 2, kBlue).IsOk());
  ASSERT_TRUE(surface.SetPixelRunsV(1, 0, 0, 3, 3, kBlue).IsOk());
  EXPECT_EQ(*frame, before);
  surface.Show(frame);
  EXPECT_EQ(surface.Pixels(), before);
  ASSERT_TRUE(surface.Clear().IsOk());
  EXPECT_EQ(*frame, before);
  EXPECT_EQ(surface.Pixels().At(2, 1), kMaskColor);
  surface.Show(frame);
  ASSERT_TRUE(surface.SetBackColor(kBlue).IsOk());
  EXPECT_EQ(surface.Pixels().At(2, 1), kBlue);
  surface.Show(frame);
  ASSERT_TRUE(surface.FilledBox(-1, -1, 9, 9, kBlue).IsOk());
  EXPECT_EQ(surface.Pixels().At(0, 0), kBlue);
  EXPECT_EQ(*frame, before);
}

TEST_F(SharedBufferTest, ResizeKeepsTheShownPixelsThatFit) {
  const Frame frame = surface.GetFrame().Value();
  ASSERT_TRUE(surface.SetWidth(2).IsOk());
  ASSERT_TRUE(surface.SetHeight(4).IsOk());
  EXPECT_EQ(frame->width, 4);
  EXPECT_EQ(surface.Pixels().At(0, 0), kMaskColor);
  EXPECT_EQ(surface.Pixels().At(1, 2), kRed);
  EXPECT_EQ(surface.Pixels().At(1, 3), kMaskColor);
}

TEST_F(SharedBufferTest, AFrameNobodyHoldsLendsItsStorage) {
  // A host that keeps the last frame only: after two frames the storage of
  // the first comes back for the third.
  Frame shown = surface.GetFrame().Value();
  const Image* first = shown.get();
  ASSERT_TRUE(surface.PSet(0, 0, kBlue).IsOk());
  shown = surface.GetFrame().Value();
  ASSERT_TRUE(surface.PSet(0, 1, kBlue).IsOk());
  shown = surface.GetFrame().Value();
  EXPECT_EQ(shown.get(), first);
  EXPECT_EQ(shown->At(0, 0), kBlue);
  EXPECT_EQ(shown->At(0, 1), kBlue);
}

}  // namespace
}  // namespace vitrel

// Every style in every state over the table of frame_hash_cases.h: a change of
// any pixel anywhere shows as a changed row. The control must publish those
// same frames whatever it drew before.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/frame_hash_cases.h"

namespace vitrel {
namespace {

using namespace frame_hashes;

// A host opened with the properties of the case; the control has drawn
// (on resize and on show) before it is asked for a state.
std::unique_ptr<headless::HeadlessHost> OpenControl(const HashCase& c, const PictureRef& picture) {
  // The bag receives only what differs from a new instance, apart from the style, which is set for
  // each case. What is left out stays at the control's own defaults, the ones Painter::Paint puts
  // into its view.
  headless::HeadlessOptions options = test::Options(c.width, c.height);
  MemoryPropertyBag bag;
  bag.Set("Style", static_cast<std::int32_t>(c.style));
  if (c.look == Look::kCustom) {
    // The colour behind the button belongs to the container and is no property of the control, so
    // it travels in the host options. These must be complete before the host is constructed from
    // them below.
    options.parentBackColor = Color(0x5A7FA3);
    bag.Set("Caption", std::string("Hg Wy"));
    bag.Set("ColorButtonHover", std::int32_t{0x2050E0});
    bag.Set("ColorButtonUp", std::int32_t{0x30A040});
    // A system colour is stored by its raw value, cast to the signed 32-bit type that the other
    // colour properties use in this bag.
    bag.Set("ColorButtonDown", static_cast<std::int32_t>(Color::System(SystemColorTable::kButtonFace).Value()));
    bag.Set("ColorBright", std::int32_t{0x4010FF});
  }
  if (c.look == Look::kPicture) {
    bag.Set("Caption", std::string("Picture & caption"));
    // The picture is handed over inside BagPicture, the wrapper that marks a picture among the
    // value types of the bag.
    bag.Set("Picture", BagPicture{picture});
    bag.Set("PictureAlignment", static_cast<std::int32_t>(eAlignment::PIC_LEFT));
  }
  auto host = std::make_unique<headless::HeadlessHost>(options);
  // EXPECT and not ASSERT, because this function returns a value. A failed opening is recorded as
  // a failure of the calling test, which still receives the host.
  EXPECT_TRUE(host->Open(bag).IsOk());
  return host;
}

// Carries no state; it only ties both tests below to the rows of kCases. With 104 rows of five
// hashes, each of the two tests compares 520 frames.
class FrameHashTest : public ::testing::TestWithParam<HashCase> {};

TEST_P(FrameHashTest, EveryStateMatchesTheRecordedFrame) {
  // Created by the first case and shared by the later ones in the same process, which saves
  // building the table and the picture again for each row. Sharing is harmless to the results
  // because a paint makes its own surface.
  static Painter painter;
  const HashCase& c = GetParam();
  const StateHashes actual = painter.HashAll(c);
  for (std::size_t s = 0; s < actual.size(); ++s) {
    // EXPECT lets the loop go on, so one run shows which states of a row changed. A change in
    // eNormal alone reads differently from one in all five states.
    EXPECT_EQ(actual[s], c.hashes[s]) << *vitrel::NameOf(static_cast<eState>(s)) << " changed";
  }
}

// What the control publishes is the same frame, although its buffer held
// an earlier paint: nothing of that paint may stay in the new one.
TEST_P(FrameHashTest, TheControlPublishesTheRecordedFrames) {
  // Built once for all cases. It comes from the same helper as the painter's picture, which is
  // needed for the frames of the picture look to be equal.
  static const PictureRef picture = test::RingPicture();
  const HashCase& c = GetParam();
  for (std::size_t s = 0; s < c.hashes.size(); ++s) {
    // A new control for each state, so that the earlier paint in the buffer is the one from
    // opening and not the state tested just before. A failure then does not depend on the position
    // of the state in the loop.
    const auto host = OpenControl(c, picture);
    // Fatal on purpose: if the refresh fails, the visible frame may still be the one from opening,
    // and comparing it would only add a misleading message.
    ASSERT_TRUE(host->Button().RefreshButton(static_cast<eState>(s)).IsOk());
    // The recorded hashes are those of the first test. If both tests fail for a row, the drawing
    // itself changed; if only this one fails, the control differs from the plain sequence in
    // Painter::Paint, for instance in its properties or in clearing its buffer.
    EXPECT_EQ(HashImage(host->Visible()), c.hashes[s]) << *vitrel::NameOf(static_cast<eState>(s)) << " differs";
  }
}

// The name generator gives readable test names, such as
// Frames/FrameHashTest.EveryStateMatchesTheRecordedFrame/Crystal_40x16_default, so a single row
// can be picked with --gtest_filter.
INSTANTIATE_TEST_SUITE_P(Frames, FrameHashTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param); });

// The rounded styles paint only their shape; what lies outside it is the
// background again on every paint, whatever an earlier paint left there.
class RoundedCornersTest : public ::testing::TestWithParam<eStyle> {};

// Three frames in a row from one control: plain, covered by the picture, plain again. The same
// host has to be used throughout, because the test is about what one buffer keeps from paint to
// paint.
TEST_P(RoundedCornersTest, APictureLargerThanTheButtonLeavesNoTraceOnceRemoved) {
  headless::HeadlessHost host(test::Options(60, 30));
  MemoryPropertyBag bag;
  bag.Set("Style", static_cast<std::int32_t>(GetParam()));
  ASSERT_TRUE(host.Open(bag).IsOk());
  // Kept by value, since the visible frame changes with the paints that follow and this one is the
  // reference for the last check.
  const Image plain = host.Visible();
  // 100 by 60 against a button of 60 by 30, so the picture exceeds it in both directions and can
  // reach the corners outside the rounded shape.
  auto large = Picture::Decode(test::SolidPng(100, 60, 200, 30, 40), "large picture");
  ASSERT_TRUE(large.IsOk());
  ASSERT_TRUE(host.Button().SetPicture(large.Value()).IsOk());
  // Proves that the corner really was overwritten. Without this check the ones below would also
  // pass if the picture had never touched it, and the test would show nothing.
  ASSERT_NE(host.Visible().At(0, 0), kMaskColor);  // the picture covers the corners
  ASSERT_TRUE(host.Button().SetPicture(nullptr).IsOk());
  // Opposite corners of the 60 by 30 frame, counted from zero: (0, 0) and (59, 29). They are
  // checked against the mask colour itself because the comparison with the first frame alone would
  // also hold if both frames had the same wrong corner.
  EXPECT_EQ(host.Visible().At(0, 0), kMaskColor);
  EXPECT_EQ(host.Visible().At(59, 29), kMaskColor);
  // Compares the entire frame, so remains of the picture elsewhere, inside the shape or along its
  // edge, are found as well.
  EXPECT_EQ(host.Visible(), plain);
}

// Limited to the two styles for which the corner pixels are expected in the mask colour; the
// checks above would not fit a style that paints its corners.
INSTANTIATE_TEST_SUITE_P(Styles, RoundedCornersTest, ::testing::Values(eStyle::Crystal, eStyle::IceBlock),
                         [](const auto& info) { return std::string(*vitrel::NameOf(info.param)); });

}  // namespace
}  // namespace vitrel

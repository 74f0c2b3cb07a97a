/*
 * Paints button faces with DrawIceBlockButton into small images and compares them with expected
 * pixels. Two tests fix the 40 by 16 face, first its outline as row patterns and then single
 * colours; others compare whole images between states or sweep tiny sizes. One test goes through
 * the headless host instead, to see that a property change reaches the screen.
 */
#include <gtest/gtest.h>

#include "tests/render_support.h"

namespace vitrel {
namespace {

using test::Paint;
using test::RowKinds;
using test::Spans;

constexpr Color kDark = Color(0x744C28);

// Both ends of a span are included, so {'D', 1, 1} is a single pixel. Row 0 and column 0 stay
// uncovered, and the bottom two rows repeat rows 2 and 1.
TEST(IceBlockButtonTest, CoveredPixelsOfTheFortyBySixteenExample) {
  const auto p = Paint(DrawIceBlockButton, 40, 16, eState::eNormal);
  EXPECT_EQ(p->outcome.cornerRadius, 4);
  std::vector<std::string> expected(16);
  expected[0] = Spans(40, {});
  expected[1] = Spans(40, {{'D', 3, 37}});
  expected[2] = Spans(40, {{'D', 1, 3}, {'F', 4, 36}, {'D', 37, 39}});
  for (int row = 3; row <= 13; ++row) expected[row] = Spans(40, {{'D', 1, 1}, {'F', 2, 38}, {'D', 39, 39}});
  expected[14] = expected[2];
  expected[15] = expected[1];
  for (int row = 0; row < 16; ++row) EXPECT_EQ(RowKinds(*p, row, kDark), expected[row]) << "row " << row;
}

TEST(IceBlockButtonTest, FaceColoursOfTheFortyBySixteenExample) {
  const auto p = Paint(DrawIceBlockButton, 40, 16, eState::eNormal);
  EXPECT_EQ(p->At(20, 8), Color(0xFFEDB0));  // the centre takes ColorBright exactly
  EXPECT_EQ(p->At(10, 8), Color(0xF5C582));
  EXPECT_EQ(p->At(2, 8), Color(0xECA45C));
  EXPECT_EQ(p->At(38, 8), Color(0xECA45C));
  EXPECT_EQ(p->At(20, 3), Color(0xFADCB0));
  EXPECT_EQ(p->At(20, 12), Color(0xFAD999));
  EXPECT_EQ(p->At(20, 14), Color(0xFBDD9E));
  // highlight 30 %, glow 76 % (A = 352 from 351.5625, d = 19), no lower-half step
  EXPECT_EQ(p->At(20, 2), Color(0xFBE4C4));
  // The first and last face pixels of row 2, equal because the face mirrors about column 20.
  EXPECT_EQ(p->At(4, 2), Color(0xF9E1CB));
  EXPECT_EQ(p->At(36, 2), Color(0xF9E1CB));
}

TEST(IceBlockButtonTest, CheckedLooksPressed) {
  FaceView view = test::DefaultView(40, 16);
  view.colorButtonDown = Color(0x00FF00);
  const auto pressed = Paint(DrawIceBlockButton, view, eState::ePressed);
  const auto checked = Paint(DrawIceBlockButton, view, eState::eChecked);
  EXPECT_TRUE(checked->outcome.painted);
  EXPECT_EQ(checked->image(), pressed->image());
  EXPECT_NE(checked->image(), Paint(DrawIceBlockButton, view, eState::eNormal)->image());
}

TEST(IceBlockButtonTest, CheckedButtonFollowsItsCaption) {
  headless::HeadlessHost host(test::Options(60, 24));
  MemoryPropertyBag bag;
  bag.Set("Style", std::int32_t{3});
  bag.Set("Checked", BagBool{kTrue16});
  ASSERT_TRUE(host.Open(bag).IsOk());
  // A copy, so that it still holds the old picture after the caption changes.
  const Image before = host.Visible();
  ASSERT_TRUE(host.Button().SetCaption("Other").IsOk());
  EXPECT_NE(host.Visible(), before);
}

TEST(IceBlockButtonTest, UnknownStatePaintsNothing) {
  EXPECT_FALSE(Paint(DrawIceBlockButton, 40, 16, static_cast<eState>(-1))->outcome.painted);
}

TEST(IceBlockButtonTest, TinySizes) {
  const auto three = Paint(DrawIceBlockButton, 3, 3, eState::eNormal);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(three->At(x, y), (x >= 1 && y >= 1) ? kDark : kMaskColor) << "(" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(Paint(DrawIceBlockButton, 1, 1, eState::eNormal)->At(0, 0), kMaskColor);
  // Zero is included: an empty face still has to report that it was painted, unlike the unknown
  // state above.
  for (int w = 0; w <= 12; ++w) {
    for (int h = 0; h <= 12; ++h) {
      for (const eState state : test::kAllStates) EXPECT_TRUE(Paint(DrawIceBlockButton, w, h, state)->outcome.painted);
    }
  }
}

}  // namespace
}  // namespace vitrel

#include <gtest/gtest.h>

#include "tests/render_support.h"

namespace vitrel {
namespace {

using test::ExpectRow;
using test::kAllStates;
using test::Paint;
using test::Rgb;

constexpr Color kDot = Rgb(122, 149, 168), kDiagonal = Rgb(37, 87, 131), kOutline = Rgb(0, 60, 116);

TEST(XPButtonTest, CheckedAndUnknownStatesLookNormal) {
  const auto normal = Paint(DrawXPButton, 30, 20, eState::eNormal);
  EXPECT_EQ(Paint(DrawXPButton, 30, 20, eState::eChecked)->image(), normal->image());
  EXPECT_EQ(Paint(DrawXPButton, 30, 20, static_cast<eState>(9))->image(), normal->image());
  EXPECT_TRUE(normal->outcome.painted);
  EXPECT_FALSE(normal->outcome.cornerRadius.has_value());
}

TEST(XPButtonTest, CornerPixelsStayClearExceptPressedBottomLeft) {
  for (const eState state : kAllStates) {
    const auto p = Paint(DrawXPButton, 12, 9, state);
    const int W = 11, H = 8;
    EXPECT_EQ(p->At(0, 0), kMaskColor);
    EXPECT_EQ(p->At(W, 0), kMaskColor);
    EXPECT_EQ(p->At(W, H), kMaskColor);
    EXPECT_EQ(p->At(0, H), state == eState::ePressed ? Rgb(247, 246, 245) : kMaskColor);
  }
}

TEST(XPButtonTest, CornerPatternIsTheSameInEveryState) {
  const int W = 9, H = 6;  // the smallest size the pattern holds for: 5 or more
  struct Expected {
    int x, y;
    Color color;
  };
  const Expected pattern[] = {
      {1, 0, kDot},         {0, 1, kDot},         {1, 1, kDiagonal},     {0, 2, kDiagonal},     {2, 0, kOutline},
      {0, 3, kOutline},     {W - 1, 0, kDot},     {W, 1, kDot},          {W - 1, 1, kDiagonal}, {W - 2, 0, kDiagonal},
      {W - 3, 0, kOutline}, {W, 2, kOutline},     {W, H - 1, kDot},      {W - 1, H, kDot},      {W - 1, H - 1, kDiagonal},
      {W, H - 2, kDiagonal}, {W, H - 3, kOutline}, {W - 2, H, kOutline},  {1, H, kDot},          {0, H - 1, kDot},
      {1, H - 1, kDiagonal}, {2, H, kDiagonal},    {0, H - 2, kOutline},  {3, H, kOutline},
  };
  for (const eState state : kAllStates) {
    const auto p = Paint(DrawXPButton, W + 1, H + 1, state);
    for (const Expected& e : pattern) EXPECT_EQ(p->At(e.x, e.y), e.color) << "(" << e.x << ", " << e.y << ")";
  }
}

TEST(XPButtonTest, PlainFaceRowsAtHeightTwenty) {
  const auto p = Paint(DrawXPButton, 30, 21, eState::eNormal);
  const int W = 29;
  ExpectRow(*p, 10, 1, W - 1, Rgb(244, 243, 240));
  ExpectRow(*p, 16, 1, W - 1, Rgb(236, 235, 230));
  ExpectRow(*p, 17, 1, W - 1, Rgb(229, 226, 219));
  ExpectRow(*p, 18, 1, W - 1, Rgb(221, 217, 208));
  ExpectRow(*p, 19, 2, W - 2, Rgb(214, 208, 197));  // columns 1 and W - 1 carry the corners
  EXPECT_EQ(p->At(W, 10), kOutline);  // no band reaches column W
  ExpectRow(*p, 20, 3, W - 2, kOutline);
}

TEST(XPButtonTest, PressedFaceRowsAtHeightTwenty) {
  const auto p = Paint(DrawXPButton, 30, 21, eState::ePressed);
  const int W = 29;
  ExpectRow(*p, 16, 1, W - 1, Rgb(226, 226, 218));
  ExpectRow(*p, 17, 1, W - 1, Rgb(231, 231, 225));
  ExpectRow(*p, 18, 1, W - 1, Rgb(237, 236, 231));
  ExpectRow(*p, 19, 2, W - 2, Rgb(242, 241, 238));
  ExpectRow(*p, 7, 1, W - 1, Rgb(228, 227, 220));  // a tie, to even
  ExpectRow(*p, 1, 2, W - 2, Rgb(209, 204, 193));
  EXPECT_EQ(p->At(5, 20), kOutline);
}

TEST(XPButtonTest, TiesGoToTheEvenNeighbour) {
  // H = 7: F1 at i = 2 has t = 1/2
  ExpectRow(*Paint(DrawXPButton, 20, 8, eState::eNormal), 2, 1, 18, Rgb(246, 245, 242));
  // H = 20: the glow's side strips at row 10
  const auto hover = Paint(DrawXPButton, 30, 21, eState::eHover);
  const auto focus = Paint(DrawXPButton, 30, 21, eState::eFocus);
  for (const int x : {1, 2, 27, 28}) {
    EXPECT_EQ(hover->At(x, 10), Rgb(250, 197, 92)) << x;
    EXPECT_EQ(focus->At(x, 10), Rgb(162, 192, 237)) << x;
  }
  EXPECT_EQ(hover->At(3, 10), Rgb(244, 243, 240));  // the strips are two pixels wide
  EXPECT_EQ(hover->At(26, 10), Rgb(244, 243, 240));
}

TEST(XPButtonTest, GlowRows) {
  const auto p = Paint(DrawXPButton, 30, 21, eState::eHover);
  ExpectRow(*p, 1, 2, 27, Rgb(255, 240, 202));
  ExpectRow(*p, 2, 1, 28, Rgb(253, 216, 137));
  ExpectRow(*p, 18, 1, 28, Rgb(248, 178, 48));
  ExpectRow(*p, 19, 2, 27, Rgb(229, 151, 0));
  EXPECT_EQ(Paint(DrawXPButton, 30, 21, eState::ePressed)->At(1, 10),
            Paint(DrawXPButton, 30, 21, eState::ePressed)->At(10, 10));  // no glow when pressed
}

TEST(XPButtonTest, FourPixelsHighFaceIsDefinedDespiteTheZeroDivisor) {
  // H = 3: F1's only line has divisor 0; F2 repaints row 0 from column 0.
  const auto p = Paint(DrawXPButton, 10, 4, eState::eNormal);
  EXPECT_EQ(p->At(4, 0), kOutline);
  EXPECT_EQ(p->At(4, 1), Rgb(221, 217, 208));
  EXPECT_EQ(p->At(4, 2), Rgb(214, 208, 197));
}

TEST(XPButtonTest, EverySmallSizePaintsWithinTheBuffer) {
  for (int w = 0; w <= 9; ++w) {
    for (int h = 0; h <= 9; ++h) {
      for (const eState state : kAllStates) {
        const auto p = Paint(DrawXPButton, w, h, state);
        EXPECT_TRUE(p->outcome.painted);
      }
    }
  }
}

}  // namespace
}  // namespace vitrel

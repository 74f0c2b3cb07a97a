/*
 * Compares the Crystal button's painting with fixed pixels, first by calling DrawCrystalButton on
 * a surface and then through a headless host. Paint returns both the image and the outcome the
 * painter publishes, so tests can check the colours, the painted flag and the corner radius
 * together. The round-shape tests cover the point-in-shape rules separately. Pixels that are not
 * painted keep the background, which is kMaskColor unless a test sets another.
 */
#include <gtest/gtest.h>

#include <vitrel/render/round_shape.h>
#include "tests/render_support.h"

namespace vitrel {
namespace {

using test::Paint;
using test::RowKinds;
using test::Spans;

constexpr Color kDark = Color(0x744C28);

// Each span is a kind with its first and last column, both inclusive: 'D' is the dark outline and
// 'F' the face. The shape is symmetric about column 20 and row 8, so row 0 and column 0 stay empty
// while column 39 is used.
TEST(CrystalButtonTest, CoveredPixelsOfTheFortyBySixteenExample) {
  const auto p = Paint(DrawCrystalButton, 40, 16, eState::eNormal);
  EXPECT_EQ(p->outcome.cornerRadius, 8);
  std::vector<std::string> expected(16);
  expected[0] = Spans(40, {});
  expected[1] = Spans(40, {{'D', 6, 34}});
  expected[2] = Spans(40, {{'D', 4, 6}, {'F', 7, 33}, {'D', 34, 36}});
  expected[3] = Spans(40, {{'D', 3, 4}, {'F', 5, 35}, {'D', 36, 37}});
  expected[4] = Spans(40, {{'D', 2, 3}, {'F', 4, 36}, {'D', 37, 38}});
  expected[5] = Spans(40, {{'D', 1, 2}, {'F', 3, 37}, {'D', 38, 39}});
  for (int row = 6; row <= 10; ++row) expected[row] = Spans(40, {{'D', 1, 1}, {'F', 2, 38}, {'D', 39, 39}});
  // Mirrors the upper rows about row 8, for example row 11 from row 5 and row 15 from row 1, so
  // rows 1 to 5 must be filled in first.
  for (int row = 11; row <= 15; ++row) expected[row] = expected[16 - row];
  for (int row = 0; row < 16; ++row) EXPECT_EQ(RowKinds(*p, row, kDark), expected[row]) << "row " << row;
}

TEST(CrystalButtonTest, FaceColoursOfTheFortyBySixteenExample) {
  const auto p = Paint(DrawCrystalButton, 40, 16, eState::eNormal);
  EXPECT_EQ(p->At(20, 2), Color(0xFCF0E5));   // highlight
  EXPECT_EQ(p->At(20, 8), Color(0xF2C296));   // highlight, no lower-half gradient yet
  EXPECT_EQ(p->At(20, 9), Color(0xEBA35B));
  EXPECT_EQ(p->At(20, 14), Color(0xF9D898));
  EXPECT_EQ(p->At(2, 8), Color(0xCA8545));    // edge shading
  EXPECT_EQ(p->At(5, 8), Color(0xE99950));    // shading reaches the full colour
  EXPECT_EQ(p->At(38, 8), Color(0xCA8545));   // mirror of (2, 8)
}

// Three distinct base colours make it visible which one a state uses. Focus must match normal and
// checked must match pressed over the whole image, while hover is told apart by its base colour at
// one pixel.
TEST(CrystalButtonTest, StatesPickWidthAndBase) {
  FaceView view = test::DefaultView(40, 16);
  view.colorButtonUp = Color(0x0000FF);
  view.colorButtonDown = Color(0x00FF00);
  view.colorButtonHover = Color(0xFF0000);
  const auto normal = Paint(DrawCrystalButton, view, eState::eNormal);
  EXPECT_EQ(Paint(DrawCrystalButton, view, eState::eFocus)->image(), normal->image());
  const auto pressed = Paint(DrawCrystalButton, view, eState::ePressed);
  EXPECT_EQ(Paint(DrawCrystalButton, view, eState::eChecked)->image(), pressed->image());
  // (5, 8): edge shading at the full colour, on the row where the lower
  // half's gradient has not begun, so the base shows as it is
  EXPECT_EQ(pressed->At(5, 8), Color(0x00FF00));
  EXPECT_EQ(Paint(DrawCrystalButton, view, eState::eHover)->At(5, 8), Color(0xFF0000));
  EXPECT_EQ(normal->At(5, 8), Color(0x0000FF));
}

TEST(CrystalButtonTest, UnknownStatePaintsAndPublishesNothing) {
  // The cast makes a state value that the painter does not handle. It must then leave the image
  // untouched and the radius unset, so a caller can tell that nothing was drawn.
  const auto p = Paint(DrawCrystalButton, 40, 16, static_cast<eState>(5));
  EXPECT_FALSE(p->outcome.painted);
  EXPECT_FALSE(p->outcome.cornerRadius.has_value());
  // ASSERT stops at the first wrong pixel, where EXPECT could report a failure for each pixel of
  // the image.
  for (const Color pixel : p->image().pixels) ASSERT_EQ(pixel, kMaskColor);
}

TEST(CrystalButtonTest, SystemBaseColourPaintsItsPlainColour) {
  FaceView view = test::DefaultView(40, 16);
  // The view holds a system index, not a plain colour, so the painter has to translate it before
  // mixing shades. FromHex takes red first, hence 0xD4D0C8 here for the stored value 0xC8D0D4.
  view.colorButtonUp = Color::System(SystemColorTable::kButtonFace);
  const auto p = Paint(DrawCrystalButton, view, eState::eNormal);
  EXPECT_EQ(p->At(5, 8), Color::FromHex(0xD4D0C8));  // the base as it is, translated
}

TEST(CrystalButtonTest, LeavesPixelsOutsideItsShapeAsTheyWere) {
  test::Painted painted;
  ASSERT_TRUE(painted.surface.SetWidth(40).IsOk());
  ASSERT_TRUE(painted.surface.SetHeight(16).IsOk());
  // A background different from the mask colour shows that the painter leaves outside pixels alone
  // and does not fill them with the mask. (0, 0) lies beyond the rounded corner, and (0, 8) lies
  // in the column left of the outline.
  ASSERT_TRUE(painted.surface.SetBackColor(Color(0x123456)).IsOk());
  ASSERT_TRUE(DrawCrystalButton(painted.surface, test::DefaultView(40, 16), eState::eNormal, painted.outcome).IsOk());
  EXPECT_EQ(painted.At(0, 0), Color(0x123456));
  EXPECT_EQ(painted.At(0, 8), Color(0x123456));
}

// The first argument is an offset from the circle's centre, while the second is counted from the
// edge and has the radius subtracted. Rounding the root matters: 7 is below the exact sqrt(55),
// about 7.42, so an unrounded comparison would accept the first point.
TEST(RoundShapeTest, CornerCircleComparesAgainstTheRoundedRoot) {
  EXPECT_FALSE(PointInCornerCircle(-3, 1, 8));  // |1 - 8| = 7 is not below round(sqrt(55)) = 7
  EXPECT_TRUE(PointInCornerCircle(-2, 1, 8));   // 7 < round(sqrt(60)) = 8
  EXPECT_FALSE(PointInCornerCircle(8, 8, 8));   // U * U must be below R * R
  EXPECT_FALSE(PointInCornerCircle(0, 0, 0));
}

// The 9 and 6 are extents measured from (1, 1), and points on the border are outside. That leaves
// x from 2 to 9 and y from 2 to 6, and the loops run past each side to test the rejections too.
TEST(RoundShapeTest, ZeroRadiusIsTheOpenRectangle) {
  for (int y = -2; y <= 8; ++y) {
    for (int x = -2; x <= 12; ++x) {
      EXPECT_EQ(PointInRoundRect(x, y, 1, 1, 9, 6, 0), 0 < x - 1 && x - 1 < 9 && 0 < y - 1 && y - 1 < 6)
          << "(" << x << ", " << y << ")";
    }
  }
}

// The parameter is the side of a square control and the list of pixels expected to be dark.
class TinyCrystalTest : public ::testing::TestWithParam<std::tuple<int, std::vector<std::pair<int, int>>>> {};

// The control publishes in every case, even when no pixel is set.
TEST_P(TinyCrystalTest, SetsOnlyTheDarkPixels) {
  const auto& [side, dark] = GetParam();
  headless::HeadlessHost host(test::Options(static_cast<float>(side), static_cast<float>(side)));
  MemoryPropertyBag bag;
  bag.Set("Style", std::int32_t{2});
  bag.Set("Caption", std::string());
  ASSERT_TRUE(host.Open(bag).IsOk());
  EXPECT_EQ(host.FrameCount(), 2);  // resize and show
  const Image& image = host.Visible();
  int set = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) set += image.At(x, y) != kMaskColor;
  }
  // The count and the positions work together: if the number of changed pixels equals the list's
  // length and each listed pixel is dark, no other pixel was touched.
  EXPECT_EQ(set, static_cast<int>(dark.size()));
  for (const auto& [x, y] : dark) EXPECT_EQ(image.At(x, y), kDark) << "(" << x << ", " << y << ")";
}

// As in the large example, row 0 and column 0 stay empty, so side 3 leaves a 2 by 2 block, side 2
// a single pixel and side 1 nothing.
INSTANTIATE_TEST_SUITE_P(Sizes, TinyCrystalTest,
                         ::testing::Values(std::make_tuple(3, std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}),
                                           std::make_tuple(2, std::vector<std::pair<int, int>>{{1, 1}}),
                                           std::make_tuple(1, std::vector<std::pair<int, int>>{}),
                                           std::make_tuple(0, std::vector<std::pair<int, int>>{})));

// Zero widths and heights are included, and even these must report painted, unlike an unknown
// state.
TEST(CrystalButtonTest, EverySmallSizePaintsWithinTheBuffer) {
  for (int w = 0; w <= 12; ++w) {
    for (int h = 0; h <= 12; ++h) {
      for (const eState state : test::kAllStates) EXPECT_TRUE(Paint(DrawCrystalButton, w, h, state)->outcome.painted);
    }
  }
}

}  // namespace
}  // namespace vitrel

/*
 * Paints toolbar buttons off screen and compares single pixels and whole rows with fixed colours.
 * The expected picture is built in layers: container colour, a top band on rows 1 to 3, a middle
 * band, a bottom band on the last four rows above the lower edge, then an outline with softened
 * corners. W and H are the last column and row, so a control is W + 1 by H + 1 pixels. Many sizes
 * are chosen small enough to make the layers overlap, which pins the order they are drawn in.
 */
#include <gtest/gtest.h>

#include "tests/render_support.h"

namespace vitrel {
namespace {

using test::ExpectRow;
using test::Paint;
using test::Rgb;

constexpr Color kBack = Rgb(12, 34, 56);

// Passing std::nullopt for the back colour leaves the view without one; pixels the button does not
// paint are then expected to hold kMaskColor.
std::unique_ptr<test::Painted> PaintToolbar(int width, int height, eState state,
                                            std::optional<Color> back = kBack) {
  FaceView view = test::DefaultView(width, height);
  view.containerBackColor = back;
  return Paint(DrawToolBarButton, view, state);
}

TEST(ToolBarButtonTest, NormalAndFocusAreTheContainerColourOnly) {
  const auto normal = PaintToolbar(20, 10, eState::eNormal);
  EXPECT_EQ(PaintToolbar(20, 10, eState::eFocus)->image(), normal->image());
  // ASSERT rather than EXPECT: the first wrong pixel ends the test instead of reporting up to 200
  // of them.
  for (const Color pixel : normal->image().pixels) ASSERT_EQ(pixel, kBack);
  EXPECT_TRUE(normal->outcome.painted);
}

TEST(ToolBarButtonTest, SystemContainerColourIsTranslated) {
  const auto p = PaintToolbar(4, 4, eState::eNormal, Color::System(SystemColorTable::kButtonFace));
  EXPECT_EQ(p->At(3, 3), Color::FromHex(0xD4D0C8));
}

TEST(ToolBarButtonTest, WithoutAContainerColourOnlyTheCornersStayClear) {
  const auto focus = PaintToolbar(20, 10, eState::eFocus, std::nullopt);
  for (const Color pixel : focus->image().pixels) ASSERT_EQ(pixel, kMaskColor);
  for (const eState state : {eState::ePressed, eState::eHover, eState::eChecked}) {
    const auto p = PaintToolbar(20, 10, state, std::nullopt);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 20; ++x) {
        const bool corner = (x == 0 || x == 19) && (y == 0 || y == 9);
        // Comparing two booleans checks both directions: the four corners must be clear, and no
        // other pixel may be.
        EXPECT_EQ(p->At(x, y) == kMaskColor, corner) << "(" << x << ", " << y << ")";
      }
    }
  }
}

// Colours along the edge, going away from a corner: dot is next to the corner pixel, diagonal is
// one step inside it and also second along one of its two edges, and outline is the plain line
// after that.
struct OutlineSet {
  eState state;
  Color dot, diagonal, outline;
};

TEST(ToolBarButtonTest, CornerPatternInEachLitState) {
  const OutlineSet sets[] = {
      {eState::ePressed, Rgb(215, 215, 204), Rgb(179, 179, 168), Rgb(157, 157, 146)},
      {eState::eHover, Rgb(232, 232, 221), Rgb(216, 216, 205), Rgb(206, 206, 195)},
      {eState::eChecked, Rgb(203, 213, 214), Rgb(152, 175, 190), Rgb(122, 152, 175)},
  };
  // H = 5 is the least height at which the entries below agree. At H = 4, (0, 2) and (0, H - 2)
  // would be the same pixel, expected in both the diagonal and the outline colour.
  const int W = 7, H = 5;
  for (const OutlineSet& set : sets) {
    const auto p = PaintToolbar(W + 1, H + 1, set.state);
    const struct {
      int x, y;
      Color color;
    } pattern[] = {
        {0, 0, kBack},            {W, 0, kBack},           {W, H, kBack},          {0, H, kBack},
        {1, 0, set.dot},          {0, 1, set.dot},         {1, 1, set.diagonal},   {0, 2, set.diagonal},
        {2, 0, set.outline},      {0, 3, set.outline},     {W - 1, 0, set.dot},    {W, 1, set.dot},
        {W - 1, 1, set.diagonal}, {W - 2, 0, set.diagonal}, {W - 3, 0, set.outline}, {W, 2, set.outline},
        {W, H - 1, set.dot},      {W - 1, H, set.dot},     {W - 1, H - 1, set.diagonal}, {W, H - 2, set.diagonal},
        {W, H - 3, set.outline},  {W - 2, H, set.outline}, {1, H, set.dot},        {0, H - 1, set.dot},
        {1, H - 1, set.diagonal}, {2, H, set.diagonal},    {0, H - 2, set.outline}, {3, H, set.outline},
    };
    for (const auto& e : pattern) {
      EXPECT_EQ(p->At(e.x, e.y), e.color) << *NameOf(set.state) << " (" << e.x << ", " << e.y << ")";
    }
  }
}

TEST(ToolBarButtonTest, CheckedFaceIsWhiteInside) {
  const int W = 15, H = 9;
  const auto p = PaintToolbar(W + 1, H + 1, eState::eChecked);
  for (int y = 1; y <= H - 1; ++y) {
    for (int x = 1; x <= W - 1; ++x) {
      const bool diagonal = (x == 1 || x == W - 1) && (y == 1 || y == H - 1);
      // The four inner corner pixels carry the diagonal colour, so they must differ from white
      // while the rest of the inside equals it.
      EXPECT_EQ(p->At(x, y) == Rgb(255, 255, 255), !diagonal) << "(" << x << ", " << y << ")";
    }
  }
}

// Rows 1 ... 17 of a control 19 pixels high (H = 18), from column 2 to W - 2.
TEST(ToolBarButtonTest, BandRowsAtHeightEighteen) {
  // Entry row - 1 belongs to that row. With H = 18 the first three entries are the top band, the
  // next ten the middle band (rows 4 to 13) and the last four the bottom band (rows H - 4 to H -
  // 1, here 14 to 17).
  const Color pressed[] = {Rgb(220, 218, 209), Rgb(224, 222, 214), Rgb(227, 226, 219), Rgb(229, 228, 221),
                           Rgb(228, 228, 221), Rgb(228, 227, 220), Rgb(228, 226, 219), Rgb(227, 226, 219),
                           Rgb(226, 226, 218), Rgb(226, 225, 217), Rgb(226, 224, 217), Rgb(225, 224, 216),
                           Rgb(225, 223, 215), Rgb(225, 224, 216), Rgb(228, 227, 220), Rgb(232, 231, 225),
                           Rgb(235, 234, 229)};
  const Color hover[] = {Rgb(254, 254, 253), Rgb(253, 253, 252), Rgb(253, 253, 250), Rgb(247, 247, 242),
                         Rgb(246, 246, 241), Rgb(245, 244, 239), Rgb(244, 243, 237), Rgb(243, 242, 236),
                         Rgb(242, 241, 234), Rgb(240, 240, 232), Rgb(239, 238, 231), Rgb(238, 237, 229),
                         Rgb(237, 236, 227), Rgb(238, 237, 229), Rgb(230, 228, 219), Rgb(223, 219, 208),
                         Rgb(215, 210, 198)};
  const int W = 29;
  const auto p = PaintToolbar(W + 1, 19, eState::ePressed);
  const auto h = PaintToolbar(W + 1, 19, eState::eHover);
  for (int row = 1; row <= 17; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    ExpectRow(*p, row, 2, W - 2, pressed[row - 1]);
    ExpectRow(*h, row, 2, W - 2, hover[row - 1]);
  }
  // The plain outline is shifted by one column between the two edges, because the second diagonal
  // pixel sits at W - 2 on the top row but at 2 on the bottom row.
  ExpectRow(*p, 0, 2, W - 3, Rgb(157, 157, 146));
  ExpectRow(*p, 18, 3, W - 2, Rgb(157, 157, 146));
}

TEST(ToolBarButtonTest, MiddleBandTieAtHeightTen) {
  // At H = 10 the bottom band starts on row 6, which leaves the middle band rows 4 and 5 only;
  // this pins the second of them.
  ExpectRow(*PaintToolbar(20, 11, eState::ePressed), 5, 2, 17, Rgb(224, 222, 214));
}

TEST(ToolBarButtonTest, OuterBandsDoNotDependOnHeight) {
  const auto p = PaintToolbar(20, 41, eState::ePressed);  // H = 40
  const Color top[] = {Rgb(220, 218, 209), Rgb(224, 222, 214), Rgb(227, 226, 219)};
  const Color bottom[] = {Rgb(225, 224, 216), Rgb(228, 227, 220), Rgb(232, 231, 225), Rgb(235, 234, 229)};
  for (int i = 0; i < 3; ++i) ExpectRow(*p, 1 + i, 2, 17, top[i]);
  // Row 36 is H - 4; these are the same seven colours that the outer bands have at H = 18.
  for (int i = 0; i < 4; ++i) ExpectRow(*p, 36 + i, 2, 17, bottom[i]);
}

// The middle band's first colour shows on row 4 only from H = 9; at H = 8
// the bottom band, drawn later, repaints that row with its own first colour.
TEST(ToolBarButtonTest, RowFourAtHeightsEightAndNine) {
  // Height 9 means H = 8, so the bottom band starts on row 8 - 4 = 4. One pixel more moves it to
  // row 5 and uncovers the middle band.
  ExpectRow(*PaintToolbar(20, 9, eState::ePressed), 4, 2, 17, Rgb(225, 224, 216));
  ExpectRow(*PaintToolbar(20, 10, eState::ePressed), 4, 2, 17, Rgb(223, 222, 213));
  ExpectRow(*PaintToolbar(20, 9, eState::eHover), 4, 2, 17, Rgb(238, 237, 229));
}

TEST(ToolBarButtonTest, SmallHeightsLetTheBottomBandWin) {
  const Color bottom[] = {Rgb(225, 224, 216), Rgb(228, 227, 220), Rgb(232, 231, 225), Rgb(235, 234, 229)};
  // H = 7 puts the bottom band on rows 3 to 6, over the third row of the top band. At H = 5 it
  // covers rows 1 to 4, and nothing of the top band is left.
  const auto seven = PaintToolbar(20, 8, eState::ePressed);
  ExpectRow(*seven, 1, 2, 17, Rgb(220, 218, 209));
  ExpectRow(*seven, 2, 2, 17, Rgb(224, 222, 214));
  for (int i = 0; i < 4; ++i) ExpectRow(*seven, 3 + i, 2, 17, bottom[i]);
  const auto five = PaintToolbar(20, 6, eState::ePressed);
  for (int i = 0; i < 4; ++i) ExpectRow(*five, 1 + i, 2, 17, bottom[i]);
  // H = 4: the bottom band's first line falls on row 0, corner pixel
  // included; the outline then covers the rest of that row
  const auto four = PaintToolbar(20, 5, eState::ePressed);
  EXPECT_EQ(four->At(0, 0), bottom[0]);
  // Column 18 is W - 1, where the outline puts the pressed dot colour over the band.
  EXPECT_EQ(four->At(18, 0), Rgb(215, 215, 204));
}

TEST(ToolBarButtonTest, EverySmallSizePaintsWithinTheBuffer) {
  // Sizes start at 0, so a face without any pixels must also report that it was painted.
  for (int w = 0; w <= 9; ++w) {
    for (int h = 0; h <= 9; ++h) {
      for (const eState state : test::kAllStates) EXPECT_TRUE(PaintToolbar(w, h, state)->outcome.painted);
    }
  }
}

}  // namespace
}  // namespace vitrel

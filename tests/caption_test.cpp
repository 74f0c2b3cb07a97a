#include <gtest/gtest.h>

#include <algorithm>

#include <vitrel/render/caption.h>
#include "tests/support.h"

namespace vitrel {
namespace {

struct LayoutCase {
  const char* name;
  CaptionMetrics metrics;
  std::int32_t alignment;
  std::int32_t cornerRadius;
  CaptionLayout expected;
  PicturePlacement placement = PicturePlacement::kByAlignment;
  // GoogleTest finds this friend through the argument's type and prints the case name in failures
  // instead of raw bytes.
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class LayoutCaptionTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutCaptionTest, PlacesCaptionAndPicture) {
  const LayoutCase& c = GetParam();
  const CaptionLayout layout = LayoutCaption(c.metrics, c.alignment, c.cornerRadius, c.placement);
  EXPECT_EQ(layout.drawn, c.expected.drawn);
  EXPECT_EQ(layout.captionX, c.expected.captionX);
  EXPECT_EQ(layout.captionY, c.expected.captionY);
  if (c.expected.drawn) {
    EXPECT_EQ(layout.pictureX, c.expected.pictureX);
    EXPECT_EQ(layout.pictureY, c.expected.pictureY);
  }
}

// A 100 x 40 control, a 32 x 32 picture and a 45 x 13 caption.
constexpr CaptionMetrics kExample{100, 40, 45, 13, 32, 32};

INSTANTIATE_TEST_SUITE_P(
    Examples, LayoutCaptionTest,
    ::testing::Values(
        // (40 - 45) / 2 truncates to -2, not -3: the picture's top rows fall outside
        LayoutCase{"Top", kExample, 0, 0, {true, 28, 30, 34, -2}},
        LayoutCase{"Bottom", kExample, 1, 0, {true, 28, 2, 34, 10}},
        LayoutCase{"Left", kExample, 2, 0, {true, 28, 14, 8, 4}},
        LayoutCase{"Right", kExample, 3, 0, {true, 28, 14, 60, 4}},
        LayoutCase{"LeftInsetByCornerRadius", kExample, 2, 15, {true, 28, 14, 15, 4}},
        LayoutCase{"RightInsetByCornerRadius", kExample, 3, 15, {true, 28, 14, 53, 4}},
        // 50 - 25, where (100 - 51) / 2 would give 24
        LayoutCase{"HalvesTermByTerm", {100, 40, 51, 13, 0, 0}, 0, 0, {true, 25, 14, 50, 13}},
        LayoutCase{"WideCaptionStaysInside", {60, 40, 100, 13, 0, 0}, 0, 0, {true, 20, 14, 30, 13}},
        LayoutCase{"TallCaptionAbsoluteY", {60, 10, 20, 40, 0, 0}, 2, 0, {true, 20, 15, 8, 5}},
        LayoutCase{"NoPictureCentresVertically", {100, 40, 45, 13, 0, 0}, 1, 0, {true, 28, 14, 50, 26}},
        LayoutCase{"EmptyCaptionPlacesPictureAlone", {100, 40, 0, 0, 32, 32}, 0, 0, {true, 50, 36, 34, 4}},
        LayoutCase{"AlignmentFourDrawsNothing", kExample, 4, 0, {false, 0, 0, 0, 0}},
        // Beside the caption as one pair: (100 - (32 + 4 + 45)) / 2 = 9 from the left,
        // or mirrored from the right, the caption a pixel nearer.
        LayoutCase{"PictureBeforeCaption", kExample, 0, 0, {true, 45, 14, 9, 4}, PicturePlacement::kBeforeCaption},
        LayoutCase{"PictureAfterCaption", kExample, 0, 0, {true, 11, 14, 59, 4}, PicturePlacement::kAfterCaption},
        LayoutCase{"BesideWhateverTheAlignment", kExample, 3, 15, {true, 45, 14, 9, 4}, PicturePlacement::kBeforeCaption},
        // No caption: no room beside it; the picture alone is centred.
        LayoutCase{"BesideAnEmptyCaption", {100, 40, 0, 0, 32, 32}, 2, 0, {true, 66, 20, 34, 4},
                   PicturePlacement::kBeforeCaption},
        // No picture: the caption stands as the control's own layout puts it.
        LayoutCase{"BesideWithoutAPicture", {100, 40, 51, 13, 0, 0}, 0, 0, {true, 25, 14, 50, 13},
                   PicturePlacement::kBeforeCaption},
        LayoutCase{"BesideKeepsAnUnknownAlignmentUndrawn", kExample, 4, 0, {false, 0, 0, 0, 0},
                   PicturePlacement::kAfterCaption},
        LayoutCase{"NegativeAlignmentDrawsNothing", kExample, -1, 0, {false, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawCaptionTest, CaptionIsBlackAndPictureCoversIt) {
  Surface surface(nullptr, test::SharedFont());
  ASSERT_TRUE(surface.SetWidth(100).IsOk());
  ASSERT_TRUE(surface.SetHeight(40).IsOk());
  ASSERT_TRUE(surface.SetBackColor(test::Rgb(255, 255, 255)).IsOk());
  auto picture = Picture::Decode(test::SolidPng(100, 40, 0, 200, 0), "green");
  ASSERT_TRUE(picture.IsOk());
  // left-aligned picture as wide as the control, inset 8: covers x >= 8
  ASSERT_TRUE(DrawCaptionAndPicture(surface, "Wide caption", picture.Value().get(), 2, 0, 100, 40, CaptionLook{}).IsOk());
  const Image& image = surface.Pixels();
  bool blackSeen = false;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 100; ++x) {
      const Color pixel = image.At(x, y);
      if (x >= 8) {
        EXPECT_EQ(pixel, test::Rgb(0, 200, 0)) << x << "," << y;
      } else {
        blackSeen |= pixel == Color();
      }
    }
  }
  EXPECT_FALSE(blackSeen);  // the caption starts right of x = 8 for this width
  ASSERT_TRUE(DrawCaptionAndPicture(surface, "Wide caption", nullptr, 2, 0, 100, 40, CaptionLook{}).IsOk());
  for (int x = 8; x < 100 && !blackSeen; ++x) {
    for (int y = 0; y < 40; ++y) blackSeen |= image.At(x, y) == Color();
  }
  EXPECT_TRUE(blackSeen);
}

// A caption in a style, drawn as the control draws it, white on black
// shown as black ink on white.
struct StyledCaption {
  const char* name;
  void (*set)(TextStyle&);
  const char* caption;
  // Checks the drawn image, given the laid-out caption and its top-left corner.
  void (*check)(const Image& image, const TextLayout& layout, int x, int y, int ascender);
};

void PrintTo(const StyledCaption& c, std::ostream* os) { *os << c.name; }

class StyledCaptionTest : public ::testing::TestWithParam<StyledCaption> {};

TEST_P(StyledCaptionTest, DrawsWhatTheStyleAsks) {
  const StyledCaption& c = GetParam();
  TextStyle style;
  c.set(style);
  auto font = Font::Load({}, style);
  ASSERT_TRUE(font.IsOk());
  Surface surface(nullptr, font.Value());
  ASSERT_TRUE(surface.SetWidth(120).IsOk());
  ASSERT_TRUE(surface.SetHeight(50).IsOk());
  ASSERT_TRUE(surface.SetBackColor(test::Rgb(255, 255, 255)).IsOk());
  ASSERT_TRUE(DrawCaptionAndPicture(surface, c.caption, nullptr, 0, 0, 120, 50, CaptionLook{}).IsOk());
  const auto layout = font.Value()->Layout(c.caption);
  const CaptionLayout placed = LayoutCaption({120, 50, layout->Width(), layout->Height(), 0, 0}, 0, 0);
  c.check(surface.Pixels(), *layout, placed.captionX, placed.captionY, font.Value()->Ascender());
}

// Each bar's rows are ink from the caption's left end to its right.
void ExpectBars(const Image& image, const TextLayout& layout, int x, int y, int ascender) {
  const LaidOutLine& line = layout.Lines().front();
  ASSERT_FALSE(line.bars.empty());
  for (const LineBar& bar : line.bars) {
    for (int row = 0; row < bar.thickness; ++row) {
      for (int column = x; column < x + line.width; ++column) {
        EXPECT_EQ(image.At(column, y + ascender + bar.y + row), Color()) << column << "," << row;
      }
    }
    EXPECT_NE(image.At(x + line.width, y + ascender + bar.y), Color());  // and no further
  }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, StyledCaptionTest,
    ::testing::Values(
        StyledCaption{"Underline", [](TextStyle& s) { s.underline = true; }, "Save all", ExpectBars},
        StyledCaption{"StrikeOut", [](TextStyle& s) { s.strikeOut = true; }, "Save all", ExpectBars},
        StyledCaption{"UnderlinedEmptyLineDrawsNothing", [](TextStyle& s) { s.underline = true; }, "\u2028",
                      [](const Image& image, const TextLayout& layout, int, int, int) {
                        EXPECT_EQ(layout.Lines().size(), 2u);
                        EXPECT_TRUE(std::all_of(image.pixels.begin(), image.pixels.end(),
                                                [](Color pixel) { return pixel == test::Rgb(255, 255, 255); }));
                      }},
        // The emoji keeps its own colours though the caption is black.
        StyledCaption{"ColourEmoji", [](TextStyle&) {}, "\U0001F355",
                      [](const Image& image, const TextLayout&, int, int, int) {
                        EXPECT_TRUE(std::any_of(image.pixels.begin(), image.pixels.end(), [](Color pixel) {
                          return pixel.Red() > pixel.Blue() + 60;
                        }));
                      }},
        StyledCaption{"LineSeparatorStacksLines", [](TextStyle&) {}, "Save\u2028all",
                      [](const Image&, const TextLayout& layout, int, int, int) {
                        ASSERT_EQ(layout.Lines().size(), 2u);
                        EXPECT_EQ(layout.Height(), 2 * layout.Owner().LineHeight());
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// The columns of a row band holding ink: the first and one past the last;
// {0, 0} for none.
std::pair<int, int> InkColumns(const Image& image, int top, int bottom) {
  int first = image.width, end = 0;
  for (int y = std::max(0, top); y < std::min(image.height, bottom); ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y) == test::Rgb(255, 255, 255)) continue;
      first = std::min(first, x);
      end = std::max(end, x + 1);
    }
  }
  return first < end ? std::pair{first, end} : std::pair{0, 0};
}

// A caption of two lines, the second shorter, as printed: the short line
// starts under the long one's start when its paragraph runs left to right,
// and ends under the long one's end when it runs right to left.
TEST(DrawCaptionTest, ARightToLeftLineIsPrintedAgainstTheRight) {
  struct Case {
    const char* caption;
    bool rightToLeft;
  };
  for (const Case& c : {Case{"Save all files\nSave", false}, Case{"Save all files\nשלום", true},
                        Case{"שלום עולם רב\nשלום", true}}) {
    SCOPED_TRACE(c.caption);
    Surface surface(nullptr, test::SharedFont());
    ASSERT_TRUE(surface.SetWidth(160).IsOk());
    ASSERT_TRUE(surface.SetHeight(50).IsOk());
    ASSERT_TRUE(surface.SetBackColor(test::Rgb(255, 255, 255)).IsOk());
    ASSERT_TRUE(DrawCaptionAndPicture(surface, c.caption, nullptr, 0, 0, 160, 50, CaptionLook{}).IsOk());
    const int lineHeight = test::SharedFont()->LineHeight();
    const auto layout = test::SharedFont()->Layout(c.caption);
    const int top = LayoutCaption({160, 50, layout->Width(), layout->Height(), 0, 0}, 0, 0).captionY;
    const auto [longFirst, longEnd] = InkColumns(surface.Pixels(), top, top + lineHeight);
    const auto [shortFirst, shortEnd] = InkColumns(surface.Pixels(), top + lineHeight, top + 2 * lineHeight);
    ASSERT_LT(longFirst, longEnd);
    ASSERT_LT(shortFirst, shortEnd);
    ASSERT_LT(shortEnd - shortFirst, longEnd - longFirst);
    // Within a glyph's side bearings of the long line's edge.
    if (c.rightToLeft) {
      EXPECT_NEAR(shortEnd, longEnd, 3);
      EXPECT_GT(shortFirst, longFirst + 3);
    } else {
      EXPECT_NEAR(shortFirst, longFirst, 3);
      EXPECT_LT(shortEnd, longEnd - 3);
    }
  }
}

}  // namespace
}  // namespace vitrel

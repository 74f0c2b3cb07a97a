#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <vitrel/render/coverage_blend.h>
#include <vitrel/render/row_kernels.h>
#include <vitrel/render/picture.h>
#include <vitrel/render/surface.h>
#include "tests/support.h"

namespace vitrel {
namespace {

using test::Rgb;

constexpr Color kInk = Rgb(10, 20, 30);

// Every pixel of a small buffer as a picture: '.' background, '#' ink.
std::vector<std::string> Map(const Surface& surface) {
  std::vector<std::string> rows;
  const Image& image = surface.Pixels();
  for (int y = 0; y < image.height; ++y) {
    std::string row;
    for (int x = 0; x < image.width; ++x) row += image.At(x, y) == kInk ? '#' : image.At(x, y) == kMaskColor ? '.' : '?';
    rows.push_back(row);
  }
  return rows;
}

class SurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface.SetTranslator(&table);
    ASSERT_TRUE(surface.SetWidth(6).IsOk());
    ASSERT_TRUE(surface.SetHeight(4).IsOk());
  }
  SystemColorTable table;
  Surface surface;
};

TEST_F(SurfaceTest, LineLeavesOutItsEndPoint) {
  ASSERT_TRUE(surface.Line(1, 0, 4, 0, kInk).IsOk());   // rightwards
  ASSERT_TRUE(surface.Line(4, 1, 1, 1, kInk).IsOk());   // leftwards
  ASSERT_TRUE(surface.Line(0, 0, 0, 3, kInk).IsOk());   // downwards
  ASSERT_TRUE(surface.Line(2, 3, 5, 0, kInk).IsOk());   // 45 degrees up
  EXPECT_EQ(Map(surface), (std::vector<std::string>{
                              "####..",
                              "#.###.",
                              "#..#..",
                              "..#...",
                          }));
}

TEST_F(SurfaceTest, LineWithEqualEndsSetsNothing) {
  ASSERT_TRUE(surface.Line(2, 2, 2, 2, kInk).IsOk());
  EXPECT_EQ(Map(surface), (std::vector<std::string>(4, "......")));
}

TEST_F(SurfaceTest, FilledBoxIncludesBothCornersInAnyOrder) {
  ASSERT_TRUE(surface.FilledBox(4, 2, 1, 1, kInk).IsOk());
  EXPECT_EQ(Map(surface), (std::vector<std::string>{
                              "......",
                              ".####.",
                              ".####.",
                              "......",
                          }));
}

TEST_F(SurfaceTest, DrawingOutsideIsClippedWithoutFailure) {
  ASSERT_TRUE(surface.Line(-3, 1, 100, 1, kInk).IsOk());
  ASSERT_TRUE(surface.Line(-10, -10, -2, -2, kInk).IsOk());
  ASSERT_TRUE(surface.FilledBox(5, 3, 50, 50, kInk).IsOk());
  ASSERT_TRUE(surface.PSet(-1, 0, kInk).IsOk());
  ASSERT_TRUE(surface.SetPixelV(6, 0, kInk).IsOk());
  ASSERT_TRUE(surface.Line(-1e30f, 2, 1e30f, 2, kInk).IsOk());
  EXPECT_EQ(Map(surface), (std::vector<std::string>{
                              "......",
                              "######",
                              "######",
                              ".....#",
                          }));
}

TEST_F(SurfaceTest, CoordinatesRoundToNearestEven) {
  ASSERT_TRUE(surface.PSet(2.5f, 0.5f, kInk).IsOk());  // (2, 0)
  ASSERT_TRUE(surface.PSet(3.5f, 1.5f, kInk).IsOk());  // (4, 2)
  EXPECT_EQ(Map(surface)[0], "..#...");
  EXPECT_EQ(Map(surface)[2], "....#.");
}

TEST_F(SurfaceTest, SystemColoursDrawAsTheirPlainColour) {
  ASSERT_TRUE(surface.PSet(0, 0, Color::System(SystemColorTable::kButtonFace)).IsOk());
  EXPECT_EQ(surface.Pixels().At(0, 0), Color::FromHex(0xD4D0C8));
  EXPECT_FALSE(surface.PSet(0, 0, Color::System(200)).IsOk());
  EXPECT_FALSE(surface.SetPixelV(1, 0, Color::System(SystemColorTable::kButtonFace)).IsOk());
  EXPECT_EQ(surface.Pixels().At(1, 0), kMaskColor);
}

TEST_F(SurfaceTest, BackColorResetsEveryPixelAndClearRestoresIt) {
  ASSERT_TRUE(surface.PSet(1, 1, kInk).IsOk());
  ASSERT_TRUE(surface.SetBackColor(Rgb(9, 9, 9)).IsOk());
  EXPECT_EQ(surface.Pixels().At(1, 1), Rgb(9, 9, 9));
  ASSERT_TRUE(surface.PSet(1, 1, kInk).IsOk());
  ASSERT_TRUE(surface.Clear().IsOk());
  EXPECT_EQ(surface.Pixels().At(1, 1), Rgb(9, 9, 9));
}

TEST_F(SurfaceTest, ResizeKeepsWhatFitsAndFillsTheRest) {
  ASSERT_TRUE(surface.PSet(1, 1, kInk).IsOk());
  ASSERT_TRUE(surface.SetWidth(3).IsOk());
  ASSERT_TRUE(surface.SetHeight(5).IsOk());
  EXPECT_EQ(Map(surface), (std::vector<std::string>{"...", ".#.", "...", "...", "..."}));
}

// Every pixel keeps its place through a change of width or height, in
// storage the buffer reuses, whether a handed-out frame holds the image
// or the buffer does.
TEST_F(SurfaceTest, ResizeKeepsEveryPixelInPlace) {
  const auto painted = [](int x, int y) {
    return Rgb(static_cast<std::uint8_t>(1 + x), static_cast<std::uint8_t>(1 + y), 7);
  };
  struct Case {
    int width, height;
  };
  const Case cases[] = {{3, 4}, {9, 4}, {6, 2}, {6, 7}, {3, 7}, {9, 2}, {11, 9}, {1, 1}, {0, 3}};
  for (const bool shown : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (shown ? " from a shown frame" : ""));
      ASSERT_TRUE(surface.SetWidth(6).IsOk());
      ASSERT_TRUE(surface.SetHeight(4).IsOk());
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
          ASSERT_TRUE(surface.PSet(static_cast<float>(x), static_cast<float>(y), painted(x, y)).IsOk());
        }
      }
      if (shown) {
        ASSERT_TRUE(surface.GetFrame().IsOk());
      }
      ASSERT_TRUE(surface.SetWidth(static_cast<float>(c.width)).IsOk());
      ASSERT_TRUE(surface.SetHeight(static_cast<float>(c.height)).IsOk());
      const Image& image = surface.Pixels();
      ASSERT_EQ(image.width, c.width);
      ASSERT_EQ(image.height, c.height);
      ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height));
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
          EXPECT_EQ(image.At(x, y), x < 6 && y < 4 ? painted(x, y) : kMaskColor) << x << "," << y;
        }
      }
    }
  }
}

// A clear writes its colour only when something reads the pixels or
// changes part of them; whatever comes after it, every pixel it set reads
// as the background.
TEST_F(SurfaceTest, ClearedPixelsReadAsTheBackgroundWhateverFollows) {
  struct Case {
    const char* name;
    std::function<void(Surface&)> after;
    std::vector<std::string> map;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Surface&) {}, {"......", "......", "......", "......"}},
      {"one pixel", [](Surface& s) { ASSERT_TRUE(s.PSet(2, 1, kInk).IsOk()); }, {"......", "..#...", "......", "......"}},
      {"wider and shorter",
       [](Surface& s) {
         ASSERT_TRUE(s.SetWidth(8).IsOk());
         ASSERT_TRUE(s.SetHeight(2).IsOk());
       },
       {"........", "........"}},
      {"narrower and taller, then a pixel",
       [](Surface& s) {
         ASSERT_TRUE(s.SetWidth(3).IsOk());
         ASSERT_TRUE(s.SetHeight(5).IsOk());
         ASSERT_TRUE(s.PSet(0, 4, kInk).IsOk());
       },
       {"...", "...", "...", "...", "#.."}},
      {"a box over part", [](Surface& s) { ASSERT_TRUE(s.FilledBox(4, 2, 9, 9, kInk).IsOk()); },
       {"......", "......", "....##", "....##"}},
      {"published", [](Surface& s) { ASSERT_TRUE(s.GetFrame().IsOk()); }, {"......", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(surface.SetWidth(6).IsOk());
    ASSERT_TRUE(surface.SetHeight(4).IsOk());
    ASSERT_TRUE(surface.FilledBox(0, 0, 5, 3, kInk).IsOk());
    ASSERT_TRUE(surface.Clear().IsOk());
    c.after(surface);
    EXPECT_EQ(Map(surface), c.map);
  }
  // A back colour that a clear translates keeps its translated colour in
  // the pixels a resize keeps.
  const Color face = Color::System(SystemColorTable::kButtonFace);
  ASSERT_TRUE(surface.SetBackColor(face).IsOk());
  ASSERT_TRUE(surface.SetWidth(9).IsOk());
  EXPECT_EQ(surface.Pixels().At(5, 3), TranslateColor(&table, face).Value());
}

TEST_F(SurfaceTest, RefusesSidesBeyondTheLimit) {
  const Status status = surface.SetWidth(16385);
  EXPECT_EQ(status.Code(), StatusCode::kInvalidArgument);
  EXPECT_NE(status.Message().find("16384"), std::string::npos);
  EXPECT_FALSE(surface.SetHeight(-1).IsOk());
  EXPECT_EQ(surface.Width(), 6);
  EXPECT_TRUE(surface.SetWidth(0).IsOk());
  EXPECT_TRUE(surface.Line(0, 0, 5, 0, kInk).IsOk());
}

TEST(SurfaceTextTest, PrintsAtCurrentPositionWithinItsExtent) {
  Surface surface(nullptr, test::SharedFont());
  ASSERT_TRUE(surface.SetWidth(80).IsOk());
  ASSERT_TRUE(surface.SetHeight(30).IsOk());
  ASSERT_TRUE(surface.SetBackColor(Rgb(255, 255, 255)).IsOk());
  auto width = surface.TextWidth("Hello");
  auto height = surface.TextHeight("Hello");
  ASSERT_TRUE(width.IsOk() && height.IsOk());
  EXPECT_GT(width.Value(), 20);
  EXPECT_EQ(height.Value(), static_cast<float>(test::SharedFont()->LineHeight()));
  EXPECT_EQ(surface.TextHeight("a\nb").Value(), 2 * height.Value());

  ASSERT_TRUE(surface.SetCurrentX(10).IsOk());
  ASSERT_TRUE(surface.SetCurrentY(5).IsOk());
  ASSERT_TRUE(surface.SetForeColor(Color()).IsOk());
  ASSERT_TRUE(surface.Print("Hello").IsOk());
  // ink only inside the text's box, and some of it fully black
  int inked = 0, black = 0;
  const Image& image = surface.Pixels();
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y) == Rgb(255, 255, 255)) continue;
      ++inked;
      black += image.At(x, y) == Color();
      EXPECT_TRUE(x >= 10 && x < 10 + width.Value() + 1 && y >= 5 && y < 5 + height.Value()) << x << "," << y;
    }
  }
  EXPECT_GT(inked, 20);
  EXPECT_GT(black, 5);
}

TEST(SurfaceTextTest, InvalidUtf8PrintsReplacementCharacters) {
  Surface surface(nullptr, test::SharedFont());
  ASSERT_TRUE(surface.SetWidth(40).IsOk());
  ASSERT_TRUE(surface.SetHeight(20).IsOk());
  const std::string broken = "\xFF\xC3";
  EXPECT_EQ(surface.TextWidth(broken).Value(), surface.TextWidth("\xEF\xBF\xBD\xEF\xBF\xBD").Value());
  EXPECT_TRUE(surface.Print(broken).IsOk());
}

TEST(SurfaceTextTest, WithoutAFontMeasuringFails) {
  Surface surface;
  EXPECT_EQ(surface.TextWidth("x").GetStatus().Code(), StatusCode::kPlatformFailure);
  EXPECT_TRUE(surface.Print("").IsOk());
}

// Partly covering caption and picture pixels over a background: mixed with
// it, except over a transparent pixel with sharp edges, where they are
// either the ink or still transparent.
struct EdgeCase {
  const char* name;
  bool sharp;
  Color background;
  bool mixes;  // some pixel is neither the background nor the ink
};

void PrintTo(const EdgeCase& edge, std::ostream* out) { *out << edge.name; }

class SurfaceEdgeTest : public ::testing::TestWithParam<EdgeCase> {
 protected:
  // Counts the pixels that are neither the background nor `ink`.
  static int Mixed(const Surface& surface, Color background, Color ink) {
    int mixed = 0;
    for (const Color pixel : surface.Pixels().pixels) mixed += pixel != background && pixel != ink ? 1 : 0;
    return mixed;
  }
  Surface MakeSurface() const {
    Surface surface(nullptr, test::SharedFont());
    surface.SetSharpEdgesOverTransparent(GetParam().sharp);
    EXPECT_TRUE(surface.SetWidth(60).IsOk());
    EXPECT_TRUE(surface.SetHeight(24).IsOk());
    EXPECT_TRUE(surface.SetBackColor(GetParam().background).IsOk());
    return surface;
  }
};

TEST_P(SurfaceEdgeTest, CaptionEdges) {
  Surface surface = MakeSurface();
  ASSERT_TRUE(surface.SetForeColor(Color()).IsOk());
  ASSERT_TRUE(surface.Print("Sharp").IsOk());
  EXPECT_EQ(Mixed(surface, GetParam().background, Color()) > 0, GetParam().mixes);
}

TEST_P(SurfaceEdgeTest, PictureEdges) {
  // Red at alpha 127 and 128, either side of half coverage.
  auto picture = Picture::Decode(test::EncodePng(2, 1, {255, 0, 0, 127, 255, 0, 0, 128}), "test");
  ASSERT_TRUE(picture.IsOk());
  Surface surface = MakeSurface();
  const Picture& p = *picture.Value();
  ASSERT_TRUE(surface.Render(p, 0, 0, 2, 1, 0, p.Height(), p.Width(), -p.Height()).IsOk());
  const Color red = Rgb(255, 0, 0), background = GetParam().background;
  EXPECT_EQ(Mixed(surface, background, red), GetParam().mixes ? 2 : 0);
  if (!GetParam().mixes) {
    EXPECT_EQ(surface.Pixels().At(0, 0), background);  // below half coverage
    EXPECT_EQ(surface.Pixels().At(1, 0), red);
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, SurfaceEdgeTest,
                         ::testing::Values(EdgeCase{"mixed_over_transparent", false, kMaskColor, true},
                                           EdgeCase{"sharp_over_transparent", true, kMaskColor, false},
                                           EdgeCase{"mixed_over_a_colour_even_when_sharp", true, Rgb(255, 255, 255), true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every vector variant of the caption's coverage blend that this processor
// runs gives the one-pixel reference's pixels: every length around the
// four- and eight-pixel steps, every coverage class (none, full, partial
// either side of half), pixels in the mask colour and not, black ink and
// another, with and without sharp edges.
class CoverageBlendTest : public ::testing::TestWithParam<const detail::RowKernels*> {
 protected:
  const detail::RowKernels& variant = *GetParam();
};

TEST_P(CoverageBlendTest, MatchesThePixelByPixelReference) {
  std::mt19937 random(11);
  const std::uint8_t kCoverages[] = {0, 0, 0, 1, 127, 128, 200, 254, 255, 255};
  for (const Color fore : {Color(), Rgb(200, 30, 90)}) {
    for (const bool sharp : {false, true}) {
      for (int count = 0; count <= 19; ++count) {
        for (int round = 0; round < 20; ++round) {
          std::vector<std::uint8_t> coverage(static_cast<std::size_t>(count));
          std::vector<Color> pixels(coverage.size());
          for (int k = 0; k < count; ++k) {
            coverage[k] = random() % 3 == 0 ? static_cast<std::uint8_t>(random()) : kCoverages[random() % 10];
            pixels[k] = random() % 3 == 0 ? kMaskColor : Color(random() & 0xFFFFFFu);
          }
          std::vector<Color> expected = pixels;
          detail::BlendCoverageReference(expected.data(), coverage.data(), count, fore, sharp);
          variant.blendCoverage(pixels.data(), coverage.data(), count, fore, sharp);
          ASSERT_EQ(pixels, expected) << count << " pixels, sharp " << sharp;
        }
      }
    }
  }
}

// A glyph's box of rows, blended at once: each row as the reference blends
// it, and nothing between the rows touched, in black ink and another.
TEST_P(CoverageBlendTest, RowsMatchThePixelByPixelReference) {
  std::mt19937 random(13);
  for (const bool sharp : {false, true}) {
    for (int count = 4; count <= 28; count += 4) {
      for (int round = 0; round < 30; ++round) {
        const int rows = 1 + static_cast<int>(random() % 5), pixelStride = count + 3;
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(count * rows));
        std::vector<Color> pixels(static_cast<std::size_t>(pixelStride * rows));
        for (auto& c : coverage) c = random() % 2 == 0 ? static_cast<std::uint8_t>(random()) : std::uint8_t{0};
        for (auto& p : pixels) p = random() % 3 == 0 ? kMaskColor : Color(random() & 0xFFFFFFu);
        std::vector<Color> expected = pixels;
        const Color fore = round % 2 == 0 ? Color() : Rgb(200, 30, 90);
        for (int row = 0; row < rows; ++row) {
          detail::BlendCoverageReference(expected.data() + row * pixelStride, coverage.data() + row * count, count,
                                         fore, sharp);
        }
        variant.blendCoverageRows(pixels.data(), static_cast<std::size_t>(pixelStride), coverage.data(),
                                  static_cast<std::size_t>(count), count, rows, fore, sharp);
        ASSERT_EQ(pixels, expected) << count << " x " << rows << ", sharp " << sharp;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, CoverageBlendTest,
                         ::testing::ValuesIn(detail::RunnableKernels().begin(), detail::RunnableKernels().end()),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
}  // namespace vitrel

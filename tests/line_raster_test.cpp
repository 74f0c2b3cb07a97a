// The one rule for which pixels a line sets, shared by the buffer and the
// XP styles' plan: the boxes it gives for shallow, steep and straight lines
// in every direction, and the buffer's lines against the rule stepped
// pixel by pixel, clipped at every edge.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <vitrel/render/line_raster.h>
#include <vitrel/render/surface.h>

namespace vitrel {
namespace {

using detail::PixelBox;

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  std::vector<PixelBox> boxes;  // in the order drawn
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class RasteriseLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(RasteriseLineTest, GivesTheStepsAsBoxes) {
  const LineCase& c = GetParam();
  std::vector<PixelBox> boxes;
  detail::RasteriseLine(c.x1, c.y1, c.x2, c.y2, [&](const PixelBox& box) { boxes.push_back(box); });
  EXPECT_EQ(boxes, c.boxes);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RasteriseLineTest,
    ::testing::Values(
        LineCase{"Point", 2, 2, 2, 2, {}},
        LineCase{"Rightwards", 1, 3, 5, 3, {{1, 3, 4, 3}}},
        LineCase{"Leftwards", 5, 3, 1, 3, {{2, 3, 5, 3}}},
        LineCase{"Downwards", 1, 1, 1, 4, {{1, 1, 1, 3}}},
        LineCase{"Upwards", 1, 4, 1, 1, {{1, 2, 1, 4}}},
        LineCase{"ShallowDownRight", 0, 0, 5, 2, {{0, 0, 1, 0}, {2, 1, 3, 1}, {4, 2, 4, 2}}},
        LineCase{"ShallowUpLeft", 5, 2, 0, 0, {{4, 2, 5, 2}, {2, 1, 3, 1}, {1, 0, 1, 0}}},
        LineCase{"SteepDownRight", 0, 0, 2, 5, {{0, 0, 0, 1}, {1, 2, 1, 3}, {2, 4, 2, 4}}},
        LineCase{"SteepUpLeft", 2, 5, 0, 0, {{2, 4, 2, 5}, {1, 2, 1, 3}, {0, 1, 0, 1}}},
        LineCase{"SteepUpRight", 0, 5, 2, 0, {{0, 4, 0, 5}, {1, 2, 1, 3}, {2, 1, 2, 1}}},
        LineCase{"Diagonal", 2, 3, 5, 0, {{2, 3, 2, 3}, {3, 2, 3, 2}, {4, 1, 4, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The rule as it reads: step from the first point, one pixel a step.
std::vector<std::pair<int, int>> SteppedPixels(int x1, int y1, int x2, int y2) {
  std::vector<std::pair<int, int>> pixels;
  const int dx = x2 - x1, dy = y2 - y1, ax = std::abs(dx), ay = std::abs(dy);
  const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
  int x = x1, y = y1;
  if (ax >= ay) {
    for (int i = 0, error = 2 * ay - ax; i < ax; ++i, x += sx, error += 2 * ay) {
      pixels.emplace_back(x, y);
      if (error > 0) y += sy, error -= 2 * ax;
    }
  } else {
    for (int i = 0, error = 2 * ax - ay; i < ay; ++i, y += sy, error += 2 * ax) {
      pixels.emplace_back(x, y);
      if (error > 0) x += sx, error -= 2 * ay;
    }
  }
  return pixels;
}

TEST(SurfaceLineTest, SetsThePixelsOfEveryStepWithinTheBuffer) {
  constexpr int kWidth = 7, kHeight = 5;
  constexpr Color kInk(0x00FF0000);
  for (int x1 = -3; x1 <= 9; ++x1) {
    for (int y1 = -3; y1 <= 7; ++y1) {
      for (int x2 = -3; x2 <= 9; x2 += 2) {
        for (int y2 = -3; y2 <= 7; y2 += 2) {
          Surface surface;
          ASSERT_TRUE(surface.SetWidth(kWidth).IsOk());
          ASSERT_TRUE(surface.SetHeight(kHeight).IsOk());
          ASSERT_TRUE(surface.Line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                                   static_cast<float>(y2), kInk)
                          .IsOk());
          Image expected;
          expected.width = kWidth;
          expected.height = kHeight;
          expected.pixels.assign(kWidth * kHeight, kMaskColor);
          for (const auto& [x, y] : SteppedPixels(x1, y1, x2, y2)) {
            if (expected.Contains(x, y)) expected.pixels[static_cast<std::size_t>(y * kWidth + x)] = kInk;
          }
          ASSERT_EQ(surface.Pixels(), expected) << "(" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")";
        }
      }
    }
  }
}

TEST(SurfaceLineTest, CoordinatesFarOutsideArePulledInToTheLimit) {
  EXPECT_EQ(detail::LimitCoordinate(1 << 30), detail::kCoordinateLimit);
  EXPECT_EQ(detail::LimitCoordinate(-(1 << 30)), -detail::kCoordinateLimit);
  EXPECT_EQ(detail::LimitCoordinate(-17), -17);
  // A steep line from far above to far below crosses the buffer where the
  // limited line does.
  Surface surface;
  ASSERT_TRUE(surface.SetWidth(3).IsOk());
  ASSERT_TRUE(surface.SetHeight(3).IsOk());
  ASSERT_TRUE(surface.Line(1, -1e30f, 1, 1e30f, Color(0xFF)).IsOk());
  for (int y = 0; y < 3; ++y) EXPECT_EQ(surface.Pixels().At(1, y), Color(0xFF));
}

}  // namespace
}  // namespace vitrel

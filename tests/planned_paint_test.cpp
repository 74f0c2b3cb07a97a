// The XP styles plan their operations and write every pixel once while no
// probe watches the buffer; watched, they draw operation by operation as
// the rule reads. Both must leave the same pixels, over a sweep of sizes,
// states and container colours, on a buffer that holds an earlier frame.

#include <gtest/gtest.h>

#include "tests/render_support.h"

namespace vitrel {
namespace {

// A probe that watches every operation and refuses none.
class WatchingProbe final : public SurfaceProbe {
 public:
  WatchingProbe() { SetArmed(true); }
  Status Check(SurfaceOp) override { return Status::Ok(); }
};

struct PlannedCase {
  const char* name;
  test::Renderer renderer;
  friend void PrintTo(const PlannedCase& c, std::ostream* os) { *os << c.name; }
};

class PlannedPaintTest : public ::testing::TestWithParam<PlannedCase> {};

// A buffer of the size, holding a pattern as an earlier frame would.
void Prepare(Surface& surface, float width, float height) {
  ASSERT_TRUE(surface.SetWidth(width).IsOk());
  ASSERT_TRUE(surface.SetHeight(height).IsOk());
  ASSERT_TRUE(surface.SetBackColor(Color(0x102030)).IsOk());
  for (int y = 0; y < surface.Height(); ++y) {
    ASSERT_TRUE(surface.Line(0, static_cast<float>(y), static_cast<float>(surface.Width()), static_cast<float>(y),
                             Color(static_cast<std::uint32_t>(0x010203 * (y + 1)) & 0xFFFFFF))
                    .IsOk());
  }
}

TEST_P(PlannedPaintTest, PaintsExactlyAsOperationByOperation) {
  const SystemColorTable table;
  const std::optional<Color> containers[] = {std::nullopt, Color(0x5A7FA3),
                                             Color::System(SystemColorTable::kButtonFace), Color::System(999)};
  std::vector<float> sides;
  for (int side = 0; side <= 26; ++side) sides.push_back(static_cast<float>(side));
  for (const float side : {7.5f, 8.5f, 22.5f, 23.5f, 64.0f, 119.0f}) sides.push_back(side);
  FaceCache cache;  // shared by every case, as a control shares one between paints
  for (const float w : sides) {
    for (const float h : sides) {
      for (std::size_t c = 0; c < std::size(containers); ++c) {
        FaceView view = test::DefaultView(0, 0);
        view.scaleWidth = w;
        view.scaleHeight = h;
        view.containerBackColor = containers[c];
        view.cache = &cache;
        for (const eState state : test::kAllStates) {
          Surface planned(&table, nullptr), watched(&table, nullptr);
          Prepare(planned, w, h);
          Prepare(watched, w, h);
          WatchingProbe probe;
          watched.SetProbe(&probe);
          PaintOutcome plannedOutcome, watchedOutcome;
          const Status a = GetParam().renderer(planned, view, state, plannedOutcome);
          const Status b = GetParam().renderer(watched, view, state, watchedOutcome);
          ASSERT_EQ(a.Code(), b.Code());
          ASSERT_EQ(plannedOutcome.painted, watchedOutcome.painted);
          ASSERT_EQ(planned.Pixels(), watched.Pixels())
              << w << "x" << h << " " << *NameOf(state) << " container " << c;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, PlannedPaintTest,
                         ::testing::Values(PlannedCase{"XP_Button", DrawXPButton},
                                           PlannedCase{"XP_ToolBarButton", DrawToolBarButton}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrel

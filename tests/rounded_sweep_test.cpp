// The rounded renderers against the straightforward painters, over a wide
// sweep of sizes, colours and states: one checksum per style, and the first
// differing case named.

#include <gtest/gtest.h>

#include "tests/reference_faces.h"
#include "tests/render_support.h"

namespace vitrel {
namespace {

struct Sweep {
  const char* name;
  test::Renderer renderer;
  bool iceBlock;
  friend void PrintTo(const Sweep& s, std::ostream* os) { *os << s.name; }
};

class RoundedSweepTest : public ::testing::TestWithParam<Sweep> {
 protected:
  // Paints `view` in `state` and expects the straightforward painter's
  // pixels and radius.
  void ExpectStraightforwardPaint(const SystemColorTable& table, const FaceView& view, eState state) {
    const auto painted = test::Paint(GetParam().renderer, view, state);
    const Color base = state == eState::eHover                                       ? view.colorButtonHover
                       : (state == eState::ePressed || state == eState::eChecked) ? view.colorButtonDown
                                                                                   : view.colorButtonUp;
    const auto w = static_cast<std::int32_t>(view.scaleWidth), h = static_cast<std::int32_t>(view.scaleHeight);
    Surface expected(&table, nullptr);
    ASSERT_TRUE(expected.SetWidth(view.scaleWidth).IsOk());
    ASSERT_TRUE(expected.SetHeight(view.scaleHeight).IsOk());
    const std::int32_t R = reference::PaintFace(expected, &table, w, h, base, view.colorBright, GetParam().iceBlock);
    ASSERT_EQ(painted->outcome.cornerRadius, R);
    ASSERT_EQ(painted->image(), expected.Pixels())
        << w << "x" << h << " " << *NameOf(state) << " base " << test::Describe(base) << " bright "
        << test::Describe(view.colorBright);
  }
};

TEST_P(RoundedSweepTest, PaintsExactlyAsTheStraightforwardForm) {
  const SystemColorTable table;
  const Color colours[] = {Color(0xE99950), Color(0xFFC090), Color(0), Color(0xFFFFFF), Color(0x123456),
                           Color::System(SystemColorTable::kButtonFace), Color::System(500)};
  const Color brights[] = {Color(0xFFEDB0), Color(0x000000), Color(0x80FF10), Color::System(13)};
  int cases = 0;
  // One cache for the whole sweep, as a control keeps one from paint to
  // paint: its rows must follow every change of size.
  FaceCache cache;
  for (int w = 0; w <= 90; w += (w < 24 ? 1 : 7)) {
    for (int h = 0; h <= 70; h += (h < 20 ? 1 : 9)) {
      for (std::size_t c = 0; c < std::size(colours); ++c) {
        const Color bright = brights[(c + static_cast<std::size_t>(w + h)) % std::size(brights)];
        FaceView view = test::DefaultView(w, h);
        view.colorButtonUp = colours[c];
        view.colorButtonDown = colours[(c + 1) % std::size(colours)];
        view.colorButtonHover = colours[(c + 2) % std::size(colours)];
        view.colorBright = bright;
        if (c % 2 == 0) view.cache = &cache;  // the others paint without one
        for (const eState state : test::kAllStates) {
          ASSERT_NO_FATAL_FAILURE(ExpectStraightforwardPaint(table, view, state));
          ++cases;
        }
      }
    }
  }
  EXPECT_GT(cases, 10000);
}

// The sizes buttons have on screen and beyond: the rows' closed forms, the
// glow's table of columns and the lower rows taken from the upper ones meet
// every corner radius here, and the largest faces' radii and shading
// outgrow the painters' tables (radius above 1024, shading above 2048
// steps). Each size is painted at its width and the next, as a window
// being resized paints it, with one cache for the whole sweep.
TEST_P(RoundedSweepTest, PaintsButtonSizesExactlyAsTheStraightforwardForm) {
  const SystemColorTable table;
  struct Size {
    int w, h;
    bool everyState;  // the largest faces take one state, to keep the sweep quick
  };
  const Size sizes[] = {{91, 71, true},    {100, 23, true},   {120, 300, true},  {150, 150, true},
                        {195, 119, true},  {195, 120, true},  {300, 40, true},   {333, 97, true},
                        {640, 25, true},   {800, 240, true},  {801, 241, true},  {64, 400, true},
                        {1200, 700, false}, {2300, 2100, false}, {4100, 1030, false}};
  FaceCache cache;
  for (const Size& size : sizes) {
    for (const int w : {size.w, size.w + 1}) {
      FaceView view = test::DefaultView(w, size.h);
      view.colorButtonDown = Color(0x123456);
      view.colorButtonHover = Color::System(SystemColorTable::kButtonFace);
      view.cache = &cache;
      for (const eState state : test::kAllStates) {
        if (!size.everyState && state != eState::eHover) continue;
        ASSERT_NO_FATAL_FAILURE(ExpectStraightforwardPaint(table, view, state));
      }
    }
  }
}

// A probe that refuses the face row numbered `refused` (0 the first).
class RefuseFaceRow final : public SurfaceProbe {
 public:
  explicit RefuseFaceRow(int refused) : mLeft(refused) {}
  Status Check(SurfaceOp op) override {
    if (op == SurfaceOp::kFaceRow && mLeft-- == 0) return PlatformFailure("row refused");
    return Status::Ok();
  }

 private:
  int mLeft;
};

// Rows are written as they are worked out, IceBlock's lower rows beside
// the upper rows whose runs they share: a refused row still leaves every
// row above it painted and every row from it on as it was, in either half.
TEST_P(RoundedSweepTest, ARefusedRowLeavesTheRowsAboveItPaintedAndTheRestAsTheyWere) {
  const SystemColorTable table;
  constexpr Color kBefore(0x0A0B0C);
  for (const auto& [w, h] : {std::pair{195, 119}, std::pair{40, 16}, std::pair{9, 7}}) {
    const auto whole = test::Paint(GetParam().renderer, w, h, eState::eNormal);
    for (const int refused : {0, 1, h / 2 - 1, h / 2, h / 2 + 1, h - 1}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " refused at row " + std::to_string(refused));
      Surface surface(&table, nullptr);
      ASSERT_TRUE(surface.SetWidth(static_cast<float>(w)).IsOk());
      ASSERT_TRUE(surface.SetHeight(static_cast<float>(h)).IsOk());
      ASSERT_TRUE(surface.FilledBox(0, 0, static_cast<float>(w), static_cast<float>(h), kBefore).IsOk());
      RefuseFaceRow probe(refused);
      surface.SetProbe(&probe);
      PaintOutcome outcome;
      EXPECT_FALSE(GetParam().renderer(surface, test::DefaultView(w, h), eState::eNormal, outcome).IsOk());
      surface.SetProbe(nullptr);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          ASSERT_EQ(surface.Pixels().At(x, y), y < refused ? whole->At(x, y) : kBefore) << "at (" << x << ", " << y << ")";
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, RoundedSweepTest,
                         ::testing::Values(Sweep{"Crystal", DrawCrystalButton, false},
                                           Sweep{"IceBlock", DrawIceBlockButton, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrel

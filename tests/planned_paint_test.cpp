// The XP styles describe their operations to a plan, which writes every
// pixel once at the end. A plan must leave exactly what the same operations
// leave drawn on the surface one by one, also when an operation is refused
// part-way, on a buffer that shows an earlier frame.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include <vitrel/render/gradient.h>
#include <vitrel/render/planned_paint.h>
#include <vitrel/render/row_kernels.h>
#include "tests/render_support.h"

namespace vitrel {
namespace {

using detail::PlannedPaint;
using detail::PlanStorage;
using detail::RowKernels;
using detail::RunnableKernels;

// Refuses the k-th operation of one kind, counted from its making.
class RefusingProbe final : public SurfaceProbe {
 public:
  RefusingProbe(SurfaceOp op, int occurrence) : mOp(op), mLeft(occurrence) {}
  Status Check(SurfaceOp op) override {
    if (op == mOp && mLeft > 0 && --mLeft == 0) return PlatformFailure("refused");
    return Status::Ok();
  }
  [[nodiscard]] bool Fired() const { return mLeft == 0; }

 private:
  SurfaceOp mOp;
  int mLeft;
};

// One operation, as the surface draws it and as a plan takes it.
struct Op {
  // kRows: for each row y1 ... y2, the line from x1 to x2 (LineRows), and
  // with kPairs the line from x2 to W + 1 after it (LinePairs), in colours
  // that change from row to row; x1 + x2 is W - 1.
  enum class Kind : std::uint8_t { kClear, kLine, kFilledBox, kPSet, kRows, kPairs } kind;
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Color color;

  [[nodiscard]] std::vector<Color> RowColours() const {
    std::vector<Color> colours;
    for (std::int32_t y = y1; y <= y2; ++y) colours.push_back(y % 3 == 2 ? color : Color(0x000100u * static_cast<std::uint32_t>(y + 9)));
    return colours;
  }

  Status On(Surface& s) const {
    const auto f = [](std::int32_t v) { return static_cast<float>(v); };
    switch (kind) {
      case Kind::kClear: return s.Clear();
      case Kind::kLine: return s.Line(f(x1), f(y1), f(x2), f(y2), color);
      case Kind::kFilledBox: return s.FilledBox(f(x1), f(y1), f(x2), f(y2), color);
      case Kind::kPSet: return s.PSet(f(x1), f(y1), color);
      case Kind::kRows:
      case Kind::kPairs: {
        const std::vector<Color> colours = RowColours();
        for (std::int32_t y = y1; y <= y2; ++y) {
          VITREL_TRY(s.Line(f(x1), f(y), f(x2), f(y), colours[static_cast<std::size_t>(y - y1)]));
          if (kind == Kind::kPairs) {
            VITREL_TRY(s.Line(f(x2), f(y), f(x1 + x2 + 2), f(y), colours[static_cast<std::size_t>(y - y1)]));
          }
        }
        return Status::Ok();
      }
    }
    return Status::Ok();
  }
  [[nodiscard]] SurfaceOp Operation() const {
    switch (kind) {
      case Kind::kClear: return SurfaceOp::kClear;
      case Kind::kLine: return SurfaceOp::kLine;
      case Kind::kFilledBox: return SurfaceOp::kFilledBox;
      case Kind::kPSet: return SurfaceOp::kPSet;
      case Kind::kRows:
      case Kind::kPairs: return SurfaceOp::kLine;
    }
    return SurfaceOp::kClear;
  }
  Status On(PlannedPaint& p) const {
    switch (kind) {
      case Kind::kClear: return p.Clear();
      case Kind::kLine: return p.Line(x1, y1, x2, y2, color);
      case Kind::kFilledBox: return p.FilledBox(x1, y1, x2, y2, color);
      case Kind::kPSet: return p.PSet(x1, y1, color);
      case Kind::kRows: return p.LineRows(y1, y2, x1, x2, RowColours().data());
      case Kind::kPairs: return p.LinePairs(y1, y2, x1, x2, x2, x1 + x2 + 2, RowColours().data());
    }
    return Status::Ok();
  }
};

// A buffer of the size, holding a pattern, published as an earlier frame.
void Prepare(Surface& surface, int width, int height, Frame& shown) {
  ASSERT_TRUE(surface.SetWidth(static_cast<float>(width)).IsOk());
  ASSERT_TRUE(surface.SetHeight(static_cast<float>(height)).IsOk());
  ASSERT_TRUE(surface.SetBackColor(Color(0x102030)).IsOk());
  for (int y = 0; y < height; ++y) {
    ASSERT_TRUE(surface.Line(0, static_cast<float>(y), static_cast<float>(width), static_cast<float>(y),
                             Color(static_cast<std::uint32_t>(0x010203 * (y + 1)) & 0xFFFFFF))
                    .IsOk());
  }
  shown = surface.GetFrame().Value();
}

// Operations whose ends lie at, or next to, the painters' cuts, in plain,
// system and untranslatable colours, starting with a clear or not.
std::vector<Op> RandomOps(std::mt19937& random, int W, int H) {
  const std::int32_t xs[] = {-1, 0, 1, 2, 3, W - 2, W - 1, W, W + 1, W + 5};
  const std::int32_t ys[] = {-2, 0, 1, 2, H / 2, H - 2, H - 1, H, H + 3};
  const Color colours[] = {Color(0x00FF00), Color(0x3366CC), Color::System(SystemColorTable::kButtonFace),
                           Color::System(999)};
  const auto pick = [&](const auto& values) { return values[random() % std::size(values)]; };
  std::vector<Op> ops;
  if (random() % 2 == 0) ops.push_back({Op::Kind::kClear, 0, 0, 0, 0, Color()});
  const int count = 4 + static_cast<int>(random() % 12);
  for (int i = 0; i < count; ++i) {
    const auto kind = static_cast<Op::Kind>(1 + random() % 5);
    Op op{kind, pick(xs), pick(ys), pick(xs), pick(ys), pick(colours)};
    if (kind == Op::Kind::kLine && random() % 2 == 0) op.y2 = op.y1;  // most lines of a face run along a row
    if (kind == Op::Kind::kRows || kind == Op::Kind::kPairs) {
      // the bands and side strips of a face: every line keeps to the cuts
      op.x1 = static_cast<std::int32_t>(random() % 3) - 1, op.x2 = W - 1 - op.x1;
      if (op.y1 > op.y2) std::swap(op.y1, op.y2);
    }
    ops.push_back(op);
  }
  return ops;
}

// Runs `ops` on the surface one by one and through a plan, each buffer
// with its own probe refusing the same operation (none for occurrence 0),
// and compares.
void ExpectSamePixels(int W, int H, const std::vector<Op>& ops, SurfaceOp refusedOp, int occurrence,
                      PlanStorage& storage) {
  const SystemColorTable table;
  Surface direct(&table, nullptr), planned(&table, nullptr);
  Frame directShown, plannedShown;
  Prepare(direct, W + 1, H + 1, directShown);
  Prepare(planned, W + 1, H + 1, plannedShown);
  RefusingProbe directProbe(refusedOp, occurrence), plannedProbe(refusedOp, occurrence);
  if (occurrence > 0) {  // without one, nothing is asked
    direct.SetProbe(&directProbe);
    planned.SetProbe(&plannedProbe);
  }

  PlannedPaint paint(planned, storage, {0, 1, 2, 3, W - 2, W - 1, W, W + 1});
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const Status onPlan = ops[i].On(paint);
    // An operation off the cuts is the painter's mistake, refused whole by
    // the plan once admitted; it is not drawn on the surface.
    if (onPlan.Code() == StatusCode::kInvalidArgument) {
      ASSERT_TRUE(directProbe.Check(ops[i].Operation()).IsOk());
      continue;
    }
    const Status onSurface = ops[i].On(direct);
    ASSERT_EQ(onPlan.Code(), onSurface.Code()) << "operation " << i << ": " << onSurface.Message();
    if (!onPlan.IsOk() && onPlan.Message() == "refused") break;
  }
  ASSERT_TRUE(paint.Finish().IsOk());
  ASSERT_EQ(directProbe.Fired(), plannedProbe.Fired());
  ASSERT_EQ(planned.Pixels(), direct.Pixels()) << W << "x" << H;
  EXPECT_EQ(*plannedShown, *directShown);  // the published frame stays as it was
}

TEST(PlannedPaintTest, LeavesWhatTheOperationsLeaveOnTheSurface) {
  std::mt19937 random(18);
  PlanStorage storage;  // shared by every case, as a control shares one between paints
  for (int W = -1; W <= 24; ++W) {
    for (const int H : {0, 1, 3, 4, 7, 12}) {
      for (int round = 0; round < 12; ++round) {
        ASSERT_NO_FATAL_FAILURE(ExpectSamePixels(W, H, RandomOps(random, W, H), SurfaceOp::kLine, 0, storage));
      }
    }
  }
}

TEST(PlannedPaintTest, ARefusedOperationLeavesWhatCameBeforeIt) {
  std::mt19937 random(21);
  PlanStorage storage;
  for (const SurfaceOp op : {SurfaceOp::kClear, SurfaceOp::kLine, SurfaceOp::kFilledBox, SurfaceOp::kPSet}) {
    for (int k = 1; k <= 6; ++k) {
      for (const int W : {5, 9, 30}) {
        for (int round = 0; round < 8; ++round) {
          SCOPED_TRACE(std::to_string(static_cast<int>(op)) + " refused at " + std::to_string(k));
          ASSERT_NO_FATAL_FAILURE(ExpectSamePixels(W, 11, RandomOps(random, W, 11), op, k, storage));
        }
      }
    }
  }
}

// A gradient's colours worked out a few at a time, by every vector variant
// this processor runs, are GradientColor's, for the ranges faces ask for
// and for any other: indices beyond the divisor (colours that wrap past a
// byte), far beyond it, negative divisors, ranges of one index.
class GradientColoursTest : public ::testing::TestWithParam<const RowKernels*> {};

TEST_P(GradientColoursTest, AreGradientColorsOwn) {
  std::mt19937 random(5);
  struct Range {
    std::int32_t first, last, divisor;
  };
  std::vector<Range> ranges = {{0, 0, 1}, {0, 115, 116}, {3, 116, 119}, {0, 2, 3}, {-7, 7, 7},
                               {0, 40, -40}, {0, 30, 7}, {5, 5, 2}, {-3, 9, -1000},
                               {4, 114, 112}, {-2048, 2048, 2}, {2040, 2060, 2}};
  for (int k = 0; k < 200; ++k) {
    const std::int32_t first = static_cast<std::int32_t>(random() % 400) - 200;
    ranges.push_back({first, first + static_cast<std::int32_t>(random() % 300),
                      (static_cast<std::int32_t>(random() % 600) - 300) | 1});
  }
  for (const Range& r : ranges) {
    const Color start(random() & 0xFFFFFFu), end(random() & 0xFFFFFFu);
    std::vector<Color> colours(static_cast<std::size_t>(r.last - r.first) + 1);
    GetParam()->gradientColors(colours.data(), r.first, r.last, r.divisor, start, end);
    for (std::int32_t i = r.first; i <= r.last; ++i) {
      ASSERT_EQ(colours[static_cast<std::size_t>(i - r.first)], GradientColor(i, r.divisor, start, end))
          << i << " of " << r.first << " ... " << r.last << " over " << r.divisor;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, GradientColoursTest,
                         ::testing::ValuesIn(RunnableKernels().begin(), RunnableKernels().end()),
                         [](const auto& info) { return std::string(info.param->name); });

TEST(PlannedPaintTest, AnOperationOffTheCutsFailsAndPlansNothing) {
  const SystemColorTable table;
  Surface surface(&table, nullptr);
  Frame shown;
  Prepare(surface, 20, 6, shown);
  const Image before = surface.Pixels();
  PlanStorage storage;
  PlannedPaint paint(surface, storage, {0, 1, 2, 3});
  EXPECT_EQ(paint.Line(5, 2, 9, 2, Color(0xFF)).Code(), StatusCode::kInvalidArgument);
  EXPECT_EQ(paint.Line(0, 0, 7, 3, Color(0xFF)).Code(), StatusCode::kInvalidArgument);  // a diagonal leaves the cuts
  EXPECT_EQ(paint.FilledBox(4, 0, 6, 2, Color(0xFF)).Code(), StatusCode::kInvalidArgument);
  EXPECT_EQ(paint.PSet(8, 1, Color(0xFF)).Code(), StatusCode::kInvalidArgument);
  EXPECT_TRUE(paint.Line(-4, 1, 3, 1, Color(0xFF)).IsOk());  // clipped at the edge, it keeps to them
  ASSERT_TRUE(paint.Finish().IsOk());
  for (int x = 0; x < 20; ++x) {
    EXPECT_EQ(surface.Pixels().At(x, 1), x < 3 ? Color(0xFF) : before.At(x, 1)) << x;
    EXPECT_EQ(surface.Pixels().At(x, 2), before.At(x, 2)) << x;
  }
}

// The XP painters keep to their cuts at every size, in every state and
// over every kind of container colour.
struct PlannedCase {
  const char* name;
  test::Renderer renderer;
  friend void PrintTo(const PlannedCase& c, std::ostream* os) { *os << c.name; }
};

class XPPaintTest : public ::testing::TestWithParam<PlannedCase> {};

TEST_P(XPPaintTest, EveryOperationKeepsToTheCuts) {
  const std::optional<Color> containers[] = {std::nullopt, Color(0x5A7FA3),
                                             Color::System(SystemColorTable::kButtonFace), Color::System(999)};
  std::vector<float> sides;
  for (int side = 0; side <= 26; ++side) sides.push_back(static_cast<float>(side));
  for (const float side : {7.5f, 8.5f, 22.5f, 23.5f, 64.0f, 119.0f}) sides.push_back(side);
  FaceCache cache;
  for (const float w : sides) {
    for (const float h : sides) {
      for (const auto& container : containers) {
        FaceView view = test::DefaultView(0, 0);
        view.scaleWidth = w;
        view.scaleHeight = h;
        view.containerBackColor = container;
        view.cache = &cache;
        for (const eState state : test::kAllStates) {
          const auto painted = test::Paint(GetParam().renderer, view, state);
          ASSERT_TRUE(painted->outcome.painted) << w << "x" << h << " " << *NameOf(state);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, XPPaintTest,
                         ::testing::Values(PlannedCase{"XP_Button", DrawXPButton},
                                           PlannedCase{"XP_ToolBarButton", DrawToolBarButton}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrel

#pragma once

// Private to the XP styles: the one sink their painters describe their
// operations to. It plans them and then writes every pixel once.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include <vitrel/base/status.h>
#include <vitrel/render/colour.h>
#include <vitrel/render/line_raster.h>
#include <vitrel/render/surface.h>

namespace vitrel::detail {

// The colours of one gradient over a range of indices, kept while the
// paints that ask for it ask for the same.
struct GradientMemo {
  bool known = false;
  std::int32_t first = 0, last = -1, divisor = 0;
  Color start, end;
  std::vector<Color> colours;  // index i's colour at i - first
};

// out[i - first] = GradientColor(i, divisor, start, end) for i = first ...
// last (divisor not 0), by the chosen vector variant (row_kernels.h):
// several indices at a time where |i| <= 1024 |divisor|, with the same
// operations on the same doubles and the same rounding, so the same colours.
void GradientColors(Color* out, std::int32_t first, std::int32_t last, std::int32_t divisor, Color start, Color end);

// What a plan keeps between paints, so that a paint of a settled size
// allocates nothing and works out no gradient again.
inline constexpr std::size_t kMaxPlanCuts = 12;

struct PlanStorage {
  std::vector<Color> colours;        // a colour per row and band
  std::vector<std::int32_t> bandAt;  // per column 0 ... width: the band starting there, or -1
  // The columns bandAt was worked out for.
  std::array<int, kMaxPlanCuts + 2> cuts{};
  int bands = -1;
  int width = -1;
  std::array<GradientMemo, 4> gradients;  // a paint's gradients, in the order it asks for them
};

// The plan keeps one colour per row and column band, the bands lying
// between the columns where the painter's operations start and end. Each
// operation sets the bands it covers, later ones over earlier ones, as the
// surface would set their pixels; at the end each row is written as a few
// runs. A clear under a face, or a background under a band, then costs
// nothing. The plan holds what the surface's operations would leave, pixel
// for pixel.
//
// Each operation is first admitted by the surface's probe (Surface::Admit),
// as the surface's own operation would be, so that a probe sees every one;
// a refused one plans nothing, and Finish then writes what came before it.
class PlannedPaint {
 public:
  static constexpr std::size_t kMaxCuts = kMaxPlanCuts;

  // `cuts`: the columns at which the painter's operations may start or end
  // (an operation covering columns a ... b starts at a and ends at b + 1);
  // at most kMaxCuts. `storage` is reused from paint to paint.
  PlannedPaint(Surface& surface, PlanStorage& storage, std::span<const std::int32_t> cuts);
  PlannedPaint(Surface& surface, PlanStorage& storage, std::initializer_list<std::int32_t> cuts)
      : PlannedPaint(surface, storage, std::span<const std::int32_t>(cuts.begin(), cuts.size())) {}

  // The surface's operations, with the same colours and failures, in whole
  // pixels. An operation that does not keep to the bands fails.
  Status Clear();
  Status Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, Color color) {
    VITREL_TRY(Admit(SurfaceOp::kLine));
    // Most lines of a face run left to right along one row in a plain
    // colour: planned here, without the general path's steps.
    if (!mStale && y1 == y2 && x1 < x2 && color.IsPlain()) {
      if (y1 < 0 || y1 >= mHeight) return Status::Ok();
      const int from = std::max(x1, 0), to = std::min(x2, mWidth);  // columns [from, to)
      if (from >= to) return Status::Ok();
      const int first = BandAt(from), end = BandAt(to);
      if (first < 0 || end < 0) return OffTheBands();
      Color* bands = mPlan.data() + static_cast<std::size_t>(y1) * static_cast<std::size_t>(mBands);
      std::fill(bands + first, bands + end, color);
      return Status::Ok();
    }
    return AnyLine(x1, y1, x2, y2, color);
  }
  // For each row y = yFirst ... yLast: Line(x1, y, x2, y, colours[y - yFirst]).
  Status LineRows(std::int32_t yFirst, std::int32_t yLast, std::int32_t x1, std::int32_t x2, const Color* colours);
  // For each row y = yFirst ... yLast, in this order: Line(a1, y, a2, y, c)
  // and Line(b1, y, b2, y, c), with c = colours[y - yFirst].
  Status LinePairs(std::int32_t yFirst, std::int32_t yLast, std::int32_t a1, std::int32_t a2, std::int32_t b1,
                   std::int32_t b2, const Color* colours);
  Status FilledBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, Color color);
  Status PSet(std::int32_t x, std::int32_t y, Color color);

  // GradientColor(i, divisor, start, end) for i = first ... last (last >=
  // first, divisor not 0), at [i - first]; valid until the next call.
  [[nodiscard]] const Color* Gradient(std::int32_t first, std::int32_t last, std::int32_t divisor, Color start,
                                      Color end);

  // Writes what was planned. Called once after the last operation, also
  // after a failed one: what came before a failure stays drawn.
  Status Finish();

 private:
  struct ColumnRange {
    std::int32_t x1, x2;
  };
  // The lines of LineRows and LinePairs, planned row by row.
  template <std::size_t kLines>
  Status RowLines(std::int32_t yFirst, std::int32_t yLast, const std::array<ColumnRange, kLines>& lines,
                  const Color* colours);
  // The surface's admission of an operation.
  Status Admit(SurfaceOp op) {
    if (mProbe != nullptr) return mProbe->Check(op);
    return Status::Ok();
  }
  // The band starting at column x (mBands for the buffer's width), or -1.
  [[nodiscard]] int BandAt(int x) const { return mBandAt[static_cast<std::size_t>(x)]; }
  // Plans the box, clipped to the buffer, or fails when it does not keep
  // to the bands.
  Status Set(const PixelBox& box, Color plain);
  [[nodiscard]] Result<Color> Plain(Color color) const;
  Status AnyLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, Color color);
  // A painter asked for columns its cuts do not name.
  static Status OffTheBands();
  void StartPlan();

  Surface& mSurface;
  SurfaceProbe* const mProbe;  // Surface::ActiveProbe, taken once
  std::vector<Color>& mPlan;
  std::array<GradientMemo, 4>& mGradients;
  std::size_t mNextGradient = 0;
  const std::vector<std::int32_t>& mBandAt;
  bool mAllSet = false;  // every pixel planned, so the buffer's old pixels are not needed
  // The storage still holds an earlier paint's plan: nothing is planned
  // yet. A clear plans every pixel over it; any other first operation
  // starts from nothing planned.
  bool mStale = true;
  bool mWritten = false;
  int mWidth, mHeight;
  std::array<int, kMaxCuts + 2> mCuts{};
  int mBands = 0;  // mCuts[0 ... mBands] bound the bands
};

}  // namespace vitrel::detail

#include <vitrel/render/planned_paint.h>

#include <algorithm>
#include <cassert>

#include <vitrel/render/gradient.h>
#include <vitrel/render/pixel_fill.h>
#include <vitrel/render/row_kernels.h>

namespace vitrel::detail {

namespace {

constexpr Color kUnset(0xFFFFFFFFu);  // not a plain colour: nothing planned

}  // namespace

PlannedPaint::PlannedPaint(Surface& surface, PlanStorage& storage, std::span<const std::int32_t> cuts)
    : mSurface(surface),
      mProbe(surface.ActiveProbe()),
      mPlan(storage.colours),
      mGradients(storage.gradients),
      mBandAt(storage.bandAt),
      mWidth(surface.Width()),
      mHeight(surface.Height()) {
  assert(cuts.size() <= kMaxCuts);
  int count = 0;
  mCuts[static_cast<std::size_t>(count++)] = 0;
  mCuts[static_cast<std::size_t>(count++)] = mWidth;
  for (const std::int32_t cut : cuts) mCuts[static_cast<std::size_t>(count++)] = std::clamp(cut, 0, mWidth);
  std::sort(mCuts.begin(), mCuts.begin() + count);
  mBands = static_cast<int>(std::unique(mCuts.begin(), mCuts.begin() + count) - mCuts.begin()) - 1;
  mPlan.resize(static_cast<std::size_t>(mHeight) * static_cast<std::size_t>(std::max(mBands, 0)));
  // The bands of the last paint, when they are these.
  if (storage.width != mWidth || storage.bands != mBands || storage.cuts != mCuts) {
    storage.bandAt.assign(static_cast<std::size_t>(mWidth) + 1, -1);
    for (int k = 0; k <= mBands; ++k) storage.bandAt[static_cast<std::size_t>(mCuts[static_cast<std::size_t>(k)])] = k;
    storage.width = mWidth, storage.bands = mBands, storage.cuts = mCuts;
  }
}

void PlannedPaint::StartPlan() {
  if (!mStale) return;
  std::fill(mPlan.begin(), mPlan.end(), kUnset);
  mStale = false;
}

Status PlannedPaint::OffTheBands() {
  return InvalidArgument("a planned operation reaches columns its painter did not name");
}

Status PlannedPaint::Set(const PixelBox& unclipped, Color plain) {
  const PixelBox box = ClipBox(unclipped, mWidth, mHeight);
  if (box.IsEmpty()) return Status::Ok();
  const int first = BandAt(box.x1), end = BandAt(box.x2 + 1);
  if (first < 0 || end < 0) return OffTheBands();
  assert(end > first);
  if (first == 0 && end == mBands) {
    // whole rows: one run over all of them
    FillPixels(mPlan.data() + static_cast<std::size_t>(box.y1) * static_cast<std::size_t>(mBands),
               static_cast<std::size_t>(box.y2 - box.y1 + 1) * static_cast<std::size_t>(mBands), plain);
    if (box.y1 == 0 && box.y2 == mHeight - 1) mAllSet = true;
    return Status::Ok();
  }
  for (int y = box.y1; y <= box.y2; ++y) {
    Color* bands = mPlan.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mBands);
    std::fill(bands + first, bands + end, plain);
  }
  return Status::Ok();
}

void GradientColors(Color* out, std::int32_t first, std::int32_t last, std::int32_t divisor, Color start,
                    Color end) {
  ChosenKernels().gradientColors(out, first, last, divisor, start, end);
}

const Color* PlannedPaint::Gradient(std::int32_t first, std::int32_t last, std::int32_t divisor, Color start,
                                    Color end) {
  assert(last >= first && divisor != 0);
  GradientMemo& memo = mGradients[mNextGradient++ % mGradients.size()];
  if (!memo.known || memo.first != first || memo.last != last || memo.divisor != divisor || memo.start != start ||
      memo.end != end) {
    memo.colours.resize(static_cast<std::size_t>(last - first) + 1);
    GradientColors(memo.colours.data(), first, last, divisor, start, end);
    memo.known = true;
    memo.first = first, memo.last = last, memo.divisor = divisor, memo.start = start, memo.end = end;
  }
  return memo.colours.data();
}

Result<Color> PlannedPaint::Plain(Color color) const {
  if (color.IsPlain()) return color;
  return TranslateColor(mSurface.Translator(), color);
}

Status PlannedPaint::Clear() {
  VITREL_TRY(Admit(SurfaceOp::kClear));
  VITREL_TRY_ASSIGN(const Color plain, Plain(mSurface.BackColor()));
  mStale = false;  // every pixel is planned now
  return Set({0, 0, mWidth - 1, mHeight - 1}, plain);
}

template <std::size_t kLines>
Status PlannedPaint::RowLines(std::int32_t yFirst, std::int32_t yLast, const std::array<ColumnRange, kLines>& lines,
                              const Color* colours) {
  // The bands [first, end) of each line's columns [x1, x2) (empty when the
  // line leaves the buffer); all lines take Line's plain path, or none is
  // planned here.
  std::array<std::pair<int, int>, kLines> bands{};
  bool plain = !mStale && std::all_of(colours, colours + std::max(yLast - yFirst + 1, 0),
                                      [](Color c) { return c.IsPlain(); });
  for (std::size_t k = 0; plain && k < kLines; ++k) {
    const auto [x1, x2] = lines[k];
    plain = x1 < x2;
    const int from = std::max(x1, 0), to = std::min(x2, mWidth);
    if (!plain || from >= to) continue;
    bands[k] = {BandAt(from), BandAt(to)};
    plain = bands[k].first >= 0 && bands[k].second >= 0;
  }
  if (!plain) {
    for (std::int32_t y = yFirst; y <= yLast; ++y) {
      for (const auto& [x1, x2] : lines) VITREL_TRY(Line(x1, y, x2, y, colours[y - yFirst]));
    }
    return Status::Ok();
  }
  // Line's plain path for every row's lines, the bands worked out once. The
  // lines are admitted first, row by row and in each row in order; a row
  // outside the buffer sets nothing, as Line there does, and a refused line
  // leaves the lines before it planned.
  Status refused;
  const std::int64_t lineCount = (std::int64_t{yLast} - yFirst + 1) * static_cast<std::int64_t>(kLines);
  const std::int64_t admitted = mSurface.AdmitRun(SurfaceOp::kLine, std::max<std::int64_t>(lineCount, 0), refused);
  if (admitted == lineCount) {
    for (std::int32_t y = std::max(yFirst, 0); y <= std::min(yLast, mHeight - 1); ++y) {
      Color* const row = mPlan.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mBands);
      for (const auto& [first, end] : bands) std::fill(row + first, row + end, colours[y - yFirst]);
    }
    return Status::Ok();
  }
  // refused part-way: the lines admitted before it
  for (std::int64_t line = 0; line < admitted; ++line) {
    const auto y = static_cast<std::int32_t>(yFirst + line / static_cast<std::int64_t>(kLines));
    if (y < 0 || y >= mHeight) continue;
    const auto& [first, end] = bands[static_cast<std::size_t>(line % static_cast<std::int64_t>(kLines))];
    Color* const row = mPlan.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mBands);
    std::fill(row + first, row + end, colours[y - yFirst]);
  }
  return refused;
}

Status PlannedPaint::LineRows(std::int32_t yFirst, std::int32_t yLast, std::int32_t x1, std::int32_t x2,
                              const Color* colours) {
  return RowLines<1>(yFirst, yLast, {{{x1, x2}}}, colours);
}

Status PlannedPaint::LinePairs(std::int32_t yFirst, std::int32_t yLast, std::int32_t a1, std::int32_t a2,
                               std::int32_t b1, std::int32_t b2, const Color* colours) {
  return RowLines<2>(yFirst, yLast, {{{a1, a2}, {b1, b2}}}, colours);
}

Status PlannedPaint::FilledBox(std::int32_t x1i, std::int32_t y1i, std::int32_t x2i, std::int32_t y2i, Color color) {
  VITREL_TRY(Admit(SurfaceOp::kFilledBox));
  VITREL_TRY_ASSIGN(const Color plain, Plain(color));
  StartPlan();
  const int x1 = LimitCoordinate(x1i), y1 = LimitCoordinate(y1i), x2 = LimitCoordinate(x2i),
            y2 = LimitCoordinate(y2i);
  return Set({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}, plain);
}

Status PlannedPaint::PSet(std::int32_t xi, std::int32_t yi, Color color) {
  VITREL_TRY(Admit(SurfaceOp::kPSet));
  VITREL_TRY_ASSIGN(const Color plain, Plain(color));
  StartPlan();
  const int x = LimitCoordinate(xi), y = LimitCoordinate(yi);
  return Set({x, y, x, y}, plain);
}

// Line once admitted, for the lines its plain path does not take.
Status PlannedPaint::AnyLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, Color color) {
  VITREL_TRY_ASSIGN(const Color plain, Plain(color));
  StartPlan();
  // Every box must keep to the bands before any is planned, so that a line
  // that fails sets nothing, as on the surface.
  bool fits = true;
  RasteriseLine(LimitCoordinate(x1), LimitCoordinate(y1), LimitCoordinate(x2), LimitCoordinate(y2),
                [&](const PixelBox& unclipped) {
                  const PixelBox box = ClipBox(unclipped, mWidth, mHeight);
                  fits = fits && (box.IsEmpty() || (BandAt(box.x1) >= 0 && BandAt(box.x2 + 1) >= 0));
                });
  if (!fits) return OffTheBands();
  RasteriseLine(LimitCoordinate(x1), LimitCoordinate(y1), LimitCoordinate(x2), LimitCoordinate(y2),
                [&](const PixelBox& box) { (void)Set(box, plain); });
  return Status::Ok();
}

Status PlannedPaint::Finish() {
  if (mWritten || mBands <= 0 || mStale) return Status::Ok();  // written, nothing to write, or nothing planned
  mWritten = true;
  // Every pixel planned: what the buffer held before is not needed.
  const bool all = mAllSet || std::find(mPlan.begin(), mPlan.end(), kUnset) == mPlan.end();
  // The bands in locals: the rows' stores cannot then be taken to change
  // them, so they stay in registers.
  const int bandCount = mBands;
  const std::array<int, kMaxCuts + 2> cuts = mCuts;
  const Color* bands = mPlan.data();
  for (int y = 0; y < mHeight; ++y, bands += bandCount) {
    VITREL_TRY_ASSIGN(Color* const row, mSurface.AdmittedRow(y, all));
    // A run per band: the narrow ones are a pixel, set as it is, and the
    // wide one a single fill.
    for (int k = 0; k < bandCount; ++k) {
      const Color color = bands[k];
      if (color == kUnset) continue;
      const int from = cuts[static_cast<std::size_t>(k)], to = cuts[static_cast<std::size_t>(k) + 1];
      if (to - from == 1) {
        row[from] = color;
      } else {
        FillPixels(row + from, static_cast<std::size_t>(to - from), color);
      }
    }
  }
  return Status::Ok();
}

}  // namespace vitrel::detail

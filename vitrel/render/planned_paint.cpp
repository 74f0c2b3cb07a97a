#include <vitrel/render/planned_paint.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include <vitrel/render/gradient.h>
#include <vitrel/render/pixel_fill.h>

namespace vitrel::detail {

namespace {

constexpr Color kUnset(0xFFFFFFFFu);  // not a plain colour: nothing planned

// Coordinates as the surface takes them, pulled in from far outside. A
// whole number of this size is exact in single precision, so the surface
// would take the same pixel.
constexpr std::int32_t kCoordinateLimit = 1 << 22;
int ToPixel(std::int32_t value) { return std::clamp(value, -kCoordinateLimit, kCoordinateLimit); }
float ToFloat(std::int32_t value) { return static_cast<float>(value); }

}  // namespace

PlannedPaint::PlannedPaint(Surface& surface, PlanStorage& storage, std::initializer_list<std::int32_t> cuts)
    : mSurface(surface),
      mPlan(storage.colours),
      mGradients(storage.gradients),
      mBandAt(storage.bandAt),
      mPlanning(!surface.IsWatched() && cuts.size() <= kMaxCuts),
      mWidth(surface.Width()),
      mHeight(surface.Height()) {
  if (!mPlanning) return;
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

PlannedPaint::Box PlannedPaint::Clip(int x1, int y1, int x2, int y2) const {
  return {std::max(x1, 0), std::max(y1, 0), std::min(x2, mWidth - 1), std::min(y2, mHeight - 1)};
}

bool PlannedPaint::TrySet(const Box& box, Color plain) {
  if (box.x1 > box.x2 || box.y1 > box.y2) return true;  // sets nothing
  const int first = BandAt(box.x1), end = BandAt(box.x2 + 1);
  if (first < 0 || end < 0) return false;
  assert(end > first);
  if (first == 0 && end == mBands) {
    // whole rows: one run over all of them
    FillPixels(mPlan.data() + static_cast<std::size_t>(box.y1) * static_cast<std::size_t>(mBands),
               static_cast<std::size_t>(box.y2 - box.y1 + 1) * static_cast<std::size_t>(mBands), plain);
    if (box.y1 == 0 && box.y2 == mHeight - 1) mAllSet = true;
    return true;
  }
  for (int y = box.y1; y <= box.y2; ++y) {
    Color* bands = mPlan.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mBands);
    std::fill(bands + first, bands + end, plain);
  }
  return true;
}

const Color* PlannedPaint::Gradient(std::int32_t first, std::int32_t last, std::int32_t divisor, Color start,
                                    Color end) {
  assert(last >= first && divisor != 0);
  GradientMemo& memo = mGradients[mNextGradient++ % mGradients.size()];
  if (!memo.known || memo.first != first || memo.last != last || memo.divisor != divisor || memo.start != start ||
      memo.end != end) {
    memo.colours.resize(static_cast<std::size_t>(last - first) + 1);
    for (std::int32_t i = first; i <= last; ++i) {
      memo.colours[static_cast<std::size_t>(i - first)] = GradientColor(i, divisor, start, end);
    }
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
  if (!mPlanning) return mSurface.Clear();
  VITREL_TRY_ASSIGN(const Color plain, Plain(mSurface.BackColor()));
  mStale = false;  // every pixel is planned now
  (void)TrySet(Clip(0, 0, mWidth - 1, mHeight - 1), plain);  // the whole buffer always keeps to the bands
  return Status::Ok();
}

Status PlannedPaint::LinePairs(std::int32_t yFirst, std::int32_t yLast, std::int32_t a1, std::int32_t a2,
                               std::int32_t b1, std::int32_t b2, const Color* colours) {
  // The bands [first, end) of the columns [x1, x2) (empty when the line
  // leaves the buffer), or false when Line would not plan it directly.
  const auto bands = [&](std::int32_t x1, std::int32_t x2, int& first, int& end) {
    if (x1 >= x2) return false;
    const int from = std::max(x1, 0), to = std::min(x2, mWidth);
    first = end = 0;
    if (from >= to) return true;
    first = BandAt(from), end = BandAt(to);
    return first >= 0 && end >= 0;
  };
  int aFirst = 0, aEnd = 0, bFirst = 0, bEnd = 0;
  const bool planned = mPlanning && !mStale && bands(a1, a2, aFirst, aEnd) && bands(b1, b2, bFirst, bEnd) &&
                       std::all_of(colours, colours + std::max(yLast - yFirst + 1, 0), [](Color c) { return c.IsPlain(); });
  if (!planned) {
    for (std::int32_t y = yFirst; y <= yLast; ++y) {
      VITREL_TRY(Line(a1, y, a2, y, colours[y - yFirst]));
      VITREL_TRY(Line(b1, y, b2, y, colours[y - yFirst]));
    }
    return Status::Ok();
  }
  for (std::int32_t y = std::max(yFirst, 0); y <= std::min(yLast, mHeight - 1); ++y) {
    Color* const row = mPlan.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mBands);
    const Color c = colours[y - yFirst];
    for (int k = aFirst; k < aEnd; ++k) row[k] = c;
    for (int k = bFirst; k < bEnd; ++k) row[k] = c;
  }
  return Status::Ok();
}

Status PlannedPaint::FilledBox(std::int32_t x1i, std::int32_t y1i, std::int32_t x2i, std::int32_t y2i, Color color) {
  const auto direct = [&] { return mSurface.FilledBox(ToFloat(x1i), ToFloat(y1i), ToFloat(x2i), ToFloat(y2i), color); };
  if (!mPlanning) return direct();
  VITREL_TRY_ASSIGN(const Color plain, Plain(color));
  StartPlan();
  const int x1 = ToPixel(x1i), y1 = ToPixel(y1i), x2 = ToPixel(x2i), y2 = ToPixel(y2i);
  const Box box = Clip(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  if (!TrySet(box, plain)) {
    VITREL_TRY(StopPlanning());
    return direct();
  }
  return Status::Ok();
}

Status PlannedPaint::PSet(std::int32_t xi, std::int32_t yi, Color color) {
  if (!mPlanning) return mSurface.PSet(ToFloat(xi), ToFloat(yi), color);
  VITREL_TRY_ASSIGN(const Color plain, Plain(color));
  StartPlan();
  const int x = ToPixel(xi), y = ToPixel(yi);
  const Box box = Clip(x, y, x, y);
  if (!TrySet(box, plain)) {
    VITREL_TRY(StopPlanning());
    return mSurface.PSet(ToFloat(xi), ToFloat(yi), color);
  }
  return Status::Ok();
}

Status PlannedPaint::AnyLine(std::int32_t x1i, std::int32_t y1i, std::int32_t x2i, std::int32_t y2i, Color color) {
  if (!mPlanning) return mSurface.Line(ToFloat(x1i), ToFloat(y1i), ToFloat(x2i), ToFloat(y2i), color);
  VITREL_TRY_ASSIGN(const Color plain, Plain(color));
  StartPlan();
  const int x1 = ToPixel(x1i), y1 = ToPixel(y1i), x2 = ToPixel(x2i), y2 = ToPixel(y2i);
  const int dx = x2 - x1, dy = y2 - y1;
  const auto direct = [&]() -> Status {
    VITREL_TRY(StopPlanning());
    return mSurface.Line(ToFloat(x1i), ToFloat(y1i), ToFloat(x2i), ToFloat(y2i), color);
  };
  // The surface's line: the end point left out, so a line whose ends meet
  // sets nothing; straight lines as boxes, others stepped from the first
  // point, stopping one step short of the end.
  if (dy == 0 || dx == 0) {
    Box box{0, 0, -1, -1};
    if (dy == 0 && dx > 0) box = Clip(x1, y1, x2 - 1, y1);
    if (dy == 0 && dx < 0) box = Clip(x2 + 1, y1, x1, y1);
    if (dx == 0 && dy > 0) box = Clip(x1, y1, x1, y2 - 1);
    if (dx == 0 && dy < 0) box = Clip(x1, y2 + 1, x1, y1);
    if (!TrySet(box, plain)) return direct();
    return Status::Ok();
  }
  const auto step = [&](auto&& visit) {
    const int stepX = dx > 0 ? 1 : -1, stepY = dy > 0 ? 1 : -1;
    const int ax = std::abs(dx), ay = std::abs(dy);
    int x = x1, y = y1;
    const bool wide = ax >= ay;
    const int steps = wide ? ax : ay;
    int error = wide ? 2 * ay - ax : 2 * ax - ay;
    for (int i = 0; i < steps; ++i) {
      if (!visit(x, y)) return false;
      if (wide) {
        if (error > 0) y += stepY, error -= 2 * ax;
        error += 2 * ay;
        x += stepX;
      } else {
        if (error > 0) x += stepX, error -= 2 * ay;
        error += 2 * ax;
        y += stepY;
      }
    }
    return true;
  };
  // Every pixel must keep to the bands before any is planned.
  const auto fits = [&](int x, int y) {
    const Box box = Clip(x, y, x, y);
    return box.x1 > box.x2 || box.y1 > box.y2 || (BandAt(box.x1) >= 0 && BandAt(box.x2 + 1) >= 0);
  };
  if (!step(fits)) return direct();
  step([&](int x, int y) { return TrySet(Clip(x, y, x, y), plain); });
  return Status::Ok();
}

Status PlannedPaint::StopPlanning() { return Finish(); }

Status PlannedPaint::Finish() {
  if (!mPlanning || mBands <= 0) return Status::Ok();
  if (mStale) {  // nothing planned
    mPlanning = false;
    return Status::Ok();
  }
  // Every pixel planned: what the buffer held before is not needed.
  const bool all = mAllSet || std::find(mPlan.begin(), mPlan.end(), kUnset) == mPlan.end();
  for (int y = 0; y < mHeight; ++y) {
    const Color* bands = mPlan.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mBands);
    VITREL_TRY_ASSIGN(Color* const row, mSurface.PixelRowV(y, all));
    // A run per band: the narrow ones are a pixel, set as it is, and the
    // wide one a single fill.
    for (int k = 0; k < mBands; ++k) {
      const Color color = bands[k];
      if (color == kUnset) continue;
      const int from = mCuts[static_cast<std::size_t>(k)], to = mCuts[static_cast<std::size_t>(k) + 1];
      if (to - from == 1) {
        row[from] = color;
      } else {
        FillPixels(row + from, static_cast<std::size_t>(to - from), color);
      }
    }
  }
  mPlanning = false;  // written once; anything after this is drawn directly
  return Status::Ok();
}

}  // namespace vitrel::detail

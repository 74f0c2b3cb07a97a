// The runs of each row of a rounded face, worked out from its three
// shapes once per size and look.

#include <vitrel/render/rounded_rows.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include <vitrel/base/numeric.h>

namespace vitrel::detail {

namespace {

// The square root of a non-negative integer taken to the nearest integer:
// k where k * k - k < n <= k * k + k. A root is never exactly halfway
// between two integers, and for the small sums here the double root is far
// from any halfway point, so this is what rounding std::sqrt gives.
inline std::int32_t RoundedRoot(std::int32_t n) {
  if (n <= 0) return 0;
  auto k = static_cast<std::int32_t>(std::sqrt(static_cast<double>(n)));
  while (k * k > n) --k;            // k = floor(sqrt(n))
  while ((k + 1) * (k + 1) <= n) ++k;
  return n > k * k + k ? k + 1 : k;
}

// The largest sum whose rounded root is below 25, the glow's last step:
// 24 * 24 + 24.
constexpr std::int32_t kLastGlowSum = 600;

// RoundedRoot of 0 ... kLastGlowSum.
const std::array<std::uint8_t, kLastGlowSum + 1>& GlowRoots() {
  static const std::array<std::uint8_t, kLastGlowSum + 1> roots = [] {
    std::array<std::uint8_t, kLastGlowSum + 1> table{};
    for (std::int32_t n = 0; n <= kLastGlowSum; ++n) table[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(RoundedRoot(n));
    return table;
  }();
  return roots;
}

// Corner radii up to this size keep their rounded roots in a table on the
// stack; larger ones take the root per point.
constexpr std::int32_t kTabledRadius = 1024;

// PointInRoundRect with the rounded roots of one radius worked out once.
class RoundRect {
 public:
  RoundRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height, std::int32_t radius,
            std::array<std::int32_t, kTabledRadius>& roots)
      : mLeft(left), mTop(top), mWidth(width), mHeight(height), mRadius(radius) {
    if (radius > 0 && radius <= kTabledRadius) {
      for (std::int32_t u = 0; u < radius; ++u) {
        roots[static_cast<std::size_t>(u)] = RoundToInt(std::sqrt(static_cast<double>(radius * radius - u * u)));
      }
      mRoots = roots.data();
    }
  }

  // Whether each row's inside columns form one run. They do when the radius
  // is 0 or below the height: then the left corner zone is inside from some
  // column on, the middle all or nothing and inside whenever a corner is,
  // and the right corner zone inside up to some column. A narrower shape
  // lets a top corner reach rows the middle does not, and is tested point
  // by point.
  [[nodiscard]] bool HasRuns() const { return mRadius == 0 || mRadius < mHeight; }

  // The run of row y within columns [0, last], as [first, end); empty when
  // the row has none. Only the columns outside the run are looked at.
  struct Span {
    std::int32_t first = 0;
    std::int32_t end = 0;
    [[nodiscard]] bool Empty() const { return first == end; }
    [[nodiscard]] bool Holds(std::int32_t i) const { return i >= first && i < end; }
  };
  // `hint` is where the run is expected to start (the previous row's start):
  // since the run is one interval and ends at `end`, stepping from any
  // column of [0, end] towards it finds its first column exactly, and
  // neighbouring rows' runs start a column or two apart.
  [[nodiscard]] Span InsideColumns(std::int32_t y, std::int32_t last, std::int32_t hint) const {
    assert(HasRuns());
    const std::int32_t dy = y - mTop;
    if (!(0 < dy && dy < mHeight)) return {};  // with HasRuns, no zone reaches beyond these rows
    // The run's far end: usually the last column itself.
    std::int32_t end = last;
    while (end >= 0 && !Contains(end, y)) --end;
    if (end < 0) return {};
    std::int32_t first = std::clamp(hint, 0, end);
    if (Contains(first, y)) {
      while (first > 0 && Contains(first - 1, y)) --first;
    } else {
      while (!Contains(first, y)) ++first;  // stops at end at the latest
    }
    return {first, end + 1};
  }

  [[nodiscard]] bool Contains(std::int32_t x, std::int32_t y) const {
    const std::int32_t dx = x - mLeft, dy = y - mTop, r = mRadius;
    if (dx < r && dy <= r) return InCorner(dx - r, dy);
    if (r + dx > mWidth && dy <= r) return InCorner(dx - mWidth + r, dy);
    if (r + dy >= mHeight && dx < r) return InCorner(dx - r, dy - mHeight + 2 * r);
    if (r + dy >= mHeight && r + dx > mWidth) return InCorner(dx - mWidth + r, dy - mHeight + 2 * r);
    return 0 < dx && dx < mWidth && 0 < dy && dy < mHeight;
  }

 private:
  [[nodiscard]] bool InCorner(std::int32_t U, std::int32_t V) const {
    const std::int32_t rr = mRadius * mRadius;
    if (!(U * U < rr)) return false;
    const std::int32_t s = mRoots != nullptr ? mRoots[std::abs(U)]
                                             : RoundToInt(std::sqrt(static_cast<double>(rr - U * U)));
    return std::abs(V - mRadius) < s;
  }

  std::int32_t mLeft, mTop, mWidth, mHeight, mRadius;
  const std::int32_t* mRoots = nullptr;
};


// The three shapes of a face: the inner shape (the face), the outer one
// (the dark ring around it) and the highlight.
struct FaceShapes {
  std::array<std::int32_t, kTabledRadius> rootsR, rootsHalf;
  RoundRect inner, outer, highlight;
  FaceShapes(std::int32_t W, std::int32_t H, std::int32_t R)
      : inner(1, 1, W - 2, H - 2, R, rootsR),
        outer(0, 0, W, H, R, rootsR),
        highlight(R / 2, 1, W - R, R, R / 2, rootsHalf) {}
  // Tiny faces have shapes too narrow for runs; they are tested point by
  // point, which costs nothing at their size.
  [[nodiscard]] bool HaveRuns() const { return inner.HasRuns() && outer.HasRuns() && highlight.HasRuns(); }
};

// Where each shape lies in one row: as runs, or null runs for the shapes
// tested point by point.
struct RowSpans {
  bool spans;
  RoundRect::Span inner, outer, highlight;
};

// What one pixel of a row is.
class RowClassifier {
 public:
  RowClassifier(const FaceShapes& shapes, const RowSpans& spans, std::int32_t j, std::int32_t R, RoundedLook look,
                const std::vector<double>& axSquared, std::int32_t A)
      : mShapes(shapes), mSpans(spans), mJ(j), mR(R), mLook(look), mAxSquared(axSquared), mA(A),
        mShadeStart((j * 3) / 2) {}

  [[nodiscard]] std::pair<RunKind, std::int32_t> operator()(std::int32_t i) const {
    const bool isInner = mSpans.spans ? mSpans.inner.Holds(i) : mShapes.inner.Contains(i, mJ);
    if (!isInner) {
      const bool isOuter = mSpans.spans ? mSpans.outer.Holds(i) : mShapes.outer.Contains(i, mJ);
      return {isOuter ? RunKind::kDark : RunKind::kCleared, 0};
    }
    const bool isHighlight = mSpans.spans ? mSpans.highlight.Holds(i) : mShapes.highlight.Contains(i, mJ);
    if (mLook == RoundedLook::kCrystal) {
      if (isHighlight) return {RunKind::kHighlight, 0};
      // shading reaches the full colour at 100 %
      if (i >= mR || ((mShadeStart + i) * 50) / mR >= 100) return {RunKind::kBase, 0};
      return {RunKind::kShade, mShadeStart};
    }
    // radial glow: rounded three times, A, then the sum, then the root;
    // from step 25 on the blend is limited to 100 and leaves the colour
    const std::int32_t n = RoundToInt(mA + mAxSquared[static_cast<std::size_t>(i)]);
    if (n > kLastGlowSum) return {isHighlight ? RunKind::kHighlight : RunKind::kBase, 0};
    const std::int32_t d = n <= 0 ? 0 : GlowRoots()[static_cast<std::size_t>(n)];
    return {isHighlight ? RunKind::kGlowHighlight : RunKind::kGlow, d};
  }

  // Where the run of `kind` ends in a stretch of a row whose shapes lie in
  // runs, outside IceBlock's face: only the shading ends before the
  // stretch does. Shading holds while i < R and (start + i) * 50 / R < 100,
  // that is while start + i < 2 * R.
  [[nodiscard]] std::int32_t StretchEnd(std::pair<RunKind, std::int32_t> kind, std::int32_t stretchEnd) const {
    if (kind.first == RunKind::kShade) return std::min(mR, 2 * mR - mShadeStart);
    return stretchEnd;
  }

  // Whether a stretch of columns that starts with `kind` is IceBlock's
  // face, where the glow's step changes along the row.
  [[nodiscard]] bool IsGlowFace(std::pair<RunKind, std::int32_t> kind) const {
    return mLook == RoundedLook::kIceBlock && kind.first != RunKind::kCleared && kind.first != RunKind::kDark;
  }

  // The glow's step at column i of the face, 25 where there is no glow,
  // and the first column from i on (before `end`) with a lower one: the
  // step holds while the sum stays above the first sum of the step below,
  // step * step - step. That sum is even, so a sum halfway above it rounds
  // down to it: the sum stays above it while A + ax * ax > it + 0.5.
  [[nodiscard]] std::pair<std::int32_t, std::int32_t> GlowStretch(std::int32_t i, std::int32_t end) const {
    const double A = mA;
    const double* axSquared = mAxSquared.data();
    const std::int32_t n = RoundToInt(A + axSquared[i]);
    const std::int32_t step = n > kLastGlowSum ? 25 : n <= 0 ? 0 : GlowRoots()[static_cast<std::size_t>(n)];
    if (step == 0) return {0, end};
    const double limit = step * step - step + 0.5;
    std::int32_t next = i + 1;
    while (next < end && A + axSquared[next] > limit) ++next;
    return {step, next};
  }

 private:
  const FaceShapes& mShapes;
  const RowSpans& mSpans;
  std::int32_t mJ, mR;
  RoundedLook mLook;
  const std::vector<double>& mAxSquared;
  std::int32_t mA, mShadeStart;
};

// The palette slot of a run of one colour; none for kShade.
std::uint8_t SlotOf(RunKind kind, std::int32_t param) {
  switch (kind) {
    case RunKind::kCleared: return kSlotCleared;
    case RunKind::kDark: return kSlotDark;
    case RunKind::kBase: return kSlotBase;
    case RunKind::kHighlight: return kSlotHighlight;
    case RunKind::kShade: return kSlotCleared;
    case RunKind::kGlow: return static_cast<std::uint8_t>(kSlotGlow + param);
    case RunKind::kGlowHighlight: return static_cast<std::uint8_t>(kSlotGlowHighlight + param);
  }
  return kSlotCleared;
}

// The glow's horizontal term, squared, per column 0 ... last. The inner
// shape has points only when W >= 4 and H >= 4, so its divisions never
// meet 0 where it is used.
void GlowColumnTerms(std::vector<double>& axSquared, std::int32_t W, std::int32_t last) {
  axSquared.resize(static_cast<std::size_t>(last) + 1);
  const double centreX = W / 2.0, unitX = W / 50.0;
  for (std::int32_t i = 0; i <= last; ++i) {
    const double ax = (i - centreX) / unitX;
    axSquared[static_cast<std::size_t>(i)] = ax * ax;
  }
}

// Appends row j's runs over columns 0 ... last, merging neighbours of one
// kind and step, and the row's least glow steps.
void AppendRowRuns(RoundedRows& rows, const RowClassifier& classify, std::int32_t last) {
  const std::size_t rowStart = rows.runs.size();
  std::int32_t leastGlow = 25, leastGlowHighlight = 25;
  for (std::int32_t i = 0; i <= last; ++i) {
    const auto [kind, param] = classify(i);
    if (rows.runs.size() > rowStart && rows.runs.back().kind == kind && rows.runs.back().param == param) {
      rows.runs.back().end = i + 1;
      continue;
    }
    if (kind == RunKind::kGlow) leastGlow = std::min(leastGlow, param);
    if (kind == RunKind::kGlowHighlight) leastGlowHighlight = std::min(leastGlowHighlight, param);
    rows.runs.push_back({i, i + 1, kind, SlotOf(kind, param), param});
  }
  rows.leastGlow.push_back(leastGlow);
  rows.leastGlowHighlight.push_back(leastGlowHighlight);
}

// The same for a row whose shapes lie in runs: between the ends of the
// three runs a pixel's kind changes only by the shading or the glow, and
// both change one way along the row (the shading ends at some column, the
// glow's step only falls towards the middle), so each kind and step holds
// one stretch of columns there. The shading's end is worked out, and
// IceBlock's steps are followed along the row by their sums.
void AppendRowRunsBySpans(RoundedRows& rows, const RowClassifier& classify, const RowSpans& spans, std::int32_t last) {
  const std::size_t rowStart = rows.runs.size();
  std::int32_t leastGlow = 25, leastGlowHighlight = 25;
  std::array<std::int32_t, 8> cuts{0,
                                   last + 1,
                                   spans.inner.first,
                                   spans.inner.end,
                                   spans.outer.first,
                                   spans.outer.end,
                                   spans.highlight.first,
                                   spans.highlight.end};
  for (auto& cut : cuts) cut = std::clamp(cut, 0, last + 1);
  std::sort(cuts.begin(), cuts.end());
  const auto cutsEnd = std::unique(cuts.begin(), cuts.end());
  for (auto cut = cuts.begin(); cut + 1 < cutsEnd; ++cut) {
    const std::int32_t stretchEnd = cut[1];
    const auto emit = [&](std::int32_t from, std::int32_t end, std::pair<RunKind, std::int32_t> kind) {
      if (rows.runs.size() > rowStart && rows.runs.back().kind == kind.first && rows.runs.back().param == kind.second) {
        rows.runs.back().end = end;
        return;
      }
      if (kind.first == RunKind::kGlow) leastGlow = std::min(leastGlow, kind.second);
      if (kind.first == RunKind::kGlowHighlight) leastGlowHighlight = std::min(leastGlowHighlight, kind.second);
      rows.runs.push_back({from, end, kind.first, SlotOf(kind.first, kind.second), kind.second});
    };
    const std::int32_t stretchStart = cut[0];
    const auto first = classify(stretchStart);
    if (classify.IsGlowFace(first)) {
      const bool highlight = first.first == RunKind::kHighlight || first.first == RunKind::kGlowHighlight;
      for (std::int32_t i = stretchStart; i < stretchEnd;) {
        const auto [step, end] = classify.GlowStretch(i, stretchEnd);
        emit(i, end,
             step >= 25 ? std::pair{highlight ? RunKind::kHighlight : RunKind::kBase, 0}
                        : std::pair{highlight ? RunKind::kGlowHighlight : RunKind::kGlow, step});
        i = end;
      }
      continue;
    }
    for (std::int32_t i = stretchStart; i < stretchEnd;) {
      const auto kind = i == stretchStart ? first : classify(i);
      const std::int32_t end = std::clamp(classify.StretchEnd(kind, stretchEnd), i + 1, stretchEnd);
      emit(i, end, kind);
      i = end;
    }
  }
  rows.leastGlow.push_back(leastGlow);
  rows.leastGlowHighlight.push_back(leastGlowHighlight);
}

}  // namespace

void BuildRows(RoundedRows& rows, std::int32_t W, std::int32_t H, std::int32_t R, RoundedLook look) {
  rows.W = W, rows.H = H, rows.R = R, rows.look = look;
  rows.rowStart.clear();
  rows.runs.clear();
  rows.leastGlow.clear();
  rows.leastGlowHighlight.clear();

  const FaceShapes shapes(W, H, R);
  const std::int32_t last = W / 2;
  if (look == RoundedLook::kIceBlock) GlowColumnTerms(rows.glowColumns, W, last);
  const std::vector<double>& axSquared = rows.glowColumns;
  const double centreY = H / 2.0, unitY = H / 50.0;
  RowSpans spans{shapes.HaveRuns(), {}, {}, {}};
  // Each row's run starts a column or two from the row before's.
  std::int32_t innerHint = last, outerHint = last, highlightHint = last;
  for (std::int32_t j = 0; j <= H; ++j) {
    rows.rowStart.push_back(static_cast<std::uint32_t>(rows.runs.size()));
    if (spans.spans) {
      spans.inner = shapes.inner.InsideColumns(j, last, innerHint);
      spans.outer = shapes.outer.InsideColumns(j, last, outerHint);
      spans.highlight = shapes.highlight.InsideColumns(j, last, highlightHint);
      if (!spans.inner.Empty()) innerHint = spans.inner.first;
      if (!spans.outer.Empty()) outerHint = spans.outer.first;
      if (!spans.highlight.Empty()) highlightHint = spans.highlight.first;
    }
    const bool anyInner = !spans.spans || !spans.inner.Empty();
    // the glow's vertical term: rounded once, before the horizontal one is added
    const double ay = (j - centreY) / unitY;
    const std::int32_t A = look == RoundedLook::kIceBlock && anyInner ? RoundToInt(ay * ay) : 0;
    const RowClassifier classify(shapes, spans, j, R, look, axSquared, A);
    if (spans.spans) {
      AppendRowRunsBySpans(rows, classify, spans, last);
    } else {
      AppendRowRuns(rows, classify, last);
    }
  }
  rows.rowStart.push_back(static_cast<std::uint32_t>(rows.runs.size()));
}

}  // namespace vitrel::detail

// The runs of each row of a rounded face, worked out from its three
// shapes once per size and look.

#include <vitrel/render/rounded_rows.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <vitrel/base/numeric.h>

namespace vitrel::detail {

namespace {

// The square root of a non-negative integer taken to the nearest integer:
// k where k * k - k < n <= k * k + k. A root is never exactly halfway
// between two integers, and for the small sums here the double root is far
// from any halfway point, so this is what rounding std::sqrt gives.
constexpr std::int32_t RoundedRoot(std::int32_t n) {
  std::int32_t k = 0;
  while ((k + 1) * (k + 1) <= n) ++k;  // k = floor(sqrt(n))
  return n > k * k + k ? k + 1 : k;
}

// The largest sum whose rounded root is below 25, the glow's last step:
// 24 * 24 + 24.
constexpr std::int32_t kLastGlowSum = 600;

// RoundedRoot of 0 ... kLastGlowSum.
constexpr std::array<std::uint8_t, kLastGlowSum + 1> kGlowRoots = [] {
  std::array<std::uint8_t, kLastGlowSum + 1> table{};
  for (std::int32_t n = 0; n <= kLastGlowSum; ++n) table[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(RoundedRoot(n));
  return table;
}();
const std::array<std::uint8_t, kLastGlowSum + 1>& GlowRoots() { return kGlowRoots; }

// Corner radii up to this size keep their rounded roots in a table on the
// stack when their shapes are tested point by point; larger ones take the
// root per point.
constexpr std::int32_t kTabledRadius = 1024;

// The largest n with n * n <= value, for value >= 0.
inline std::int64_t FloorRoot(std::int64_t value) {
  auto k = static_cast<std::int64_t>(std::sqrt(static_cast<double>(value)));
  while (k * k > value) --k;
  while ((k + 1) * (k + 1) <= value) ++k;
  return k;
}

// PointInRoundRect, with the inside columns of a row's left half worked
// out in closed form where the shape allows it.
class RoundRect {
 public:
  RoundRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height, std::int32_t radius)
      : mLeft(left), mTop(top), mWidth(width), mHeight(height), mRadius(radius) {}

  // Keeps the rounded roots of the radius in `roots` for the tests point
  // by point.
  void TableRoots(std::array<std::int32_t, kTabledRadius>& roots) {
    if (mRadius > 0 && mRadius <= kTabledRadius) {
      for (std::int32_t u = 0; u < mRadius; ++u) {
        roots[static_cast<std::size_t>(u)] = RoundToInt(std::sqrt(static_cast<double>(mRadius * mRadius - u * u)));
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

  // Whether the runs of the left half, columns 0 ... last, follow in closed
  // form: a radius of at least 1 below the height, and a left half that
  // stays out of the right corner zones (column last has dx <= width - r).
  // Then the zones met are the left corners and the middle: row dy inside
  // the shape (0 < dy < height) is inside from dx = 1 on, or in a corner row
  // from the corner circle's first column on, up to column last.
  [[nodiscard]] bool HasClosedRuns(std::int32_t last) const {
    return mRadius >= 1 && mRadius < mHeight && last - mLeft <= mWidth - mRadius;
  }

  // The run of row y within columns [0, last], as [first, end); empty when
  // the row has none.
  struct Span {
    std::int32_t first = 0;
    std::int32_t end = 0;
    [[nodiscard]] bool Empty() const { return first == end; }
    [[nodiscard]] bool Holds(std::int32_t i) const { return i >= first && i < end; }
  };

  // The same in closed form (HasClosedRuns). In a top corner row the circle
  // is met at V = dy, in a bottom one at V = dy - height + 2 r; either way
  // v = |V - r| is below r, and the point at U = dx - r (u = -U, 1 <= u < r)
  // is inside while RoundedRoot(r * r - u * u) > v, that is while
  // u * u <= r * r - v * v - v - 1: the root is never within a millionth
  // of a half, so its rounding is the exact one.
  [[nodiscard]] Span ClosedColumns(std::int32_t y, std::int32_t last) const {
    const std::int32_t dy = y - mTop, r = mRadius;
    if (!(0 < dy && dy < mHeight)) return {};
    std::int32_t first = mLeft + 1;
    const std::int32_t v = dy <= r ? r - dy : dy >= mHeight - r ? dy - (mHeight - r) : -1;
    if (v >= 0) first = mLeft + r - (mReach != nullptr ? mReach[v] : CornerReach(v));
    if (first > last) return {};
    return {first, last + 1};
  }

  // How far a corner row at v = |V - r| (0 <= v < r) reaches in from the
  // corner circle's centre: the largest u < r with u * u <= r * r - v * v -
  // v - 1, or 0.
  [[nodiscard]] std::int32_t CornerReach(std::int32_t v) const {
    const std::int32_t r = mRadius;
    const std::int64_t room = std::int64_t{r} * r - std::int64_t{v} * v - v - 1;
    return room < 1 ? 0 : static_cast<std::int32_t>(std::min<std::int64_t>(FloorRoot(room), r - 1));
  }
  // The same for every v in `reach`, kept for ClosedColumns: the reach only
  // falls as v grows, so it is followed down without roots. `reach` may be
  // another shape's of the same radius.
  void TableReach(std::array<std::int32_t, kTabledRadius>& reach, bool filled) {
    const std::int32_t r = mRadius;
    if (r > kTabledRadius) return;
    if (!filled) {
      std::int64_t u = r - 1;
      for (std::int32_t v = 0; v < r; ++v) {
        const std::int64_t room = std::int64_t{r} * r - std::int64_t{v} * v - v - 1;
        while (u > 0 && u * u > room) --u;
        reach[static_cast<std::size_t>(v)] = static_cast<std::int32_t>(u);
      }
    }
    mReach = reach.data();
  }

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
  const std::int32_t* mReach = nullptr;
};

// How a face's rows are worked out: every shape in closed form, by runs
// found by stepping, or point by point.
enum class RowMethod : std::uint8_t { kClosed, kStepped, kPointwise };

// The three shapes of a face: the inner shape (the face), the outer one
// (the dark ring around it) and the highlight.
struct FaceShapes {
  RoundRect inner, outer, highlight;
  RowMethod method;
  // the corner reaches of R and R / 2 (kClosed), or their rounded roots
  // for the tests point by point
  std::array<std::int32_t, kTabledRadius> rootsR, rootsHalf;
  FaceShapes(std::int32_t W, std::int32_t H, std::int32_t R, std::int32_t last)
      : inner(1, 1, W - 2, H - 2, R), outer(0, 0, W, H, R), highlight(R / 2, 1, W - R, R, R / 2) {
    if (inner.HasClosedRuns(last) && outer.HasClosedRuns(last) && highlight.HasClosedRuns(last)) {
      method = RowMethod::kClosed;
      inner.TableReach(rootsR, false);
      outer.TableReach(rootsR, true);  // the same radius
      highlight.TableReach(rootsHalf, false);
      return;
    }
    // Tiny faces have shapes too narrow for runs; they are tested point by
    // point, which costs nothing at their size.
    method = inner.HasRuns() && outer.HasRuns() && highlight.HasRuns() ? RowMethod::kStepped : RowMethod::kPointwise;
    inner.TableRoots(rootsR);
    outer.TableRoots(rootsR);
    highlight.TableRoots(rootsHalf);
  }
};

// IceBlock's glow along a row: column i's horizontal term squared, and
// where the glow's distance step falls along a row. The step of a point is
// the rounded root of n = RoundToInt(A + ax * ax), A the row's vertical term
// (an integer); it falls below step d >= 1 where n <= d * d - d. Left of
// the middle, ax * ax only falls along the row, and it is never within
// 1 / (2 W * W) of a half (2 W * W * (ax * ax - k - 1/2) is a non-zero
// integer, ax being (2 i - W) * 25 / W), far more than the rounding of the
// doubles (below 5e-13) for any face up to half a million pixels wide,
// thirty times a buffer's widest: so n = A + RoundToInt(ax * ax), and each
// step's end is the first column whose rounded term is at most
// d * d - d - A, found in a table of those columns.
class GlowColumns {
 public:
  GlowColumns(std::int32_t W, std::int32_t last) : mCentre(W / 2.0), mUnit(W / 50.0) {
    // mFirstAtMost[q]: the first column whose rounded term is at most q
    std::int32_t i = 0;
    std::int32_t term = last >= 0 ? RoundToInt(Squared(0)) : 0;
    for (std::int32_t q = kLastGlowSum; q >= 0; --q) {
      while (i <= last && term > q) {
        ++i;
        term = i <= last ? RoundToInt(Squared(i)) : 0;
      }
      mFirstAtMost[static_cast<std::size_t>(q)] = i;
    }
  }

  [[nodiscard]] double Squared(std::int32_t i) const {
    const double ax = (i - mCentre) / mUnit;
    return ax * ax;
  }

  // The step at column i of a row whose vertical term is A, 25 where there
  // is no glow: from step 25 on the blend is limited to 100, so 25 stands
  // for every sum above kLastGlowSum (the step below 25 starts at
  // 600 = 25 * 25 - 25).
  [[nodiscard]] std::int32_t StepAt(std::int32_t A, std::int32_t i) const {
    const std::int32_t n = RoundToInt(A + Squared(i));
    return n > kLastGlowSum ? 25 : n <= 0 ? 0 : GlowRoots()[static_cast<std::size_t>(n)];
  }

  // The first column whose step is below d on a row whose vertical term is
  // A, or kNoColumn when there is none.
  [[nodiscard]] std::int32_t FallsBelow(std::int32_t d, std::int32_t A) const {
    const std::int32_t q = d * d - d - A;
    return d <= 0 || q < 0 ? kNoColumn : mFirstAtMost[static_cast<std::size_t>(q)];
  }

 private:
  static constexpr std::int32_t kNoColumn = std::numeric_limits<std::int32_t>::max();
  const double mCentre, mUnit;
  std::array<std::int32_t, kLastGlowSum + 1> mFirstAtMost;
};

// Where shapes lie in one row: as runs, or null runs for the shapes tested
// point by point.
struct RowSpans {
  bool spans;
  RoundRect::Span inner, outer, highlight;
};

// What one pixel of a row is.
class RowClassifier {
 public:
  RowClassifier(const FaceShapes& shapes, const RowSpans& spans, std::int32_t j, std::int32_t R, RoundedLook look,
                const GlowColumns* glow, std::int32_t A)
      : mShapes(shapes), mSpans(spans), mJ(j), mR(R), mLook(look), mGlow(glow), mA(A), mShadeStart((j * 3) / 2) {}

  [[nodiscard]] std::pair<RunKind, std::int32_t> operator()(std::int32_t i) const {
    const bool isInner = mSpans.spans ? mSpans.inner.Holds(i) : mShapes.inner.Contains(i, mJ);
    if (!isInner) {
      const bool isOuter = mSpans.spans ? mSpans.outer.Holds(i) : mShapes.outer.Contains(i, mJ);
      return {isOuter ? RunKind::kDark : RunKind::kCleared, 0};
    }
    const bool isHighlight = mSpans.spans ? mSpans.highlight.Holds(i) : mShapes.highlight.Contains(i, mJ);
    if (mLook == RoundedLook::kSideShading) {
      if (isHighlight) return {RunKind::kHighlight, 0};
      // shading reaches the full colour at 100 %
      if (i >= mR || ((mShadeStart + i) * 50) / mR >= 100) return {RunKind::kBase, 0};
      return {RunKind::kShade, mShadeStart};
    }
    // radial glow: rounded three times, A, then the sum, then the root;
    // from step 25 on the blend is limited to 100 and leaves the colour
    const std::int32_t n = RoundToInt(mA + mGlow->Squared(i));
    if (n > kLastGlowSum) return {isHighlight ? RunKind::kHighlight : RunKind::kBase, 0};
    const std::int32_t d = n <= 0 ? 0 : GlowRoots()[static_cast<std::size_t>(n)];
    return {isHighlight ? RunKind::kGlowHighlight : RunKind::kGlow, d};
  }

  // Where the run of `kind` ends in a stretch of a row whose shapes lie in
  // runs, outside IceBlock's face: only the shading ends before the
  // stretch does.
  [[nodiscard]] std::int32_t StretchEnd(std::pair<RunKind, std::int32_t> kind, std::int32_t stretchEnd) const {
    if (kind.first == RunKind::kShade) return ShadeEnd();
    return stretchEnd;
  }
  // Shading holds while i < R and (start + i) * 50 / R < 100, that is while
  // start + i < 2 * R.
  [[nodiscard]] std::int32_t ShadeEnd() const { return std::min(mR, 2 * mR - mShadeStart); }
  [[nodiscard]] std::int32_t ShadeStart() const { return mShadeStart; }

  // Whether a stretch of columns that starts with `kind` is IceBlock's
  // face, where the glow's step changes along the row.
  [[nodiscard]] bool IsGlowFace(std::pair<RunKind, std::int32_t> kind) const {
    return mLook == RoundedLook::kRadialGlow && kind.first != RunKind::kCleared && kind.first != RunKind::kDark;
  }

  [[nodiscard]] const GlowColumns& Glow() const { return *mGlow; }
  [[nodiscard]] std::int32_t A() const { return mA; }

 private:
  const FaceShapes& mShapes;
  const RowSpans& mSpans;
  std::int32_t mJ, mR;
  RoundedLook mLook;
  const GlowColumns* mGlow;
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

// Appends one row's runs, merging neighbours of one kind and step, and
// keeps the row's least glow steps.
class RowWriter {
 public:
  explicit RowWriter(std::vector<RoundedRun>& runs) : mRuns(runs), mRowStart(runs.size()) {}

  // A run, merged into the row's last one when that has its kind and step.
  void Emit(std::int32_t from, std::int32_t end, RunKind kind, std::int32_t param) {
    if (from >= end) return;
    if (mRuns.size() > mRowStart && mRuns.back().kind == kind && mRuns.back().param == param) {
      mRuns.back().end = end;
      return;
    }
    Append(from, end, kind, param);
  }

  // A run whose kind or step differs from the row's last run's, or none
  // when it is empty.
  // Inlined: a row's few runs are appended in a row's closed form.
  [[gnu::always_inline]] void Append(std::int32_t from, std::int32_t end, RunKind kind, std::int32_t param) {
    if (from >= end) return;
    if (kind == RunKind::kGlow) mLeastGlow = std::min(mLeastGlow, param);
    if (kind == RunKind::kGlowHighlight) mLeastGlowHighlight = std::min(mLeastGlowHighlight, param);
    mRuns.push_back({from, end, kind, SlotOf(kind, param), param});
  }

  // IceBlock's face over [from, end), under the highlight or not, after a
  // run of another kind: the step only falls along the row, so each step
  // holds one stretch, and the steps are followed down from the first
  // column's by where each one ends.
  void EmitGlow(const GlowColumns& glow, std::int32_t A, std::int32_t from, std::int32_t end, bool highlight) {
    if (from >= end) return;
    const RunKind glowKind = highlight ? RunKind::kGlowHighlight : RunKind::kGlow;
    const std::uint8_t firstSlot = highlight ? kSlotGlowHighlight : kSlotGlow;
    std::int32_t i = from, d = glow.StepAt(A, from);
    for (; i < end; --d) {
      // where each step ends does not hang on where the one before did
      const std::int32_t stepEnd = std::min(glow.FallsBelow(d, A), end);
      if (stepEnd <= i) continue;
      if (d >= 25) {
        mRuns.push_back({i, stepEnd, highlight ? RunKind::kHighlight : RunKind::kBase,
                         highlight ? kSlotHighlight : kSlotBase, 0});
      } else {
        mRuns.push_back({i, stepEnd, glowKind, static_cast<std::uint8_t>(firstSlot + d), d});
      }
      i = stepEnd;
    }
    const std::int32_t least = d + 1;  // the last step emitted
    std::int32_t& leastOfKind = highlight ? mLeastGlowHighlight : mLeastGlow;
    if (least < 25) leastOfKind = std::min(leastOfKind, least);
  }

  [[nodiscard]] RoundedRow Row() const {
    return {static_cast<std::uint32_t>(mRowStart), static_cast<std::uint32_t>(mRuns.size()),
            static_cast<std::uint8_t>(mLeastGlow), static_cast<std::uint8_t>(mLeastGlowHighlight), false};
  }

 private:
  std::vector<RoundedRun>& mRuns;
  const std::size_t mRowStart;
  std::int32_t mLeastGlow = 25, mLeastGlowHighlight = 25;
};

// A row's runs over columns 0 ... last, point by point.
void AppendRowRuns(RowWriter& writer, const RowClassifier& classify, std::int32_t last) {
  for (std::int32_t i = 0; i <= last; ++i) {
    const auto [kind, param] = classify(i);
    writer.Emit(i, i + 1, kind, param);
  }
}

// The same for a row whose shapes lie in runs: between the ends of the
// three runs a pixel's kind changes only by the shading or the glow, and
// both change one way along the row (the shading ends at some column, the
// glow's step only falls towards the middle), so each kind and step holds
// one stretch of columns there.
void AppendRowRunsBySpans(RowWriter& writer, const RowClassifier& classify, const RowSpans& spans, std::int32_t last) {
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
    const std::int32_t stretchStart = cut[0], stretchEnd = cut[1];
    const auto first = classify(stretchStart);
    if (classify.IsGlowFace(first)) {
      const bool highlight = first.first == RunKind::kHighlight || first.first == RunKind::kGlowHighlight;
      writer.EmitGlow(classify.Glow(), classify.A(), stretchStart, stretchEnd, highlight);
      continue;
    }
    for (std::int32_t i = stretchStart; i < stretchEnd;) {
      const auto kind = i == stretchStart ? first : classify(i);
      const std::int32_t end = std::clamp(classify.StretchEnd(kind, stretchEnd), i + 1, stretchEnd);
      writer.Emit(i, end, kind.first, kind.second);
      i = end;
    }
  }
}

// The same when every shape's run is [first, last + 1) (kClosed): the row
// is the background, then the dark ring up to the face, then the face,
// under the highlight from the highlight's first column on. The inner
// shape's points are never the ring's, whichever run starts first.
[[gnu::always_inline]] inline ShadedRow ClosedRowOf(const RowSpans& spans, std::int32_t last, std::int32_t shadeEnd,
                                                    std::int32_t shadeStart) {
  ShadedRow row;
  row.end = last + 1;
  row.faceFrom = spans.inner.Empty() ? row.end : spans.inner.first;
  row.darkFrom = spans.outer.Empty() ? row.faceFrom : std::min(spans.outer.first, row.faceFrom);
  row.highlightFrom = spans.highlight.Empty() ? row.end : std::max(spans.highlight.first, row.faceFrom);
  row.shadeEnd = std::clamp(shadeEnd, row.faceFrom, row.highlightFrom);
  row.shadeStart = shadeStart;
  return row;
}

void AppendClosedRowRuns(RowWriter& writer, const RowClassifier& classify, const RowSpans& spans, std::int32_t last,
                         RoundedLook look) {
  const ShadedRow row = ClosedRowOf(spans, last, classify.ShadeEnd(), classify.ShadeStart());
  writer.Append(0, row.darkFrom, RunKind::kCleared, 0);
  writer.Append(row.darkFrom, row.faceFrom, RunKind::kDark, 0);
  if (look == RoundedLook::kSideShading) {
    writer.Append(row.faceFrom, row.shadeEnd, RunKind::kShade, row.shadeStart);
    writer.Append(row.shadeEnd, row.highlightFrom, RunKind::kBase, 0);
    writer.Append(row.highlightFrom, row.end, RunKind::kHighlight, 0);
    return;
  }
  writer.EmitGlow(classify.Glow(), classify.A(), row.faceFrom, row.highlightFrom, false);
  writer.EmitGlow(classify.Glow(), classify.A(), row.highlightFrom, row.end, true);
}

// Room for the runs of a face, so that a paint without kept rows grows
// them at most once: a Crystal row has up to five, and IceBlock's rows
// come to about eight each (its upper rows hold the glow's steps, its
// lower rows borrow them).
std::size_t ExpectedRuns(std::int32_t H, RoundedLook look) {
  const auto rows = static_cast<std::size_t>(H) + 1;
  return look == RoundedLook::kSideShading ? rows * 5 : rows * 12;
}

// Row j of IceBlock's lower half as row H - j: the glow's vertical term
// is the same (j - H / 2 and H - j - H / 2 are exactly opposite), and so
// are the shapes' runs of closed rows when no row is in both a top and a
// bottom corner zone: a top corner row at v = r - dy mirrors a bottom one
// at v = dy' - (height - r) with dy' = height - dy. The highlight reaches
// rows 2 ... R of the upper half only, so its runs stand for the face's.
void MirrorUpperRow(RoundedRows& rows, std::int32_t j) {
  RoundedRow row = rows.rows[static_cast<std::size_t>(rows.H - j)];
  row.leastGlow = std::min(row.leastGlow, row.leastGlowHighlight);
  row.highlightAsFace = true;
  rows.rows[static_cast<std::size_t>(j)] = row;
}

// Works out one row at a time: the shapes' runs, the glow's vertical
// term, then the row's runs.
class RowWorker {
 public:
  RowWorker(std::int32_t W, std::int32_t H, std::int32_t R, RoundedLook look)
      : mH(H), mR(R), mLook(look), mLast(W / 2), mShapes(W, H, R, mLast), mCentreY(H / 2.0), mUnitY(H / 50.0) {
    if (look == RoundedLook::kRadialGlow) mGlow.emplace(W, mLast);
    mSpans.spans = mShapes.method != RowMethod::kPointwise;
  }

  [[nodiscard]] RowMethod Method() const { return mShapes.method; }

  // Row j of Crystal's face in closed form (kClosed), as AppendClosedRowRuns
  // lays out its runs, without the runs.
  [[nodiscard]] ShadedRow WorkOutShaded(std::int32_t j) const {
    RowSpans spans{true, mShapes.inner.ClosedColumns(j, mLast), mShapes.outer.ClosedColumns(j, mLast),
                   mShapes.highlight.ClosedColumns(j, mLast)};
    // as RowClassifier::ShadeEnd
    const std::int32_t shadeStart = (j * 3) / 2;
    return ClosedRowOf(spans, mLast, std::min(mR, 2 * mR - shadeStart), shadeStart);
  }

  // Appends row j's runs to `runs`. Stepped rows follow on from the row
  // before, so those come in order.
  RoundedRow WorkOut(std::vector<RoundedRun>& runs, std::int32_t j) {
    RowWriter writer(runs);
    if (mShapes.method == RowMethod::kClosed) {
      mSpans.inner = mShapes.inner.ClosedColumns(j, mLast);
      mSpans.outer = mShapes.outer.ClosedColumns(j, mLast);
      mSpans.highlight = mShapes.highlight.ClosedColumns(j, mLast);
    } else if (mShapes.method == RowMethod::kStepped) {
      mSpans.inner = mShapes.inner.InsideColumns(j, mLast, mInnerHint);
      mSpans.outer = mShapes.outer.InsideColumns(j, mLast, mOuterHint);
      mSpans.highlight = mShapes.highlight.InsideColumns(j, mLast, mHighlightHint);
      if (!mSpans.inner.Empty()) mInnerHint = mSpans.inner.first;
      if (!mSpans.outer.Empty()) mOuterHint = mSpans.outer.first;
      if (!mSpans.highlight.Empty()) mHighlightHint = mSpans.highlight.first;
    }
    const bool anyInner = !mSpans.spans || !mSpans.inner.Empty();
    // the glow's vertical term: rounded once, before the horizontal one is added
    const double ay = (j - mCentreY) / mUnitY;
    const std::int32_t A = mLook == RoundedLook::kRadialGlow && anyInner ? RoundToInt(ay * ay) : 0;
    const RowClassifier classify(mShapes, mSpans, j, mR, mLook, mGlow ? &*mGlow : nullptr, A);
    switch (mShapes.method) {
      case RowMethod::kClosed: AppendClosedRowRuns(writer, classify, mSpans, mLast, mLook); break;
      case RowMethod::kStepped: AppendRowRunsBySpans(writer, classify, mSpans, mLast); break;
      case RowMethod::kPointwise: AppendRowRuns(writer, classify, mLast); break;
    }
    return writer.Row();
  }

 private:
  const std::int32_t mH, mR;
  const RoundedLook mLook;
  const std::int32_t mLast;
  const FaceShapes mShapes;
  std::optional<GlowColumns> mGlow;
  const double mCentreY, mUnitY;
  RowSpans mSpans{};
  // Each row's run starts a column or two from the row before's.
  std::int32_t mInnerHint = mLast, mOuterHint = mLast, mHighlightHint = mLast;
};

}  // namespace

void BuildRows(RoundedRows& rows, std::int32_t W, std::int32_t H, std::int32_t R, RoundedLook look) {
  rows.W = W, rows.H = H, rows.R = R, rows.look = look;
  rows.runs.clear();
  rows.rows.resize(static_cast<std::size_t>(std::max(H, -1) + 1));
  rows.runs.reserve(ExpectedRuns(std::max(H, 0), look));
  RowWorker worker(W, H, R, look);
  // IceBlock's lower rows mirror its upper ones (MirrorUpperRow) when no
  // row is in both a top and a bottom corner zone.
  const bool mirrorsRows = look == RoundedLook::kRadialGlow && worker.Method() == RowMethod::kClosed && 2 * R < H - 2;
  for (std::int32_t j = 0; j <= H; ++j) {
    if (mirrorsRows && 2 * j > H) {
      MirrorUpperRow(rows, j);
      continue;
    }
    rows.rows[static_cast<std::size_t>(j)] = worker.WorkOut(rows.runs, j);
  }
}

Status WorkOutRows(RoundedRows& rows, std::int32_t W, std::int32_t H, std::int32_t R, RoundedLook look,
                   std::int32_t count, RowSink& sink) {
  count = std::min(count, H + 1);
  if (WorksOutRowByRow(W, H, R)) {
    // Each row's runs are painted as soon as they are worked out: no row is
    // kept for the next, so the scratch holds one row at a time.
    RowWorker worker(W, H, R, look);
    if (look == RoundedLook::kSideShading) {
      for (std::int32_t j = 0; j < count; ++j) VITREL_TRY(sink.Shaded(j, worker.WorkOutShaded(j)));
      return Status::Ok();
    }
    std::vector<RoundedRun>& runs = rows.rowRuns;
    runs.reserve(kRowRunsRoom);
    // IceBlock's lower rows take their upper rows' runs (MirrorUpperRow)
    // when no row is in both a top and a bottom corner zone: row H - j is
    // painted right after row j, from the same runs.
    const bool mirrorsRows = look == RoundedLook::kRadialGlow && 2 * R < H - 2;
    for (std::int32_t j = 0; j < count; ++j) {
      if (mirrorsRows && 2 * j > H) continue;  // painted with row H - j
      runs.clear();
      RoundedRow row = worker.WorkOut(runs, j);
      VITREL_TRY(sink.Row(j, runs.data() + row.firstRun, runs.data() + row.endRun, row));
      if (!mirrorsRows || 2 * j >= H || H - j >= count) continue;
      row.leastGlow = std::min(row.leastGlow, row.leastGlowHighlight);
      row.highlightAsFace = true;
      VITREL_TRY(sink.Row(H - j, runs.data() + row.firstRun, runs.data() + row.endRun, row));
    }
    return Status::Ok();
  }
  if (rows.W != W || rows.H != H || rows.R != R || rows.look != look) BuildRows(rows, W, H, R, look);
  for (std::int32_t j = 0; j < count; ++j) {
    const RoundedRow& row = rows.rows[static_cast<std::size_t>(j)];
    VITREL_TRY(sink.Row(j, rows.runs.data() + row.firstRun, rows.runs.data() + row.endRun, row));
  }
  return Status::Ok();
}

bool WorksOutRowByRow(std::int32_t W, std::int32_t H, std::int32_t R) {
  const std::int32_t last = W / 2;
  const RoundRect inner(1, 1, W - 2, H - 2, R), outer(0, 0, W, H, R), highlight(R / 2, 1, W - R, R, R / 2);
  return inner.HasClosedRuns(last) && outer.HasClosedRuns(last) && highlight.HasClosedRuns(last);
}

}  // namespace vitrel::detail

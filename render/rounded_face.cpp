#include <vitrel/render/rounded_face.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>

#include <vitrel/base/numeric.h>

namespace vitrel::detail {

namespace {

// BlendColors for two plain colours and a percentage already limited to
// 0 ... 100: the same integer steps, without translation.
inline Color BlendPlain(Color a, Color b, std::int32_t p) {
  const std::int32_t r = a.Red() + ((b.Red() - a.Red()) * p) / 100;
  const std::int32_t g = a.Green() + ((b.Green() - a.Green()) * p) / 100;
  const std::int32_t bl = a.Blue() + ((b.Blue() - a.Blue()) * p) / 100;
  return Color(static_cast<std::uint32_t>(r + 256 * g + 65536 * bl));
}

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

// How BlendColors limits a percentage: below 0 is 0, above 100 is 100.
inline std::int32_t LimitPercentage(std::int32_t p) { return std::clamp(p, 0, 100); }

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

}  // namespace

std::optional<RoundedFaceSize> PickRoundedFace(const Surface& surface, const FaceView& view, eState state) {
  const std::int32_t controlWidth = RoundToInt(view.scaleWidth);
  const std::int32_t H = RoundToInt(view.scaleHeight);
  switch (state) {
    case eState::eNormal:
    case eState::eFocus:
      return RoundedFaceSize{controlWidth, H, view.colorButtonUp};
    case eState::ePressed:
    case eState::eChecked:
      return RoundedFaceSize{controlWidth, H, view.colorButtonDown};
    case eState::eHover:
      // The hover face takes the buffer's width; the buffer always has the
      // control's size, so this differs only for a fractional width.
      return RoundedFaceSize{RoundToInt(surface.ScaleWidth()), H, view.colorButtonHover};
  }
  return std::nullopt;
}

Color PlainColor(const ColorTranslator* translator, Color color) {
  if (color.IsPlain()) return color;
  auto translated = TranslateColor(translator, color);
  return translated.IsOk() ? translated.Value() : Color();
}

Status PaintRoundedFace(Surface& surface, const FaceView& view, std::int32_t W, std::int32_t H, Color base,
                        std::int32_t R, RoundedLook look) {
  // Every blend of the face mixes plain colours: system colours are
  // translated here once, as the colour helpers would on every call.
  const Color plainBase = PlainColor(view.translator, base);
  const Color bright = PlainColor(view.translator, view.colorBright);
  const Color dark = BlendPlain(Color(), plainBase, 50);
  const Color white(0xFFFFFF);
  // What the painter does not set is the background again: a frame depends
  // only on what is painted now, never on what an earlier frame left there.
  const Color cleared = surface.ClearedColor();

  std::array<std::int32_t, kTabledRadius> rootsR, rootsHalf;
  const RoundRect inner(1, 1, W - 2, H - 2, R, rootsR);
  const RoundRect outer(0, 0, W, H, R, rootsR);
  const RoundRect highlight(R / 2, 1, W - R, R, R / 2, rootsHalf);

  // Per paint: the edge shading of the base by percentage (Crystal), and
  // the glow over the base by distance step (IceBlock; from step 25 on the
  // blend is limited to 100 and leaves the colour as it is).
  std::array<Color, 101> shade{};
  std::array<Color, 26> glow{};
  if (look == RoundedLook::kCrystal) {
    for (std::int32_t p = 0; p <= 100; ++p) shade[static_cast<std::size_t>(p)] = BlendPlain(Color(), plainBase, p);
  } else {
    for (std::int32_t d = 0; d <= 25; ++d) glow[static_cast<std::size_t>(d)] = BlendPlain(bright, plainBase, LimitPercentage(4 * d));
  }
  // Per column: the glow's horizontal term, squared.
  constexpr std::int32_t kTabledColumns = 2048;
  std::array<double, kTabledColumns> axSquared;
  const double centreX = W / 2.0, centreY = H / 2.0, unitX = W / 50.0, unitY = H / 50.0;
  const bool columnsTabled = look == RoundedLook::kIceBlock && W / 2 < kTabledColumns;
  if (columnsTabled) {
    for (std::int32_t i = 0; i <= W / 2; ++i) {
      const double ax = (i - centreX) / unitX;
      axSquared[static_cast<std::size_t>(i)] = ax * ax;
    }
  }
  const auto columnTerm = [&](std::int32_t i) {
    if (columnsTabled) return axSquared[static_cast<std::size_t>(i)];
    const double ax = (i - centreX) / unitX;
    return ax * ax;
  };

  const std::int32_t halfH = H / 2;
  const std::int32_t last = W / 2;
  // Tiny faces have shapes too narrow for runs; they are tested point by
  // point, which costs nothing at their size.
  const bool runs = inner.HasRuns() && outer.HasRuns() && highlight.HasRuns();
  std::int32_t innerHint = last, outerHint = last, highlightHint = last;
  for (std::int32_t j = 0; j <= H; ++j) {
    // Per row: the lower half's gradient, the highlight colour, and the
    // glow's vertical term. The inner shape has points only when R >= 1 and
    // H >= 4, so the divisions below are guarded for the rows without any.
    const std::int32_t p = halfH != 0 ? ((j - halfH) * 100) / halfH : 0;
    const std::int32_t towardsBright = LimitPercentage(p);
    const auto gradient = [&](Color c) { return p != 0 ? BlendPlain(c, bright, towardsBright) : c; };
    const Color highlightColor = R != 0 ? BlendPlain(white, plainBase, LimitPercentage((j * 60) / R)) : plainBase;
    const Color baseRow = gradient(plainBase);
    const Color highlightRow = gradient(highlightColor);
    const double ay = (j - centreY) / unitY;
    const std::int32_t A = look == RoundedLook::kIceBlock ? RoundToInt(ay * ay) : 0;

    // The glow's colour for a distance step, over the base or the highlight.
    const auto glowColor = [&](std::int32_t d, bool inHighlight) {
      if (inHighlight) return gradient(BlendPlain(bright, highlightColor, LimitPercentage(4 * d)));
      return d >= 25 ? baseRow : gradient(glow[static_cast<std::size_t>(d)]);
    };
    // The glow's distance step of column i on this row.
    const auto glowStep = [&](std::int32_t i) { return RoundedRoot(RoundToInt(A + columnTerm(i))); };

    // The colour of an inner pixel that is not a plain run.
    const auto innerColor = [&](std::int32_t i, bool inHighlight) {
      if (look == RoundedLook::kCrystal) {
        if (inHighlight) return highlightRow;
        if (i >= R) return baseRow;
        // edge shading, from black towards the base
        const std::int32_t percentage = std::min((((j * 3) / 2 + i) * 50) / R, 100);
        return gradient(shade[static_cast<std::size_t>(percentage)]);
      }
      // radial glow: rounded three times, A, then the sum, then the root
      return glowColor(glowStep(i), inHighlight);
    };
    // Columns from..to and their mirror.
    const auto setRuns = [&](std::int32_t from, std::int32_t to, Color fc) {
      return surface.SetPixelRunsV(j, from, to, W - to, W - from, fc);
    };
    const auto setPair = [&](std::int32_t i, Color fc) {
      VITREL_TRY(surface.SetPixelV(i, j, fc));
      return surface.SetPixelV(W - i, j, fc);
    };

    if (!runs) {
      for (std::int32_t i = 0; i <= last; ++i) {
        if (inner.Contains(i, j)) {
          VITREL_TRY(setPair(i, innerColor(i, highlight.Contains(i, j))));
        } else if (outer.Contains(i, j)) {
          VITREL_TRY(setPair(i, dark));
        } else {
          VITREL_TRY(setPair(i, cleared));
        }
      }
      continue;
    }

    // Cut the row where any shape's run starts or ends (and, for the edge
    // shading, at column R): between two cuts every pixel is classified
    // alike, and a segment of one colour is written as two runs, the left
    // one and its mirror.
    const RoundRect::Span innerRun = inner.InsideColumns(j, last, innerHint);
    const RoundRect::Span outerRun = outer.InsideColumns(j, last, outerHint);
    if (innerRun.Empty() && outerRun.Empty()) {
      VITREL_TRY(setRuns(0, last, cleared));
      continue;
    }
    const RoundRect::Span highlightRun = highlight.InsideColumns(j, last, highlightHint);
    if (!innerRun.Empty()) innerHint = innerRun.first;
    if (!outerRun.Empty()) outerHint = outerRun.first;
    if (!highlightRun.Empty()) highlightHint = highlightRun.first;
    std::array<std::int32_t, 9> cuts = {0,         last + 1,        innerRun.first, innerRun.end, outerRun.first,
                                        outerRun.end, highlightRun.first, highlightRun.end, std::clamp(R, 0, last + 1)};
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
      const std::int32_t a = cuts[k], b = cuts[k + 1];
      if (a >= b) continue;
      const bool inHighlight = highlightRun.Holds(a);
      if (innerRun.Holds(a)) {
        if (look == RoundedLook::kIceBlock) {
          // Left of the centre the distance only shrinks as i grows, so the
          // glow's step changes at a few columns: one colour per step.
          std::int32_t d = glowStep(a);
          for (std::int32_t i = a; i < b;) {
            // Step d holds while the rounded sum stays above F = d * d - d,
            // that is while the sum itself is above F + 1/2, or equal to it
            // with F odd (a tie goes to the even neighbour). Where it ends,
            // the root is walked down from d rather than taken again.
            const std::int32_t floorOfStep = d * d - d;
            const double limit = floorOfStep + 0.5;
            const bool tieRoundsDown = floorOfStep % 2 == 0;
            std::int32_t e = i + 1, next = d;
            for (; e < b; ++e) {
              const double sum = A + columnTerm(e);
              if (d == 0 || sum > limit || (sum == limit && !tieRoundsDown)) continue;
              const std::int32_t rounded = RoundToInt(sum);
              next = d - 1;
              while (next > 0 && rounded <= next * next - next) --next;
              break;
            }
            const Color fc = glowColor(d, inHighlight);
            VITREL_TRY(setRuns(i, e - 1, fc));
            i = e;
            d = next;
          }
          continue;
        }
        if (!inHighlight && a < R) {
          // Edge shading: the percentage grows by 50 / R a column, stepped
          // here without a division; one colour per percentage.
          std::int32_t numerator = ((j * 3) / 2 + a) * 50;
          std::int32_t percentage = numerator / R, remainder = numerator % R;
          for (std::int32_t i = a; i < b;) {
            const std::int32_t step = std::min(percentage, 100);
            std::int32_t e = i;
            while (e < b && std::min(percentage, 100) == step) {
              ++e;
              remainder += 50;
              while (remainder >= R) remainder -= R, ++percentage;
            }
            VITREL_TRY(setRuns(i, e - 1, gradient(shade[static_cast<std::size_t>(step)])));
            i = e;
          }
          continue;
        }
        VITREL_TRY(setRuns(a, b - 1, inHighlight ? highlightRow : baseRow));
      } else if (outerRun.Holds(a)) {
        VITREL_TRY(setRuns(a, b - 1, dark));
      } else {
        VITREL_TRY(setRuns(a, b - 1, cleared));
      }
    }
  }
  return Status::Ok();
}

Status DrawRoundedButton(Surface& surface, const FaceView& view, eState state, PaintOutcome& outcome,
                         RoundedLook look) {
  const auto face = PickRoundedFace(surface, view, state);
  if (!face) return Status::Ok();
  const auto [W, H, base] = *face;
  const std::int32_t parts = look == RoundedLook::kCrystal ? 2 : 4;
  const std::int32_t R = RoundToInt(Clamp(static_cast<float>(H / parts), 0.0f, static_cast<float>(W / parts)));
  outcome.cornerRadius = R;  // kept even if the paint fails
  VITREL_TRY(PaintRoundedFace(surface, view, W, H, base, R, look));
  outcome.painted = true;
  return Status::Ok();
}

}  // namespace vitrel::detail

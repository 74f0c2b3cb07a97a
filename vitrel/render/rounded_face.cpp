#include <vitrel/render/rounded_face.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <vitrel/base/numeric.h>
#include <vitrel/render/face_cache.h>
#include <vitrel/render/pixel_fill.h>
#include <vitrel/render/row_kernels.h>
#include <vitrel/render/styles.h>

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

namespace {

// Works out the runs of every row of a face of this size and look, from
// the three shapes: the inner shape (the face), the outer one (the dark
// ring around it) and the highlight.
void BuildRows(RoundedRows& rows, std::int32_t W, std::int32_t H, std::int32_t R, RoundedLook look) {
  rows.W = W, rows.H = H, rows.R = R, rows.look = look;
  rows.rowStart.clear();
  rows.runs.clear();
  rows.leastGlow.clear();
  rows.leastGlowHighlight.clear();

  std::array<std::int32_t, kTabledRadius> rootsR, rootsHalf;
  const RoundRect inner(1, 1, W - 2, H - 2, R, rootsR);
  const RoundRect outer(0, 0, W, H, R, rootsR);
  const RoundRect highlight(R / 2, 1, W - R, R, R / 2, rootsHalf);

  const std::int32_t last = W / 2;
  // The glow's horizontal term, squared, per column. The inner shape has
  // points only when W >= 4 and H >= 4, so its divisions never meet 0.
  const double centreX = W / 2.0, centreY = H / 2.0, unitX = W / 50.0, unitY = H / 50.0;
  std::vector<double> axSquared;
  if (look == RoundedLook::kIceBlock) {
    axSquared.resize(static_cast<std::size_t>(last) + 1);
    for (std::int32_t i = 0; i <= last; ++i) {
      const double ax = (i - centreX) / unitX;
      axSquared[static_cast<std::size_t>(i)] = ax * ax;
    }
  }

  // Tiny faces have shapes too narrow for runs; they are tested point by
  // point, which costs nothing at their size.
  const bool spans = inner.HasRuns() && outer.HasRuns() && highlight.HasRuns();
  std::int32_t innerHint = last, outerHint = last, highlightHint = last;
  for (std::int32_t j = 0; j <= H; ++j) {
    rows.rowStart.push_back(static_cast<std::uint32_t>(rows.runs.size()));
    RoundRect::Span innerRun, outerRun, highlightRun;
    if (spans) {
      innerRun = inner.InsideColumns(j, last, innerHint);
      outerRun = outer.InsideColumns(j, last, outerHint);
      highlightRun = highlight.InsideColumns(j, last, highlightHint);
      if (!innerRun.Empty()) innerHint = innerRun.first;
      if (!outerRun.Empty()) outerHint = outerRun.first;
      if (!highlightRun.Empty()) highlightHint = highlightRun.first;
    }
    const bool anyInner = !spans || !innerRun.Empty();
    // the glow's vertical term: rounded once, before the horizontal one is added
    const double ay = (j - centreY) / unitY;
    const std::int32_t A = look == RoundedLook::kIceBlock && anyInner ? RoundToInt(ay * ay) : 0;
    const std::int32_t shadeStart = (j * 3) / 2;

    const auto classify = [&](std::int32_t i) -> std::pair<RunKind, std::int32_t> {
      const bool isInner = spans ? innerRun.Holds(i) : inner.Contains(i, j);
      if (!isInner) {
        const bool isOuter = spans ? outerRun.Holds(i) : outer.Contains(i, j);
        return {isOuter ? RunKind::kDark : RunKind::kCleared, 0};
      }
      const bool isHighlight = spans ? highlightRun.Holds(i) : highlight.Contains(i, j);
      if (look == RoundedLook::kCrystal) {
        if (isHighlight) return {RunKind::kHighlight, 0};
        // shading reaches the full colour at 100 %
        if (i >= R || ((shadeStart + i) * 50) / R >= 100) return {RunKind::kBase, 0};
        return {RunKind::kShade, shadeStart};
      }
      // radial glow: rounded three times, A, then the sum, then the root;
      // from step 25 on the blend is limited to 100 and leaves the colour
      const std::int32_t d = RoundedRoot(RoundToInt(A + axSquared[static_cast<std::size_t>(i)]));
      if (d >= 25) return {isHighlight ? RunKind::kHighlight : RunKind::kBase, 0};
      return {isHighlight ? RunKind::kGlowHighlight : RunKind::kGlow, d};
    };
    std::int32_t leastGlow = 25, leastGlowHighlight = 25;
    for (std::int32_t i = 0; i <= last; ++i) {
      const auto [kind, param] = classify(i);
      if (!rows.runs.empty() && rows.rowStart.back() < rows.runs.size() && rows.runs.back().kind == kind &&
          rows.runs.back().param == param) {
        rows.runs.back().end = i + 1;
        continue;
      }
      std::uint8_t slot = kSlotCleared;
      switch (kind) {
        case RunKind::kCleared: slot = kSlotCleared; break;
        case RunKind::kDark: slot = kSlotDark; break;
        case RunKind::kBase: slot = kSlotBase; break;
        case RunKind::kHighlight: slot = kSlotHighlight; break;
        case RunKind::kShade: break;
        case RunKind::kGlow:
          slot = static_cast<std::uint8_t>(kSlotGlow + param);
          leastGlow = std::min(leastGlow, param);
          break;
        case RunKind::kGlowHighlight:
          slot = static_cast<std::uint8_t>(kSlotGlowHighlight + param);
          leastGlowHighlight = std::min(leastGlowHighlight, param);
          break;
      }
      rows.runs.push_back({i, i + 1, kind, slot, param});
    }
    rows.leastGlow.push_back(leastGlow);
    rows.leastGlowHighlight.push_back(leastGlowHighlight);
  }
  rows.rowStart.push_back(static_cast<std::uint32_t>(rows.runs.size()));
}

}  // namespace

Status PaintRoundedFace(Surface& surface, const FaceView& view, std::int32_t W, std::int32_t H, Color base,
                        std::int32_t R, RoundedLook look, RoundedRows& rows) {
  if (rows.W != W || rows.H != H || rows.R != R || rows.look != look) BuildRows(rows, W, H, R, look);

  // Every blend of the face mixes plain colours: system colours are
  // translated here once, as the colour helpers would on every call.
  const Color plainBase = PlainColor(view.translator, base);
  const Color bright = PlainColor(view.translator, view.colorBright);
  const Color dark = BlendPlain(Color(), plainBase, 50);
  const Color white(0xFFFFFF);
  // What the painter does not set is the background again: a frame depends
  // only on what is painted now, never on what an earlier frame left there.
  const Color cleared = surface.ClearedColor();

  // Per paint: Crystal's shading of the base by shade step (below 100 %),
  // and IceBlock's glow over the base by distance step.
  constexpr std::int32_t kShadeSteps = 2 * 1024;
  std::array<Color, kShadeSteps> shadeByStep, shadeReversed;
  std::array<Color, 25> glow{};
  const bool shadesTabled = look == RoundedLook::kCrystal && 2 * R <= kShadeSteps;
  const auto shadeOf = [&](std::int32_t step) { return BlendPlain(Color(), plainBase, std::min((step * 50) / R, 100)); };
  if (shadesTabled) {
    for (std::int32_t k = 0; k < 2 * R; ++k) {
      shadeByStep[static_cast<std::size_t>(k)] = shadeReversed[static_cast<std::size_t>(2 * R - 1 - k)] = shadeOf(k);
    }
  }
  if (look == RoundedLook::kIceBlock) {
    for (std::int32_t d = 0; d < 25; ++d) glow[static_cast<std::size_t>(d)] = BlendPlain(bright, plainBase, 4 * d);
  }

  // A row is one SetPixelV operation. The rows are admitted first: when all
  // are, every pixel is set here and the frame shown before need not be
  // copied back; a refused row leaves the rows before it painted and the
  // rest as they were.
  const std::int32_t width = surface.Width(), height = surface.Height();
  std::int32_t admitted = 0;
  Status refused;
  while (admitted < height && (refused = surface.Admit(SurfaceOp::kSetPixelV)).IsOk()) ++admitted;
  const bool repaintsAll = admitted == height;
  std::array<Color, kPaletteSize> palette;  // IceBlock's colours of one row
  const RowKernels& kernels = ChosenKernels();
  const std::int32_t halfH = H / 2;
  const auto fill = [&](Color* row, std::int32_t from, std::int32_t end, Color color) {
    from = std::max(from, 0);
    end = std::min(end, width);
    if (from < end) FillPixels(row + from, static_cast<std::size_t>(end - from), color);
  };
  for (std::int32_t j = 0; j < admitted; ++j) {
    VITREL_TRY_ASSIGN(Color* const row, surface.AdmittedRow(j, repaintsAll));
    if (j > H) {  // a buffer taller than the face
      fill(row, 0, width, cleared);
      continue;
    }
    // Per row: the lower half's gradient (a blend of 0 % changes nothing),
    // and the colours of the plain runs. The inner shape has points only
    // when R >= 1 and H >= 4, so the divisions are guarded for the rows
    // without any.
    const std::int32_t p = halfH != 0 ? ((j - halfH) * 100) / halfH : 0;
    const std::int32_t towardsBright = LimitPercentage(p);
    const auto gradient = [&](Color c) { return towardsBright != 0 ? BlendPlain(c, bright, towardsBright) : c; };
    const Color highlightColor = R != 0 ? BlendPlain(white, plainBase, LimitPercentage((j * 60) / R)) : plainBase;
    const Color baseRow = gradient(plainBase);
    const Color highlightRow = gradient(highlightColor);

    const std::uint32_t firstRun = rows.rowStart[static_cast<std::size_t>(j)];
    const std::uint32_t endRun = rows.rowStart[static_cast<std::size_t>(j) + 1];
    if (look == RoundedLook::kIceBlock) {
      // The glow cuts a row into many short runs. The row's colours are
      // worked out first, in a palette.
      palette[kSlotCleared] = cleared;
      palette[kSlotDark] = dark;
      palette[kSlotBase] = baseRow;
      palette[kSlotHighlight] = highlightRow;
      // gradient(glow[d]) and gradient(BlendPlain(bright, highlightColor,
      // 4 * d)) for the steps d the row has
      const std::int32_t glowFrom = rows.leastGlow[static_cast<std::size_t>(j)];
      const std::int32_t highlightFrom = rows.leastGlowHighlight[static_cast<std::size_t>(j)];
      Color* const glowRow = palette.data() + kSlotGlow + glowFrom;
      Color* const glowHighlightRow = palette.data() + kSlotGlowHighlight + highlightFrom;
      if (towardsBright != 0) {
        kernels.blendAll(glowRow, glow.data() + glowFrom, 25 - glowFrom, bright, towardsBright);
      } else {
        std::copy(glow.begin() + glowFrom, glow.end(), glowRow);
      }
      kernels.blendSteps(glowHighlightRow, bright, highlightColor, highlightFrom, 25 - highlightFrom);
      if (towardsBright != 0) {
        kernels.blendAll(glowHighlightRow, glowHighlightRow, 25 - highlightFrom, bright, towardsBright);
      }
      // The left half is written first, each short run by one or two
      // 16-byte stores that may run on into the next run (which overwrites
      // them) as long as they stay within the half; the runs where they
      // would not are filled exactly. Then the right half is the left one
      // mirrored.
      const std::int32_t last = W / 2;
      const std::int32_t halfEnd = std::min(last + 1, width);
      kernels.paintHalfRow(row, rows.runs.data() + firstRun, rows.runs.data() + endRun, palette.data(), halfEnd, width);
      // column x = W - i takes column i; the two halves share at most the
      // middle column, which is its own mirror
      const std::int32_t mirrorFrom = std::max(W - last, 0), mirrorEnd = std::min(W + 1, width);
      if (mirrorFrom < mirrorEnd && W - mirrorFrom < width) {
        kernels.copyReversed(row + mirrorFrom, row + (W - mirrorFrom), mirrorEnd - mirrorFrom);
      } else {
        for (std::uint32_t r = firstRun; r < endRun; ++r) {  // a buffer narrower than the face's left half
          const RoundedRun& run = rows.runs[r];
          fill(row, W - run.end + 1, W - run.from + 1, palette[run.slot]);
        }
      }
      fill(row, W + 1, width, cleared);  // a buffer wider than the face
      continue;
    }

    for (std::uint32_t r = firstRun; r < endRun; ++r) {
      const RoundedRun& run = rows.runs[r];
      Color color;
      switch (run.kind) {
        case RunKind::kCleared: color = cleared; break;
        case RunKind::kDark: color = dark; break;
        case RunKind::kBase: color = baseRow; break;
        case RunKind::kHighlight: color = highlightRow; break;
        case RunKind::kGlow: color = gradient(glow[static_cast<std::size_t>(run.param)]); break;
        case RunKind::kGlowHighlight:
          color = gradient(BlendPlain(bright, highlightColor, 4 * run.param));
          break;
        case RunKind::kShade:
          // edge shading, from black towards the base: a step per column
          if (shadesTabled && towardsBright == 0) {
            // no gradient on this row: the steps' colours straight from the
            // table, and the mirror from the table reversed
            const std::int32_t from = std::max(run.from, 0), end = std::min(run.end, width);
            if (from < end) {
              std::memcpy(row + from, shadeByStep.data() + run.param + from,
                          static_cast<std::size_t>(end - from) * sizeof(Color));
            }
            // column x = W - i takes step param + W - x
            const std::int32_t mirrorFrom = std::max(W - run.end + 1, 0), mirrorEnd = std::min(W - run.from + 1, width);
            if (mirrorFrom < mirrorEnd) {
              std::memcpy(row + mirrorFrom, shadeReversed.data() + (2 * R - 1 - run.param - W + mirrorFrom),
                          static_cast<std::size_t>(mirrorEnd - mirrorFrom) * sizeof(Color));
            }
            continue;
          }
          for (std::int32_t i = run.from; i < run.end; ++i) {
            const std::int32_t step = run.param + i;
            const Color shaded = gradient(shadesTabled ? shadeByStep[static_cast<std::size_t>(step)] : shadeOf(step));
            if (i < width) row[i] = shaded;
            if (W - i >= 0 && W - i < width) row[W - i] = shaded;
          }
          continue;
      }
      fill(row, run.from, run.end, color);
      fill(row, W - run.end + 1, W - run.from + 1, color);  // the mirror
    }
    fill(row, W + 1, width, cleared);  // a buffer wider than the face
  }
  return refused;
}

Status DrawRoundedButton(Surface& surface, const FaceView& view, eState state, PaintOutcome& outcome, eStyle style,
                         RoundedLook look) {
  const auto face = PickRoundedFace(surface, view, state);
  if (!face) return Status::Ok();
  const auto [W, H, base] = *face;
  const std::int32_t R = *CornerRadiusOf(*FindStyle(style), W, H);
  outcome.cornerRadius = R;  // kept even if the paint fails
  std::optional<FaceCache> local;
  VITREL_TRY(PaintRoundedFace(surface, view, W, H, base, R, look, CacheOf(view, local).rounded));
  outcome.painted = true;
  return Status::Ok();
}

}  // namespace vitrel::detail

#include <vitrel/render/rounded_face.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <vitrel/base/numeric.h>
#include <vitrel/render/face_cache.h>
#include <vitrel/render/pixel_fill.h>
#include <vitrel/render/row_kernels.h>
#include <vitrel/render/styles.h>

namespace vitrel::detail {

namespace {

// How BlendColors limits a percentage: below 0 is 0, above 100 is 100.
inline std::int32_t LimitPercentage(std::int32_t p) { return std::clamp(p, 0, 100); }

// floor(k * step / divisor) for k = 0, 1, 2, ... (step >= 0, divisor >= 1),
// each from the one before without a division.
class SteppedQuotient {
 public:
  SteppedQuotient(std::int32_t step, std::int32_t divisor)
      : mStepQuotient(step / divisor), mStepRemainder(step % divisor), mStep(step), mDivisor(divisor) {}
  [[nodiscard]] std::int32_t Value() const { return mQuotient; }
  void Next() {
    mQuotient += mStepQuotient;
    mRemainder += mStepRemainder;
    if (mRemainder >= mDivisor) {
      mRemainder -= mDivisor;
      ++mQuotient;
    }
  }
  // Steps back to k - 1.
  void Previous() {
    mQuotient -= mStepQuotient;
    mRemainder -= mStepRemainder;
    if (mRemainder < 0) {
      mRemainder += mDivisor;
      --mQuotient;
    }
  }
  // Starts again at k.
  void Seek(std::int32_t k) {
    const std::int64_t product = std::int64_t{k} * mStep;
    mQuotient = static_cast<std::int32_t>(product / mDivisor);
    mRemainder = static_cast<std::int32_t>(product % mDivisor);
  }

 private:
  std::int32_t mStepQuotient, mStepRemainder, mStep, mDivisor;
  std::int32_t mQuotient = 0, mRemainder = 0;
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

// Whether a paint works Crystal's shades out into tables (of
// ShadeColours(R) colours) rather than per pixel: for every radius a face
// up to a few thousand pixels high takes.
constexpr std::int32_t kTabledShadeSteps = 2 * 1024;
[[nodiscard]] constexpr bool ShadesTabled(RoundedLook look, std::int32_t R) {
  return look == RoundedLook::kSideShading && 2 * R <= kTabledShadeSteps;
}
[[nodiscard]] constexpr std::size_t ShadeColours(std::int32_t R) { return 4 * static_cast<std::size_t>(std::max(R, 0)); }

// One paint of a rounded face: what it works out once, then each row.
class RoundedPaint {
 public:
  RoundedPaint(const Surface& surface, const FaceView& view, std::int32_t W, std::int32_t H, Color base,
               std::int32_t R, RoundedLook look, Color* shades)
      : mW(W),
        mH(H),
        mR(R),
        mLook(look),
        mWidth(surface.Width()),
        // Every blend of the face mixes plain colours: system colours are
        // translated here once, as the colour helpers would on every call.
        mBase(PlainColor(view.translator, base)),
        mBright(PlainColor(view.translator, view.colorBright)),
        mDark(BlendPlain(Color(), mBase, 50)),
        // What the painter does not set is the background again: a frame
        // depends only on what is painted now, never on what an earlier
        // frame left there.
        mCleared(surface.ClearedColor()),
        mKernels(ChosenKernels()),
        mShades(shades) {
    TableLookColours();
  }

  // Row j of the face, whatever the buffer's width against the face's:
  // the runs [first, end) of its left half and their mirrors.
  void PaintRow(Color* row, std::int32_t j, const RoundedRun* first, const RoundedRun* end, const RoundedRow& runs) {
    SetColoursOf(j);
    const RowColours& colours = mColours;
    if (mLook == RoundedLook::kRadialGlow) {
      PaintGlowRow(row, first, end, runs, colours);
    } else {
      PaintShadedRow(row, first, end, colours);
    }
    FillClipped(row, mW + 1, mWidth, mWidth, mCleared);  // a buffer wider than the face
  }
  // Row j of Crystal's face in closed form.
  [[gnu::always_inline]] void PaintShadedRow(Color* row, std::int32_t j, const ShadedRow& stretches) {
    SetColoursOf(j);
    const RowColours& colours = mColours;
    FillMirrored(row, 0, stretches.darkFrom, stretches.end, mCleared);
    FillMirrored(row, stretches.darkFrom, stretches.faceFrom, stretches.end, mDark);
    if (stretches.faceFrom < stretches.shadeEnd) {
      PaintShade(row, {stretches.faceFrom, stretches.shadeEnd, RunKind::kShade, kSlotCleared, stretches.shadeStart},
                 colours.towardsBright);
    }
    FillMirrored(row, stretches.shadeEnd, stretches.highlightFrom, stretches.end, colours.baseRow);
    FillMirrored(row, stretches.highlightFrom, stretches.end, stretches.end, colours.highlightRow);
    FillClipped(row, mW + 1, mWidth, mWidth, mCleared);  // a buffer wider than the face
  }
  // A row of a buffer taller than the face.
  void PaintBelowFace(Color* row) const { FillClipped(row, 0, mWidth, mWidth, mCleared); }

 private:
  // The colours of one row: the lower half's gradient towards ColorBright
  // (a blend of 0 % changes nothing) and the plain runs' colours.
  struct RowColours {
    std::int32_t towardsBright;
    Color highlight;     // the white highlight's colour before the gradient
    Color baseRow;       // the face, after the gradient
    Color highlightRow;  // the highlight, after the gradient
  };

  // Per paint: Crystal's shading of the base by shade step (below 100 %),
  // and IceBlock's glow over the base by distance step.
  void TableLookColours() {
    if (mShadesTabled) {
      // ShadeOf's percentages, step by step (R >= 1 when there are any),
      // blended a block at a time; the reversed table is the same mirrored
      SteppedQuotient percent(50, std::max(mR, 1));
      constexpr std::int32_t kBlock = 64;
      std::array<std::int32_t, kBlock> percents;
      for (std::int32_t from = 0; from < 2 * mR; from += kBlock) {
        const std::int32_t count = std::min(kBlock, 2 * mR - from);
        for (std::int32_t k = 0; k < count; ++k, percent.Next()) {
          percents[static_cast<std::size_t>(k)] = std::min(percent.Value(), 100);
        }
        mKernels.blendPercents(ShadeByStep() + from, Color(), mBase, percents.data(), count);
      }
      if (mR > 0) mKernels.copyReversed(ShadeReversed(), ShadeByStep() + 2 * mR - 1, 2 * mR);
    }
    if (mLook == RoundedLook::kRadialGlow) mKernels.blendSteps(mGlow.data(), mBright, mBase, 0, 25);
  }

  [[nodiscard]] Color ShadeOf(std::int32_t step) const {
    return BlendPlain(Color(), mBase, std::min((step * 50) / mR, 100));
  }
  [[nodiscard]] Color Gradient(Color c, std::int32_t towardsBright) const {
    return towardsBright != 0 ? BlendPlain(c, mBright, towardsBright) : c;
  }

  // The inner shape has points only when R >= 1 and H >= 4, so the
  // divisions are guarded for the rows without any.
  // Kept in a member, field by field, and read there. The rows come in
  // order, or (IceBlock) upwards from the top and downwards from the
  // bottom by turns, so the percentages follow them without a division per
  // row: (j - H / 2) * 100 / (H / 2), limited, is j * 100 / (H / 2) - 100
  // limited (truncation and flooring differ only below 0).
  [[gnu::always_inline]] void SetColoursOf(std::int32_t j) {
    const std::int32_t halfH = mH / 2;
    if (j != mNextRow && j == mNextRowUp && halfH != 0) {
      // the bottom rows, upwards: the highlight lies in rows 2 ... R only
      const std::int32_t towardsBright = LimitPercentage(mTowardsBrightUp.Value() - 100);
      mTowardsBrightUp.Previous();
      mNextRowUp = j - 1;
      const std::int32_t highlightPercent = mR != 0 && j <= mR ? (j * 60) / mR : 0;
      SetColours(j, towardsBright, highlightPercent);
      return;
    }
    if (j != mNextRow) {
      if (halfH != 0) mTowardsBright.Seek(j);
      if (mR != 0) mHighlightPercent.Seek(j);
    }
    mNextRow = j + 1;
    const std::int32_t towardsBright = LimitPercentage(halfH != 0 ? mTowardsBright.Value() - 100 : 0);
    const std::int32_t highlightPercent = mHighlightPercent.Value();
    mTowardsBright.Next();
    mHighlightPercent.Next();
    SetColours(j, towardsBright, highlightPercent);
  }
  void SetColours(std::int32_t j, std::int32_t towardsBright, std::int32_t highlightPercent) {
    mColours.towardsBright = towardsBright;
    mColours.baseRow = Gradient(mBase, towardsBright);
    // The highlight lies in rows 2 ... R only; below them its colours are
    // never read.
    if (mR != 0 && j <= mR) {
      const Color highlight = BlendPlain(Color(0xFFFFFF), mBase, LimitPercentage(highlightPercent));
      mColours.highlight = highlight;
      mColours.highlightRow = Gradient(highlight, towardsBright);
    } else {
      mColours.highlight = mBase;
      mColours.highlightRow = mColours.baseRow;
    }
  }

  // IceBlock: the glow cuts a row into many short runs. The row's colours
  // are worked out first, in a palette; the left half is written run by
  // run, and the right half is the left one mirrored: a reversed copy of
  // the half costs a few vector steps, where writing each short run's
  // mirror costs a store per run.
  void PaintGlowRow(Color* row, const RoundedRun* first, const RoundedRun* end, const RoundedRow& runs,
                    const RowColours& colours) {
    const Color* const palette = FillPalette(runs, colours);
    const std::int32_t last = mW / 2;
    const std::int32_t halfEnd = std::min(last + 1, mWidth);
    mKernels.paintHalfRow(row, first, end, palette, halfEnd, mWidth);
    if (MirrorsByCopy()) {
      MirrorRow(row);
      return;
    }
    for (const RoundedRun* run = first; run != end; ++run) {  // a buffer narrower than the left half
      FillClipped(row, mW - run->end + 1, mW - run->from + 1, mWidth, palette[run->slot]);
    }
  }

  // Whether the right half is the left one copied: column x = W - i takes
  // column i, and every column the mirror sets lies in the buffer's left
  // half.
  [[nodiscard]] bool MirrorsByCopy() const {
    const std::int32_t last = mW / 2;
    const std::int32_t mirrorFrom = std::max(mW - last, 0), mirrorEnd = std::min(mW + 1, mWidth);
    return mirrorFrom < mirrorEnd && mW - mirrorFrom < mWidth;
  }
  // The two halves share at most the middle column, which is its own
  // mirror.
  void MirrorRow(Color* row) const {
    const std::int32_t mirrorFrom = std::max(mW - mW / 2, 0), mirrorEnd = std::min(mW + 1, mWidth);
    mKernels.copyReversed(row + mirrorFrom, row + (mW - mirrorFrom), mirrorEnd - mirrorFrom);
  }

  // Gradient(glow[d]) and Gradient(BlendPlain(bright, highlight, 4 * d))
  // for the steps d the row has, beside the plain runs' colours. The rows
  // of the upper half and those of the lower one, which come in turn, keep
  // palettes of their own.
  [[nodiscard]] const Color* FillPalette(const RoundedRow& rowRuns, const RowColours& colours) {
    const std::int32_t towards = colours.towardsBright;
    std::array<Color, kPaletteSize>& palette = mPalettes[towards != 0 ? 1 : 0];
    palette[kSlotCleared] = mCleared;
    palette[kSlotDark] = mDark;
    palette[kSlotBase] = colours.baseRow;
    palette[kSlotHighlight] = colours.highlightRow;
    const std::int32_t glowFrom = rowRuns.leastGlow;
    const std::int32_t highlightFrom = rowRuns.leastGlowHighlight;
    Color* const glowRow = palette.data() + kSlotGlow + glowFrom;
    Color* const glowHighlightRow = palette.data() + kSlotGlowHighlight + highlightFrom;
    if (glowFrom < 25) {
      if (towards != 0) {
        mKernels.blendAll(glowRow, mGlow.data() + glowFrom, 25 - glowFrom, mBright, towards);
      } else if (glowFrom < mPlainGlowFrom) {
        // the upper half's rows all take the glow unblended: only the steps
        // no row before has set are copied
        for (std::int32_t d = glowFrom; d < mPlainGlowFrom; ++d) glowRow[d - glowFrom] = mGlow[static_cast<std::size_t>(d)];
        mPlainGlowFrom = glowFrom;
      }
    }
    if (rowRuns.highlightAsFace) {  // the face's colours in the highlight's slots, from leastGlowHighlight on
      palette[kSlotHighlight] = colours.baseRow;
      for (std::int32_t d = highlightFrom; d < 25; ++d) glowHighlightRow[d - highlightFrom] = glowRow[d - glowFrom];
      return palette.data();
    }
    if (highlightFrom < 25) {
      mKernels.blendSteps(glowHighlightRow, mBright, colours.highlight, highlightFrom, 25 - highlightFrom);
      if (towards != 0) mKernels.blendAll(glowHighlightRow, glowHighlightRow, 25 - highlightFrom, mBright, towards);
    }
    return palette.data();
  }

  // Columns [from, end) of the left half and their mirror; a stretch that
  // reaches the middle (halfEnd) and its mirror meet, and are one fill.
  [[gnu::always_inline]] void FillMirrored(Color* row, std::int32_t from, std::int32_t end, std::int32_t halfEnd, Color color) const {
    if (from >= end) return;
    if (end == halfEnd) {
      FillClipped(row, from, mW - from + 1, mWidth, color);
      return;
    }
    FillClipped(row, from, end, mWidth, color);
    FillClipped(row, mW - end + 1, mW - from + 1, mWidth, color);
  }

  // Crystal: each run in its colour and its mirror, the shaded sides a
  // step per column; the run through the middle and its mirror meet, and
  // are one fill.
  void PaintShadedRow(Color* row, const RoundedRun* first, const RoundedRun* end, const RowColours& colours) {
    for (const RoundedRun* run = first; run != end; ++run) {
      Color color;
      switch (run->kind) {
        case RunKind::kCleared: color = mCleared; break;
        case RunKind::kDark: color = mDark; break;
        case RunKind::kBase: color = colours.baseRow; break;
        case RunKind::kHighlight: color = colours.highlightRow; break;
        case RunKind::kGlow: color = Gradient(mGlow[static_cast<std::size_t>(run->param)], colours.towardsBright); break;
        case RunKind::kGlowHighlight:
          color = Gradient(BlendPlain(mBright, colours.highlight, 4 * run->param), colours.towardsBright);
          break;
        case RunKind::kShade:
          PaintShade(row, *run, colours.towardsBright);
          continue;
      }
      if (run->end == mW / 2 + 1) {
        FillClipped(row, run->from, mW - run->from + 1, mWidth, color);  // with its mirror
        continue;
      }
      FillClipped(row, run->from, run->end, mWidth, color);
      FillClipped(row, mW - run->end + 1, mW - run->from + 1, mWidth, color);  // the mirror
    }
  }

  // Edge shading, from black towards the base: a step per column.
  void PaintShade(Color* row, const RoundedRun& run, std::int32_t towardsBright) {
    if (mShadesTabled) {
      // the steps' colours straight from the table, and the mirror from the
      // table reversed; the lower half blends them towards ColorBright
      const auto put = [&](Color* to, const Color* from, std::int32_t count) {
        if (towardsBright == 0) {
          std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(Color));
        } else {
          mKernels.blendAll(to, from, count, mBright, towardsBright);
        }
      };
      const std::int32_t from = std::max(run.from, 0), end = std::min(run.end, mWidth);
      if (from < end) put(row + from, ShadeByStep() + run.param + from, end - from);
      // column x = W - i takes step param + W - x
      const std::int32_t mirrorFrom = std::max(mW - run.end + 1, 0), mirrorEnd = std::min(mW - run.from + 1, mWidth);
      if (mirrorFrom < mirrorEnd) {
        put(row + mirrorFrom, ShadeReversed() + (2 * mR - 1 - run.param - mW + mirrorFrom), mirrorEnd - mirrorFrom);
      }
      return;
    }
    for (std::int32_t i = run.from; i < run.end; ++i) {
      const std::int32_t step = run.param + i;
      const Color shaded = Gradient(ShadeOf(step), towardsBright);
      if (i < mWidth) row[i] = shaded;
      if (mW - i >= 0 && mW - i < mWidth) row[mW - i] = shaded;
    }
  }

  const std::int32_t mW, mH, mR;
  const RoundedLook mLook;
  const std::int32_t mWidth;  // the buffer's
  const Color mBase, mBright, mDark, mCleared;
  const RowKernels& mKernels;
  const bool mShadesTabled = ShadesTabled(mLook, mR);
  // Crystal's shade tables (ShadeColours of them), when tabled: only their
  // 2 R entries each are ever set or read.
  Color* const mShades;
  [[nodiscard]] Color* ShadeByStep() { return mShades; }
  [[nodiscard]] Color* ShadeReversed() { return mShades + 2 * mR; }
  std::array<Color, 25> mGlow{};
  // the colours of one row's runs: the upper half's rows', which take the
  // glow unblended, and the lower half's
  std::array<std::array<Color, kPaletteSize>, 2> mPalettes;
  std::int32_t mPlainGlowFrom = 25;  // the upper palette's glow slots hold mGlow from this step on
  RowColours mColours{};                     // the row being painted
  // j * 100 / (H / 2) and j * 60 / R for the next row (their divisors are
  // 1 where those are 0 and they are not read)
  SteppedQuotient mTowardsBright{100, std::max(mH / 2, 1)}, mHighlightPercent{60, std::max(mR, 1)};
  std::int32_t mNextRow = 0;
  // the same percentage for the row above the last one painted from the
  // bottom up, starting at the bottom row
  SteppedQuotient mTowardsBrightUp = [this] {
    SteppedQuotient up{100, std::max(mH / 2, 1)};
    up.Seek(std::max(mH, 0));
    return up;
  }();
  std::int32_t mNextRowUp = mH;
};

}  // namespace

Status PaintRoundedFace(Surface& surface, const FaceView& view, std::int32_t W, std::int32_t H, Color base,
                        std::int32_t R, RoundedLook look, RoundedRows& rows) {
  // grown at most to the largest radius this cache has painted; what a
  // paint reads of the tables it has set first
  if (ShadesTabled(look, R) && rows.shades.size() < ShadeColours(R)) rows.shades.resize(ShadeColours(R));
  RoundedPaint paint(surface, view, W, H, base, R, look, rows.shades.data());
  // A row is one operation (kFaceRow). The rows are admitted first: when
  // all are, every pixel is set here and the frame shown before need not be
  // copied back; a refused row leaves the rows before it painted and the
  // rest as they were.
  Status refused;
  const auto admitted = static_cast<std::int32_t>(surface.AdmitRun(SurfaceOp::kFaceRow, surface.Height(), refused));
  const bool repaintsAll = admitted == surface.Height();
  // Each row is written as soon as its runs are worked out.
  class Rows final : public RowSink {
   public:
    Rows(Surface& surface, RoundedPaint& paint, bool repaintsAll)
        : mSurface(surface), mPaint(paint), mRepaintsAll(repaintsAll) {}
    Status Row(std::int32_t j, const RoundedRun* first, const RoundedRun* end, const RoundedRow& runs) override {
      VITREL_TRY_ASSIGN(Color* const row, mSurface.AdmittedRow(j, mRepaintsAll));
      mPaint.PaintRow(row, j, first, end, runs);
      return Status::Ok();
    }
    Status Shaded(std::int32_t j, const ShadedRow& stretches) override {
      VITREL_TRY_ASSIGN(Color* const row, mSurface.AdmittedRow(j, mRepaintsAll));
      mPaint.PaintShadedRow(row, j, stretches);
      return Status::Ok();
    }

   private:
    Surface& mSurface;
    RoundedPaint& mPaint;
    const bool mRepaintsAll;
  } sink(surface, paint, repaintsAll);
  VITREL_TRY(WorkOutRows(rows, W, H, R, look, admitted, sink));
  for (std::int32_t j = std::max(H + 1, 0); j < admitted; ++j) {  // a buffer taller than the face
    VITREL_TRY_ASSIGN(Color* const row, surface.AdmittedRow(j, repaintsAll));
    paint.PaintBelowFace(row);
  }
  return refused;
}

Status DrawRoundedButton(Surface& surface, const FaceView& view, eState state, PaintOutcome& outcome, eStyle style) {
  const RoundedFace* rounded = RoundedFaceOf(style);
  if (rounded == nullptr) {
    return InvalidArgument("style " + std::to_string(static_cast<std::int32_t>(style)) + " has no rounded face");
  }
  const auto face = PickRoundedFace(surface, view, state);
  if (!face) return Status::Ok();
  const auto [W, H, base] = *face;
  const std::int32_t R = CornerRadiusOf(*rounded, W, H);
  outcome.cornerRadius = R;  // kept even if the paint fails
  std::optional<FaceCache> local;
  VITREL_TRY(PaintRoundedFace(surface, view, W, H, base, R, rounded->look, CacheOf(view, local).rounded));
  outcome.painted = true;
  return Status::Ok();
}

}  // namespace vitrel::detail

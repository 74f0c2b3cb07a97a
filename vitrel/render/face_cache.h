#pragma once

// Private to the renderers: what a FaceCache holds.

#include <cstdint>
#include <optional>
#include <vector>

#include <vitrel/base/numeric.h>
#include <vitrel/base/status.h>
#include <vitrel/render/face.h>
#include <vitrel/render/planned_paint.h>
#include <vitrel/render/rounded_rows.h>

namespace vitrel::detail {

struct FaceCacheData {
  // The planned paints' storage.
  PlanStorage plan;
  // The rounded faces' rows for the last size they painted.
  RoundedRows rounded;
};

// The view's cache, or `local` made on the spot when the view has none.
inline FaceCacheData& CacheOf(const FaceView& view, std::optional<FaceCache>& local) {
  if (view.cache != nullptr) return view.cache->Data();
  return local.emplace().Data();
}

// Paints an XP-style face through a plan: `paintFace(paint, W, H)` with W
// and H the face's last column and row. Every operation of those styles
// starts and ends at the edges, the corners' pixels or the glow's side
// strips. What was drawn stays when an operation fails.
template <typename PaintFace>
Status PaintPlannedFace(Surface& surface, const FaceView& view, PaintOutcome& outcome, PaintFace&& paintFace) {
  const std::int32_t H = RoundToInt(view.scaleHeight - 1.0f);
  const std::int32_t W = RoundToInt(view.scaleWidth - 1.0f);
  std::optional<FaceCache> local;
  PlannedPaint paint(surface, CacheOf(view, local).plan, {0, 1, 2, 3, W - 2, W - 1, W, W + 1});
  const Status painted = paintFace(paint, W, H);
  VITREL_TRY(paint.Finish());
  VITREL_TRY(painted);
  outcome.painted = true;
  return Status::Ok();
}

}  // namespace vitrel::detail

#pragma once

// Private to the renderers: what a FaceCache holds.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <vitrel/base/enums.h>
#include <vitrel/render/image.h>
#include <vitrel/render/styles.h>
#include <vitrel/render/surface.h>

#include <vitrel/base/numeric.h>
#include <vitrel/base/status.h>
#include <vitrel/render/face.h>
#include <vitrel/render/planned_paint.h>
#include <vitrel/render/rounded_rows.h>

namespace vitrel::detail {

// A face as a style painted it, before the caption and the picture.
struct KeptFace {
  FaceKey look;  // of the view it was painted under
  eState state{};
  bool painted = false;  // holds pixels; else only seen once
  std::uint64_t lastUse = 0;
  std::optional<std::int32_t> cornerRadius;
  Image pixels;
};

// The faces of one buffer size, kept so that a redraw whose caption,
// picture or frame is new only composites those onto a copy. A face is kept
// the second time it is painted: a look seen once, as a window being
// resized shows, costs nothing more than its paint.
class FaceStore {
 public:
  // The most pixel bytes the kept faces hold together: every state at a
  // few hundred pixels a side. A face larger than that is never kept.
  static constexpr std::size_t kMaxBytes = std::size_t{2} << 20;

  [[nodiscard]] const KeptFace* Find(const FaceKey& look, eState state);
  // Notes a face just painted under `look` into `surface`, and keeps its
  // pixels when it was painted before.
  void Painted(const FaceKey& look, eState state, const Surface& surface, std::optional<std::int32_t> cornerRadius);
  [[nodiscard]] std::size_t Bytes() const;

 private:
  // A change of size drops every face: they are kept for one size at a time.
  void Settle(const FaceKey& look);

  int mWidth = -1;
  int mHeight = -1;
  std::uint64_t mUses = 0;
  std::vector<KeptFace> mFaces;
};

struct FaceCacheData {
  // The planned paints' storage.
  PlanStorage plan;
  // The rounded faces' rows for the last size they painted.
  RoundedRows rounded;
  FaceStore faces;
};

// The view's cache, or `local` made on the spot when the view has none.
inline FaceCacheData& CacheOf(const FaceView& view, std::optional<FaceCache>& local) {
  if (view.cache != nullptr) return view.cache->Data();
  return local.emplace().Data();
}

// The columns a planned face of last column W cuts its rows at.
[[nodiscard]] std::array<std::int32_t, 8> PlanCutsOf(const PlannedFace& face, std::int32_t W);

// Paints a planned style's face through a plan: `paintFace(paint, W, H)`
// with W and H the face's last column and row, the plan cut where the
// style's row says its operations start and end. What was drawn stays when
// an operation fails.
template <typename PaintFace>
Status PaintPlannedFace(eStyle style, Surface& surface, const FaceView& view, PaintOutcome& outcome,
                        PaintFace&& paintFace) {
  const PlannedFace* planned = PlannedFaceOf(style);
  if (planned == nullptr) {
    return InvalidArgument("style " + std::to_string(static_cast<std::int32_t>(style)) + " has no plan");
  }
  const std::int32_t H = RoundToInt(view.scaleHeight - 1.0f);
  const std::int32_t W = RoundToInt(view.scaleWidth - 1.0f);
  std::optional<FaceCache> local;
  PlannedPaint paint(surface, CacheOf(view, local).plan, PlanCutsOf(*planned, W));
  const Status painted = paintFace(paint, W, H);
  VITREL_TRY(paint.Finish());
  VITREL_TRY(painted);
  outcome.painted = true;
  return Status::Ok();
}

}  // namespace vitrel::detail

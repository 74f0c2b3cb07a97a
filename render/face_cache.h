#pragma once

// Private to the renderers: what a FaceCache holds.

#include <cstdint>
#include <optional>
#include <vector>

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

}  // namespace vitrel::detail

#pragma once

// Private to the renderers: what a FaceCache holds.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <vitrel/base/enums.h>
#include <vitrel/render/colour.h>
#include <vitrel/render/image.h>
#include <vitrel/render/styles.h>
#include <vitrel/render/surface.h>

#include <vitrel/base/numeric.h>
#include <vitrel/base/status.h>
#include <vitrel/render/face.h>
#include <vitrel/render/planned_paint.h>
#include <vitrel/render/rounded_rows.h>

namespace vitrel::detail {

// A look as every control can share it: the face key with the answers of
// its translator in place of the translator, whose identity and generation
// are one host's. Two buttons of the same size, style and colours under
// hosts that translate alike have the same look.
struct SharedLook {
  // Of the fields below, first so that two looks that differ mostly part at
  // once: stores compare many looks that are not the one asked for.
  std::size_t hash = 0;
  FaceKey face;  // its translator null and its generation 0
  std::array<std::optional<Color>, SystemColorTable::kCount> palette{};

  friend bool operator==(const SharedLook&, const SharedLook&) = default;
};
[[nodiscard]] SharedLook ShareableLook(const FaceKey& key);

// A face as a style painted it, before the caption and the picture; never
// changed once kept, so that a control on any thread may paste it.
struct KeptFace {
  std::optional<std::int32_t> cornerRadius;
  Image pixels;
};

// The faces every control of the process shares, kept so that a redraw whose
// caption, picture or frame is new only composites those onto a copy. A face
// is kept the second time it is painted, by any control: a look seen once,
// as a window being resized shows, costs nothing more than its paint. Safe
// to use from any thread.
class FaceStore {
 public:
  // The most pixel bytes the kept faces hold together, and the most one face
  // may hold: every state of a few dozen looks at a few hundred pixels a
  // side.
  static constexpr std::size_t kMaxBytes = std::size_t{4} << 20;
  static constexpr std::size_t kMaxFaceBytes = kMaxBytes / 2;

  [[nodiscard]] std::shared_ptr<const KeptFace> Find(const SharedLook& look, eState state);
  [[nodiscard]] std::shared_ptr<const KeptFace> Find(const FaceKey& look, eState state) {
    return Find(ShareableLook(look), state);
  }
  // Notes a face just painted under `look` into `surface`, and keeps its
  // pixels when it was painted before.
  void Painted(const SharedLook& look, eState state, const Surface& surface, std::optional<std::int32_t> cornerRadius);
  void Painted(const FaceKey& look, eState state, const Surface& surface, std::optional<std::int32_t> cornerRadius) {
    Painted(ShareableLook(look), state, surface, cornerRadius);
  }
  [[nodiscard]] std::size_t Bytes() const;
  void Clear();

 private:
  struct Entry {
    SharedLook look;
    eState state{};
    std::uint64_t lastUse = 0;
    std::shared_ptr<const KeptFace> face;  // null while seen only once
  };
  // The looks noted, kept or not, at most: a note costs no pixels.
  static constexpr std::size_t kMaxEntries = 256;

  Entry* EntryOf(const SharedLook& look, eState state);
  std::size_t BytesLocked() const;
  // Makes room for `bytes` more, and for one more entry.
  void MakeRoom(std::size_t bytes);

  mutable std::mutex mMutex;
  std::uint64_t mUses = 0;
  std::vector<Entry> mEntries;
};

// Whether a face of this size is worth keeping: a copy of it beats painting
// it only while the face and the frame it is copied into both stay in the
// cache the copy runs in (the core's second level); beyond that the copy
// streams from memory, and painting the face again is as fast or faster,
// unless the style says its paint is slower still (StyleRow::
// paintsSlowerThanACopy).
[[nodiscard]] bool FacePays(int width, int height);
// The bytes of that cache: the processor's, or 1 MiB where it does not say.
[[nodiscard]] std::size_t CopyCacheBytes();

// The process's faces.
[[nodiscard]] FaceStore& SharedFaces();

struct FaceCacheData {
  // The planned paints' storage.
  PlanStorage plan;
  // The rounded faces' room for a row's runs, and every row's runs for the
  // last size painted of the faces that keep them (WorkOutRows).
  RoundedRows rounded;
  // The shareable look of the last face key this cache painted under,
  // worked out again only when that key changes: the translator's answers
  // cost a call each. The control's translator outlives its cache.
  const SharedLook& LookOf(const FaceKey& key) {
    if (!lookKnown || !(lookKey == key)) {
      look = ShareableLook(key);
      lookKey = key;
      lookKnown = true;
    }
    return look;
  }
  FaceKey lookKey;
  SharedLook look;
  bool lookKnown = false;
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

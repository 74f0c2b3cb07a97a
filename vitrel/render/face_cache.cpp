#include <vitrel/render/face_cache.h>

#include <algorithm>

#include <vitrel/render/styles.h>

namespace vitrel {

FaceCache::FaceCache() : mData(std::make_unique<detail::FaceCacheData>()) {}
FaceCache::~FaceCache() = default;
FaceCache::FaceCache(FaceCache&&) noexcept = default;
FaceCache& FaceCache::operator=(FaceCache&&) noexcept = default;

namespace detail {

namespace {

std::size_t BytesOf(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(Color);
}

}  // namespace

std::array<std::int32_t, 8> PlanCutsOf(const PlannedFace& face, std::int32_t W) {
  std::array<std::int32_t, 8> cuts{};
  for (std::size_t k = 0; k < 4; ++k) {
    cuts[k] = face.fromFirst[k];
    cuts[4 + k] = W + face.fromLast[k];
  }
  return cuts;
}

void FaceStore::Settle(const FaceKey& look) {
  if (look.bufferWidth == mWidth && look.bufferHeight == mHeight) return;
  mWidth = look.bufferWidth;
  mHeight = look.bufferHeight;
  mFaces.clear();
}

const KeptFace* FaceStore::Find(const FaceKey& look, eState state) {
  Settle(look);
  for (KeptFace& face : mFaces) {
    if (face.painted && face.state == state && face.look == look) {
      face.lastUse = ++mUses;
      return &face;
    }
  }
  return nullptr;
}

void FaceStore::Painted(const FaceKey& look, eState state, const Surface& surface,
                        std::optional<std::int32_t> cornerRadius) {
  Settle(look);
  const Image& image = surface.Pixels();
  const std::size_t bytes = BytesOf(image.width, image.height);
  if (bytes > kMaxBytes || bytes == 0) return;
  auto seen = std::find_if(mFaces.begin(), mFaces.end(), [&](const KeptFace& face) {
    return face.lastUse != 0 && face.state == state && face.look == look;
  });
  if (seen == mFaces.end()) {
    // First seen: noted without pixels, in the slot used longest ago, or a
    // new one while all of them fit the budget.
    const std::size_t limit = kMaxBytes / bytes;
    if (mFaces.size() < limit) {
      seen = mFaces.emplace(mFaces.end());
    } else {
      seen = std::min_element(mFaces.begin(), mFaces.end(),
                              [](const KeptFace& a, const KeptFace& b) { return a.lastUse < b.lastUse; });
    }
    seen->look = look;
    seen->state = state;
    seen->painted = false;
    seen->lastUse = ++mUses;
    return;
  }
  seen->cornerRadius = cornerRadius;
  seen->pixels.width = image.width;
  seen->pixels.height = image.height;
  seen->pixels.pixels.assign(image.pixels.begin(), image.pixels.end());
  seen->painted = true;
  seen->lastUse = ++mUses;
}

std::size_t FaceStore::Bytes() const {
  std::size_t bytes = 0;
  for (const KeptFace& face : mFaces) bytes += face.pixels.pixels.capacity() * sizeof(Color);
  return bytes;
}

}  // namespace detail

Status PaintStyleFace(const StyleRow& style, Surface& surface, const FaceView& view, eState state,
                      PaintOutcome& outcome, bool keepFaces) {
  if (!keepFaces || view.cache == nullptr) return style.paint(surface, view, state, outcome);
  detail::FaceStore& faces = view.cache->Data().faces;
  const FaceKey& look = view.Face();
  if (const detail::KeptFace* kept = faces.Find(look, state)) {
    outcome.cornerRadius = kept->cornerRadius;
    VITREL_TRY(surface.Paste(kept->pixels));
    outcome.painted = true;
    return Status::Ok();
  }
  VITREL_TRY(style.paint(surface, view, state, outcome));
  if (outcome.painted && !outcome.failureIgnored) faces.Painted(look, state, surface, outcome.cornerRadius);
  return Status::Ok();
}

}  // namespace vitrel

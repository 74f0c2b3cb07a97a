#include <vitrel/render/face_cache.h>

namespace vitrel {

FaceCache::FaceCache() : mData(std::make_unique<detail::FaceCacheData>()) {}
FaceCache::~FaceCache() = default;
FaceCache::FaceCache(FaceCache&&) noexcept = default;
FaceCache& FaceCache::operator=(FaceCache&&) noexcept = default;

}  // namespace vitrel

#include <vitrel/control/frame_cache.h>

#include <algorithm>
#include <utility>

namespace vitrel {

const KeptFrame* FrameCache::Find(const FaceView& view, eState state, const std::shared_ptr<Font>& font,
                                  const PictureRef& picture) {
  if (!mHasKeys || !(mFace == view.Face()) || !(mOverlay == view.Overlay())) {
    mFrames.clear();
    mCaption = view.caption;
    mFace = view.Face();
    mOverlay = view.Overlay();
    mOverlay.caption = mCaption;
    mFont = font;
    mPicture = picture;
    mHasKeys = true;
    return nullptr;
  }
  for (KeptFrame& kept : mFrames) {
    if (kept.state != state) continue;
    kept.lastUse = ++mUses;
    return &kept;
  }
  return nullptr;
}

void FrameCache::Keep(KeptFrame frame, std::size_t limit) {
  if (!mHasKeys || limit == 0) return;
  std::erase_if(mFrames, [&](const KeptFrame& kept) { return kept.state == frame.state; });
  Trim(limit - 1);
  if (mFrames.capacity() < limit) mFrames.reserve(limit);
  frame.lastUse = ++mUses;
  mFrames.push_back(std::move(frame));
  while (mFrames.size() > 1 && Bytes() > kMaxBytes) Trim(mFrames.size() - 1);
}

std::size_t FrameCache::Bytes() const {
  std::size_t bytes = 0;
  for (const KeptFrame& kept : mFrames) {
    if (kept.frame != nullptr) bytes += kept.frame->pixels.size() * sizeof(Color);
  }
  return bytes;
}

void FrameCache::Drop() {
  mFrames.clear();
  mFont = nullptr;
  mPicture = nullptr;
  mHasKeys = false;
}

void FrameCache::Trim(std::size_t limit) {
  while (mFrames.size() > limit) {
    // The one used longest ago goes.
    const auto oldest = std::min_element(mFrames.begin(), mFrames.end(),
                                         [](const KeptFrame& a, const KeptFrame& b) { return a.lastUse < b.lastUse; });
    mFrames.erase(oldest);
  }
}

}  // namespace vitrel

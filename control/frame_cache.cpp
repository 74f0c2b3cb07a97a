/*
 * Holds frames for one look and caption at a time, newest first and one per state; Find sets that
 * key, so it must run before Keep stores anything.
 */
#include <vitrel/control/frame_cache.h>

#include <algorithm>
#include <utility>

namespace vitrel {

const KeptFrame* FrameCache::Find(const FrameLook& look, std::string_view caption, eState state) {
  if (!mHasLook || !(mLook == look) || mCaption != caption) {
    mFrames.clear();
    mLook = look;
    mCaption = caption;
    mHasLook = true;
    return nullptr;
  }
  const auto found = std::find_if(mFrames.begin(), mFrames.end(), [&](const KeptFrame& kept) { return kept.state == state; });
  if (found == mFrames.end()) return nullptr;
  std::rotate(mFrames.begin(), found, found + 1);  // now the newest
  // Points into mFrames, so it holds only until the next Find, Keep or Drop.
  return &mFrames.front();
}

void FrameCache::Keep(KeptFrame frame, std::size_t limit) {
  if (!mHasLook || limit == 0) return;
  std::erase_if(mFrames, [&](const KeptFrame& kept) { return kept.state == frame.state; });
  // Leaves room for the new frame: with limit 3, two older ones stay at most.
  Trim(limit - 1);
  if (mFrames.capacity() < limit) mFrames.reserve(limit);
  mFrames.insert(mFrames.begin(), std::move(frame));
}

void FrameCache::Drop() {
  mFrames.clear();
  mHasLook = false;
}

void FrameCache::Trim(std::size_t limit) {
  if (mFrames.size() > limit) mFrames.resize(limit);
}

}  // namespace vitrel

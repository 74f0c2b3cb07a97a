#include <vitrel/control/frame_cache.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace vitrel {

namespace {

std::size_t BytesOf(const KeptFrame& kept) {
  return kept.frame != nullptr ? kept.frame->pixels.size() * sizeof(Color) : 0;
}

}  // namespace

std::optional<KeptFrame> FrameStore::Find(const FrameLook& look, eState state) {
  const std::lock_guard lock(mMutex);
  for (Entry& entry : mEntries) {
    if (entry.kept.state != state || !(entry.look.get() == &look || entry.look->Matches(look))) continue;
    entry.kept.lastUse = ++mUses;
    return entry.kept;
  }
  return std::nullopt;
}

void FrameStore::Keep(std::shared_ptr<const FrameLook> look, KeptFrame frame) {
  const std::lock_guard lock(mMutex);
  for (auto it = mEntries.begin(); it != mEntries.end();) {
    if (it->kept.state == frame.state && it->look->Matches(*look)) {
      it = mEntries.erase(it);
    } else {
      ++it;
    }
  }
  const std::size_t bytes = BytesOf(frame);
  while (!mEntries.empty() && (mEntries.size() >= kMaxEntries || BytesLocked() + bytes > kMaxBytes)) {
    mEntries.erase(std::min_element(mEntries.begin(), mEntries.end(), [](const Entry& a, const Entry& b) {
      return a.kept.lastUse < b.kept.lastUse;
    }));
  }
  frame.lastUse = ++mUses;
  mEntries.push_back({std::move(look), std::move(frame)});
}

std::size_t FrameStore::BytesLocked() const {
  std::size_t bytes = 0;
  for (const Entry& entry : mEntries) bytes += BytesOf(entry.kept);
  return bytes;
}

std::size_t FrameStore::Bytes() const {
  const std::lock_guard lock(mMutex);
  return BytesLocked();
}

std::size_t FrameStore::Size() const {
  const std::lock_guard lock(mMutex);
  return mEntries.size();
}

void FrameStore::Clear() {
  const std::lock_guard lock(mMutex);
  mEntries.clear();
}

FrameStore& SharedFrames() {
  static FrameStore store;
  return store;
}

const KeptFrame* FrameCache::Find(const FaceView& view, eState state, const std::shared_ptr<Font>& font,
                                  const PictureRef& picture) {
  if (mLook == nullptr || !(mFace == view.Face()) || !(mOverlay == view.Overlay()) || mLook->font != font ||
      mLook->picture != picture) {
    auto look = std::make_shared<FrameLook>();
    look->look = detail::ShareableLook(view.Face());
    look->overlay = view.Overlay();
    look->overlay.caption = {};
    look->caption = view.caption;
    look->captionHash = std::hash<std::string_view>{}(view.caption);
    look->font = font;
    look->picture = picture;
    mFace = view.Face();
    mOverlay = view.Overlay();
    mLook = std::move(look);
    mOverlay.caption = mLook->caption;
  }
  mFound = SharedFrames().Find(*mLook, state);
  return mFound ? &*mFound : nullptr;
}

void FrameCache::Keep(KeptFrame frame) {
  if (mLook == nullptr) return;
  SharedFrames().Keep(mLook, std::move(frame));
}

void FrameCache::Drop() {
  mLook = nullptr;
  mFound.reset();
}

}  // namespace vitrel

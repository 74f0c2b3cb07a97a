#pragma once

// Private to the control: the frames it publishes again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <vitrel/base/enums.h>
#include <vitrel/render/face.h>
#include <vitrel/render/face_cache.h>
#include <vitrel/render/font.h>
#include <vitrel/render/image.h>
#include <vitrel/render/picture.h>

namespace vitrel {

// A finished redraw, and what it left in the control besides its pixels.
struct KeptFrame {
  eState state{};
  std::uint64_t lastUse = 0;
  Frame frame;
  std::optional<std::int32_t> cornerRadius;
  float currentX = 0.0f;  // the buffer's text position after the caption
  float currentY = 0.0f;
};

// What a finished frame depends on, as every control can share it: the
// shareable look of its face and its overlay, the caption a copy of its own
// and the font and picture held, so that none of them is taken for another
// that comes to live at the same address.
struct FrameLook {
  detail::SharedLook look;
  OverlayKey overlay;  // its caption empty: `caption` holds it
  std::string caption;
  std::size_t captionHash = 0;
  std::shared_ptr<Font> font;
  PictureRef picture;

  [[nodiscard]] bool Matches(const FrameLook& other) const {
    return captionHash == other.captionHash && look == other.look && caption == other.caption &&
           overlay == other.overlay;
  }
};

// The frames every control of the process shares: buttons of the same size,
// style, colours, caption and state publish the same frame, as a toolkit's
// pixmap cache serves its styles. Bounded in bytes; the frame used longest
// ago goes first, and one frame larger than the bound is kept alone. Safe
// to use from any thread.
class FrameStore {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{8} << 20;
  // The most frames, whatever their size: a lookup reads every entry.
  static constexpr std::size_t kMaxEntries = 256;

  [[nodiscard]] std::optional<KeptFrame> Find(const FrameLook& look, eState state);
  void Keep(std::shared_ptr<const FrameLook> look, KeptFrame frame);
  [[nodiscard]] std::size_t Bytes() const;
  [[nodiscard]] std::size_t Size() const;
  void Clear();

 private:
  struct Entry {
    std::shared_ptr<const FrameLook> look;  // shared by the states of one look
    KeptFrame kept;
  };
  std::size_t BytesLocked() const;

  mutable std::mutex mMutex;
  std::uint64_t mUses = 0;
  std::vector<Entry> mEntries;
};

// The process's frames.
[[nodiscard]] FrameStore& SharedFrames();

// One control's way into the shared frames: the look of its last view,
// worked out once for as long as the view stays the same, and the frame it
// found last. It holds no frame of its own beyond that one, which the
// control shows.
class FrameCache {
 public:
  // The frame of `state` kept under this view's face and overlay keys, by
  // this control or any other.
  [[nodiscard]] const KeptFrame* Find(const FaceView& view, eState state, const std::shared_ptr<Font>& font,
                                      const PictureRef& picture);
  // Shares a frame drawn under the view last given to Find.
  void Keep(KeptFrame frame);
  void Drop();

 private:
  FaceKey mFace;
  OverlayKey mOverlay;  // its caption is mLook's
  std::shared_ptr<const FrameLook> mLook;
  std::optional<KeptFrame> mFound;
};

}  // namespace vitrel

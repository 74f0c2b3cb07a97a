#pragma once

// Private to the control: the frames it keeps to publish again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <vitrel/base/enums.h>
#include <vitrel/render/face.h>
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

// The frames of the states a control drew most recently under one view. A
// change of view drops them all.
class FrameCache {
 public:
  // The frame of `state`, when one was kept under this view's face and
  // overlay keys, each compared whole; a different view drops every frame and holds the font and
  // picture of the new one, and a copy of its caption.
  [[nodiscard]] const KeptFrame* Find(const FaceView& view, eState state, const std::shared_ptr<Font>& font,
                                      const PictureRef& picture);
  // The most pixel bytes the kept frames hold together, unless one frame
  // alone holds more: every state of a button of a few hundred pixels a
  // side fits, and a button of thousands keeps its newest frame only.
  static constexpr std::size_t kMaxBytes = std::size_t{4} << 20;

  // Keeps a frame drawn under the view last given to Find, at most `limit`
  // frames and kMaxBytes in all; the one used longest ago goes first.
  void Keep(KeptFrame frame, std::size_t limit);
  void Drop();
  void Trim(std::size_t limit);
  [[nodiscard]] std::size_t Size() const { return mFrames.size(); }
  // The pixel bytes of the kept frames.
  [[nodiscard]] std::size_t Bytes() const;

 private:
  FaceKey mFace;
  OverlayKey mOverlay;  // its caption is mCaption
  std::string mCaption;
  std::shared_ptr<Font> mFont;
  PictureRef mPicture;
  bool mHasKeys = false;
  std::uint64_t mUses = 0;
  std::vector<KeptFrame> mFrames;
};

}  // namespace vitrel

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <vitrel/base/enums.h>
#include <vitrel/render/colour.h>
#include <vitrel/render/font.h>
#include <vitrel/render/image.h>
#include <vitrel/render/picture.h>

namespace vitrel {

// Everything besides the state and the caption that decides the pixels of a
// redraw. Font and picture count by identity: neither changes once made,
// and the cache holds both while it keeps frames drawn with them.
struct FrameLook {
  eStyle style{};
  int bufferWidth = 0;
  int bufferHeight = 0;
  float scaleWidth = 0.0f;   // the control's size as the renderer reads it
  float scaleHeight = 0.0f;
  const Font* font = nullptr;
  const Picture* picture = nullptr;
  eAlignment pictureAlignment{};
  Color colorButtonHover;
  Color colorButtonUp;
  Color colorButtonDown;
  Color colorBright;
  std::optional<Color> containerBackColor;
  Color bufferBackColor;
  std::int32_t cornerRadius = 0;     // as left by the last rounded paint
  std::uint64_t colorGeneration = 0;  // of the host's colour translation
  // Member by member, defaulted where it is defined, so that no field is
  // left out of the comparison.
  friend bool operator==(const FrameLook&, const FrameLook&);
};

// A finished redraw, and what it left in the control besides its pixels.
struct KeptFrame {
  eState state{};
  std::uint64_t lastUse = 0;
  Frame frame;
  std::optional<std::int32_t> cornerRadius;
  float currentX = 0.0f;  // the buffer's text position after the caption
  float currentY = 0.0f;
};

// The frames of the states a control drew most recently under one look. A
// change of look drops them all.
class FrameCache {
 public:
  // The frame of `state`, when one was kept under this look and caption;
  // a different look or caption drops every frame and holds the font and
  // picture of the new look.
  [[nodiscard]] const KeptFrame* Find(const FrameLook& look, std::string_view caption, eState state,
                                      const std::shared_ptr<Font>& font, const PictureRef& picture);
  // Keeps a frame drawn under the look last given to Find, at most `limit`
  // frames in all; the one used longest ago goes first.
  void Keep(KeptFrame frame, std::size_t limit);
  void Drop();
  void Trim(std::size_t limit);
  [[nodiscard]] std::size_t Size() const { return mFrames.size(); }

 private:
  FrameLook mLook;
  std::string mCaption;
  std::shared_ptr<Font> mFont;
  PictureRef mPicture;
  bool mHasLook = false;
  std::uint64_t mUses = 0;
  std::vector<KeptFrame> mFrames;
};

}  // namespace vitrel

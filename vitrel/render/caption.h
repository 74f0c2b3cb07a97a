#pragma once

#include <cstdint>
#include <string_view>

#include <vitrel/base/enums.h>
#include <vitrel/base/host_export.h>
#include <vitrel/base/status.h>
#include <vitrel/render/colour.h>
#include <vitrel/render/picture.h>
#include <vitrel/render/surface.h>

namespace vitrel {

// Where the caption is printed and the picture drawn, for one alignment.
struct CaptionLayout {
  bool drawn = false;  // false for an alignment outside 0 ... 3
  std::int32_t captionX = 0;
  std::int32_t captionY = 0;
  std::int32_t pictureX = 0;
  std::int32_t pictureY = 0;
};

// Sizes the layout works from, all in whole pixels.
struct CaptionMetrics {
  std::int32_t cw = 0, ch = 0;          // the control
  std::int32_t textW = 0, textH = 0;    // the caption, 0 when empty
  std::int32_t picW = 0, picH = 0;      // the picture, 0 when none
};

// The room between a picture and the caption it stands beside as a pair.
inline constexpr std::int32_t kPictureSpacing = 4;

// The caption's halves are taken term by term (cw / 2 - textW / 2) and made
// absolute, so a caption wider than the control never starts left of its
// edge; the picture's formulas halve the whole difference. Division
// truncates toward zero. Left and right alignments inset the picture by the
// corner radius, or by 8 while it is 0. A placement beside the caption
// centres picture and caption as one, kPictureSpacing apart, each centred
// vertically, whatever the alignment; without a picture the caption stands
// where the control's own layout puts it.
[[nodiscard]] VITREL_HOST_EXPORT CaptionLayout LayoutCaption(const CaptionMetrics& metrics, std::int32_t alignment,
                                                             std::int32_t cornerRadius,
                                                             PicturePlacement placement = PicturePlacement::kByAlignment);

// How the host asked for the caption to be printed.
struct CaptionLook {
  Color ink;  // the control's is black
  PicturePlacement placement = PicturePlacement::kByAlignment;
};

// A bar in a frame's pixels, such as a mnemonic's underline.
struct CaptionBar {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  [[nodiscard]] bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// The underline, `thickness` pixels thick, of the character that starts at
// byte `index` of `caption`, where the control prints `caption` in `font`
// in a frame of `cw` x `ch` with `picture` drawn (null for none) at
// `placement`: under the character's line, as wide as its advance. Empty
// where the layout prints nothing or `index` is not inside the caption.
[[nodiscard]] VITREL_HOST_EXPORT CaptionBar MnemonicBar(const Font& font, std::string_view caption, std::size_t index,
                                                        const Picture* picture, std::int32_t alignment,
                                                        std::int32_t cornerRadius, std::int32_t cw, std::int32_t ch,
                                                        std::int32_t thickness,
                                                        PicturePlacement placement = PicturePlacement::kByAlignment);

// Measures and draws the caption and then the picture over whatever the
// buffer holds, in the control's size `cw` x `ch`.
Status DrawCaptionAndPicture(Surface& surface, std::string_view caption, const Picture* picture,
                             std::int32_t alignment, std::int32_t cornerRadius, std::int32_t cw, std::int32_t ch,
                             const CaptionLook& look);

}  // namespace vitrel

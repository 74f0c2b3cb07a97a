#pragma once

#include <cstdint>
#include <string_view>

#include <vitrel/base/status.h>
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

// The caption's halves are taken term by term (cw / 2 - textW / 2) and made
// absolute, so a caption wider than the control never starts left of its
// edge; the picture's formulas halve the whole difference. Division
// truncates toward zero. Left and right alignments inset the picture by the
// corner radius, or by 8 while it is 0.
[[nodiscard]] CaptionLayout LayoutCaption(const CaptionMetrics& metrics, std::int32_t alignment,
                                          std::int32_t cornerRadius);

// A bar in a frame's pixels, such as a mnemonic's underline.
struct CaptionBar {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  [[nodiscard]] bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// The underline, `thickness` pixels thick, of the character that starts at
// byte `index` of `caption`, where the control prints `caption` in `font`
// in a frame of `cw` x `ch` with `picture` drawn (null for none): under the
// character's line, as wide as its advance. Empty where the layout prints
// nothing or `index` is not inside the caption.
[[nodiscard]] CaptionBar MnemonicBar(const Font& font, std::string_view caption, std::size_t index,
                                     const Picture* picture, std::int32_t alignment, std::int32_t cornerRadius,
                                     std::int32_t cw, std::int32_t ch, std::int32_t thickness);

// Measures and draws the caption (always in black) and then the picture over
// whatever the buffer holds, in the control's size `cw` x `ch`.
Status DrawCaptionAndPicture(Surface& surface, std::string_view caption, const Picture* picture,
                             std::int32_t alignment, std::int32_t cornerRadius, std::int32_t cw, std::int32_t ch);

}  // namespace vitrel

#include <vitrel/render/caption.h>

#include <cstdlib>

#include <vitrel/base/enums.h>
#include <vitrel/base/numeric.h>
#include <vitrel/render/utf8.h>

namespace vitrel {

namespace {

// Picture and caption as one label centred across the control, the
// picture first or, mirrored, last; each centred vertically.
CaptionLayout LayoutPair(const CaptionMetrics& m, bool pictureFirst) {
  const std::int32_t spacing = m.textW > 0 ? kPictureSpacing : 0;
  const std::int32_t left = (m.cw - (m.picW + spacing + m.textW)) / 2;
  CaptionLayout layout;
  layout.drawn = true;
  layout.captionY = std::abs(m.ch / 2 - m.textH / 2);
  layout.pictureY = (m.ch - m.picH) / 2;
  if (pictureFirst) {
    layout.pictureX = left;
    layout.captionX = left + m.picW + spacing;
  } else {
    // The mirror image, as a toolkit mirrors a label for a right-to-left
    // layout: the picture as far from the right as it was from the left,
    // the caption's end a pixel nearer it, for the mirrored text's right
    // edge is its last pixel.
    layout.pictureX = m.cw - left - m.picW;
    layout.captionX = layout.pictureX - spacing + (spacing > 0 ? 1 : 0) - m.textW;
  }
  return layout;
}

}  // namespace

CaptionLayout LayoutCaption(const CaptionMetrics& m, std::int32_t alignment, std::int32_t cornerRadius,
                            PicturePlacement placement) {
  if (m.picW > 0 && alignment >= 0 && alignment <= 3) {
    switch (placement) {
      case PicturePlacement::kBeforeCaption: return LayoutPair(m, true);
      case PicturePlacement::kAfterCaption: return LayoutPair(m, false);
      case PicturePlacement::kByAlignment: break;
    }
  }
  const std::int32_t inset = cornerRadius != 0 ? cornerRadius : 8;
  CaptionLayout layout;
  layout.captionX = std::abs(m.cw / 2 - m.textW / 2);
  switch (static_cast<eAlignment>(alignment)) {
    case eAlignment::PIC_TOP:
      layout.captionY = std::abs(m.ch / 2 + m.picH / 2 - m.textH / 2);
      layout.pictureX = (m.cw - m.picW) / 2;
      layout.pictureY = (m.ch - (m.picH + m.textH)) / 2;
      break;
    case eAlignment::PIC_BOTTOM:
      layout.captionY = std::abs(m.ch / 2 - (m.picH + m.textH) / 2);
      layout.pictureX = (m.cw - m.picW) / 2;
      layout.pictureY = (m.ch - (m.picH - m.textH)) / 2;
      break;
    case eAlignment::PIC_LEFT:
      layout.captionY = std::abs(m.ch / 2 - m.textH / 2);
      layout.pictureX = inset;
      layout.pictureY = (m.ch - m.picH) / 2;
      break;
    case eAlignment::PIC_RIGHT:
      layout.captionY = std::abs(m.ch / 2 - m.textH / 2);
      layout.pictureX = m.cw - inset - m.picW;
      layout.pictureY = (m.ch - m.picH) / 2;
      break;
    default:
      return CaptionLayout{};
  }
  layout.drawn = true;
  return layout;
}

CaptionBar MnemonicBar(const Font& font, std::string_view caption, std::size_t index, const Picture* picture,
                       std::int32_t alignment, std::int32_t cornerRadius, std::int32_t cw, std::int32_t ch,
                       std::int32_t thickness, PicturePlacement placement) {
  if (index >= caption.size()) return {};
  // Where the control prints the caption, as DrawCaptionAndPicture lays it out.
  CaptionMetrics metrics;
  metrics.cw = cw;
  metrics.ch = ch;
  metrics.textW = RoundToInt(font.TextWidth(caption));
  metrics.textH = RoundToInt(font.TextHeight(caption));
  if (picture != nullptr) {
    metrics.picW = RoundToInt(HimetricToPixels(static_cast<float>(picture->Width())));
    metrics.picH = RoundToInt(HimetricToPixels(static_cast<float>(picture->Height())));
  }
  const CaptionLayout layout = LayoutCaption(metrics, alignment, cornerRadius, placement);
  if (!layout.drawn) return {};
  // The lines before the character's, broken as the caption breaks them.
  int line = -1;
  std::string_view lineStart;
  ForEachLine(caption.substr(0, index), [&](std::string_view text) {
    ++line;
    lineStart = text;
  });
  std::size_t end = index;
  (void)DecodeUtf8(caption, end);
  // A right-to-left line starts where the control prints it, its end under
  // the widest line's.
  const std::shared_ptr<const TextLayout> laidOut = font.Layout(caption);
  const auto& lines = laidOut->Lines();
  const int lineLeft = line >= 0 && line < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(line)].left : 0;
  CaptionBar bar;
  bar.x = layout.captionX + lineLeft + RoundToInt(font.TextWidth(lineStart));
  bar.width = RoundToInt(font.TextWidth(caption.substr(index, end - index)));
  bar.y = layout.captionY + line * font.LineHeight() + font.Ascender() + thickness;
  bar.height = thickness;
  return bar;
}

Status DrawCaptionAndPicture(Surface& surface, std::string_view caption, const Picture* picture,
                             std::int32_t alignment, std::int32_t cornerRadius, std::int32_t cw, std::int32_t ch,
                             const CaptionLook& look) {
  CaptionMetrics metrics;
  metrics.cw = cw;
  metrics.ch = ch;
  // picture size
  if (picture != nullptr) {
    metrics.picW = RoundToInt(HimetricToPixels(static_cast<float>(picture->Width())));
    metrics.picH = RoundToInt(HimetricToPixels(static_cast<float>(picture->Height())));
  }
  // caption size
  if (!caption.empty()) {
    VITREL_TRY_ASSIGN(const float textW, surface.TextWidth(caption));
    VITREL_TRY_ASSIGN(const float textH, surface.TextHeight(caption));
    metrics.textW = RoundToInt(textW);
    metrics.textH = RoundToInt(textH);
  }
  VITREL_TRY(surface.SetForeColor(look.ink));

  const CaptionLayout layout = LayoutCaption(metrics, alignment, cornerRadius, look.placement);
  if (!layout.drawn) return Status::Ok();
  VITREL_TRY(surface.SetCurrentX(static_cast<float>(layout.captionX)));
  VITREL_TRY(surface.SetCurrentY(static_cast<float>(layout.captionY)));
  VITREL_TRY(surface.Print(caption));  // printed also when empty: it leaves no mark
  if (picture == nullptr) return Status::Ok();
  // The whole picture, upright: HIMETRIC's y axis points up, so the source
  // starts at the top (Height) and runs down (-Height).
  return surface.Render(*picture, layout.pictureX, layout.pictureY, metrics.picW, metrics.picH, 0, picture->Height(),
                        picture->Width(), -picture->Height());
}

}  // namespace vitrel

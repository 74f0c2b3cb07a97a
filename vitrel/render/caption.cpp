#include <vitrel/render/caption.h>

#include <cstdlib>

#include <vitrel/base/enums.h>
#include <vitrel/base/numeric.h>
#include <vitrel/render/utf8.h>

namespace vitrel {

CaptionLayout LayoutCaption(const CaptionMetrics& m, std::int32_t alignment, std::int32_t cornerRadius) {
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
                       std::int32_t thickness) {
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
  const CaptionLayout layout = LayoutCaption(metrics, alignment, cornerRadius);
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
  CaptionBar bar;
  bar.x = layout.captionX + RoundToInt(font.TextWidth(lineStart));
  bar.width = RoundToInt(font.TextWidth(caption.substr(index, end - index)));
  bar.y = layout.captionY + line * font.LineHeight() + font.Ascender() + thickness;
  bar.height = thickness;
  return bar;
}

Status DrawCaptionAndPicture(Surface& surface, std::string_view caption, const Picture* picture,
                             std::int32_t alignment, std::int32_t cornerRadius, std::int32_t cw, std::int32_t ch) {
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
  VITREL_TRY(surface.SetForeColor(Color()));  // always black

  const CaptionLayout layout = LayoutCaption(metrics, alignment, cornerRadius);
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

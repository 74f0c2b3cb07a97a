// Qt's mnemonic rule, and the mnemonic's place in the control's caption.

#include <vitrel/host/qtgui/mnemonic.h>

#include <algorithm>
#include <cmath>

#include <vitrel/base/numeric.h>
#include <vitrel/render/caption.h>

namespace vitrel::qt {

Mnemonic SplitMnemonic(const QString& text) {
  Mnemonic out;
  out.shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') {
      out.shown += text[i];
      continue;
    }
    if (++i == text.size()) break;  // a lone "&" at the end
    if (text[i] != u'&' && out.index < 0) out.index = static_cast<int>(out.shown.size());
    out.shown += text[i];
  }
  return out;
}

QString EscapeMnemonics(const QString& shown) {
  QString text = shown;
  return text.replace(u'&', QStringLiteral("&&"));
}

QRect MnemonicUnderline(const Mnemonic& mnemonic, const VitrelButton& button, const Font* font, QSize device,
                        const Picture* drawn, double ratio, PicturePlacement placement) {
  const std::string caption = button.Caption();
  if (mnemonic.index < 0 || font == nullptr || mnemonic.shown.toStdString() != caption) return {};
  // Where the control prints the caption, as it lays it out.
  CaptionMetrics metrics;
  metrics.cw = device.width();
  metrics.ch = device.height();
  metrics.textW = RoundToInt(font->TextWidth(caption));
  metrics.textH = RoundToInt(font->TextHeight(caption));
  if (drawn != nullptr) {
    metrics.picW = RoundToInt(HimetricToPixels(static_cast<float>(drawn->Width())));
    metrics.picH = RoundToInt(HimetricToPixels(static_cast<float>(drawn->Height())));
  }
  const CaptionLayout layout =
      LayoutCaption(metrics, static_cast<std::int32_t>(button.PictureAlignment()), button.CornerRadius(), placement);
  if (!layout.drawn) return {};
  // The lines before the mnemonic's, broken as the layout breaks them.
  const std::string before = mnemonic.shown.left(mnemonic.index).toStdString();
  int line = -1;
  std::string_view lineStart;
  ForEachLine(before, [&](std::string_view text) {
    ++line;
    lineStart = text;
  });
  const int thickness = std::max(1, static_cast<int>(std::lround(ratio)));
  // A right-to-left line starts where the control prints it, its end under
  // the widest line's.
  const std::shared_ptr<const TextLayout> laidOut = font->Layout(caption);
  const int lineLeft = line < static_cast<int>(laidOut->Lines().size()) ? laidOut->Lines()[line].left : 0;
  const int x = layout.captionX + lineLeft + RoundToInt(font->TextWidth(lineStart));
  const int width = RoundToInt(font->TextWidth(mnemonic.shown.mid(mnemonic.index, 1).toStdString()));
  const int y = layout.captionY + line * font->LineHeight() + font->Ascender() + thickness;
  return {x, y, width, thickness};
}

}  // namespace vitrel::qt

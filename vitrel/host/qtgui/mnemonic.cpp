// Qt's mnemonic rule, and the mnemonic's place in the control's caption.

#include <vitrel/host/qtgui/mnemonic.h>

#include <algorithm>
#include <cmath>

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
  const int thickness = std::max(1, static_cast<int>(std::lround(ratio)));
  const CaptionBar bar =
      MnemonicBar(*font, caption, mnemonic.shown.left(mnemonic.index).toStdString().size(), drawn,
                  static_cast<std::int32_t>(button.PictureAlignment()), button.CornerRadius(), device.width(),
                  device.height(), thickness, placement);
  if (bar.IsEmpty()) return {};
  return {bar.x, bar.y, bar.width, bar.height};
}

}  // namespace vitrel::qt

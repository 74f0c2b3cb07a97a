// The control's caption font from a Qt font.

#include <vitrel/host/qtgui/buffer_font.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QString>
#include <algorithm>
#include <cmath>
#include <string>

namespace vitrel::qt {

namespace {

Hinting HintingFor(QFont::HintingPreference preference) {
  switch (preference) {
    case QFont::PreferNoHinting: return Hinting::kNone;
    case QFont::PreferVerticalHinting: return Hinting::kVertical;
    case QFont::PreferFullHinting: return Hinting::kFull;
    case QFont::PreferDefaultHinting: break;
  }
  return Hinting::kDefault;
}

void SetDirection(TextStyle& style, CaptionDirection direction) {
  const ParagraphDirection layout = direction.layout == Qt::RightToLeft ? ParagraphDirection::kRightToLeft
                                                                        : ParagraphDirection::kLeftToRight;
  style.direction = direction.always ? layout : ParagraphDirection::kAuto;
  style.neutralDirection = layout;
}

}  // namespace

TextStyle CaptionStyleFor(const QFont& font, double scale, CaptionDirection direction) {
  TextStyle style;
  style.weight = font.weight() != QFont::Normal ? font.weight() : 0;
  style.stretch = font.stretch() != QFont::AnyStretch && font.stretch() != QFont::Unstretched ? font.stretch() : 0;
  // A percentage of 0 is Qt's unset spacing, as 100 is.
  if (font.letterSpacingType() == QFont::AbsoluteSpacing) {
    style.letterSpacing = font.letterSpacing() * scale;
  } else if (font.letterSpacing() != 0.0) {
    style.letterSpacingPercent = font.letterSpacing();
  }
  style.wordSpacing = font.wordSpacing() * scale;
  style.kerning = font.kerning();
  style.underline = font.underline();
  style.strikeOut = font.strikeOut();
  style.hinting = HintingFor(font.hintingPreference());
  SetDirection(style, direction);
  return style;
}

std::shared_ptr<Font> BufferFontFor(const QFont& font, int logicalDpi, double scale, CaptionDirection direction) {
  FontChoice choice;
  // On a screen of more than one device pixel to a pixel the buffer has
  // that many more pixels, and the font as many more to the point.
  choice.dpi = std::max(1, static_cast<int>(std::lround(choice.dpi * scale)));
  TextStyle style;
  SetDirection(style, direction);
  if (font == QFontDatabase::systemFont(QFontDatabase::GeneralFont)) {
    if (auto loaded = Font::Load(choice, style); loaded.IsOk()) return std::move(loaded).TakeValue();
    return nullptr;
  }
  const QFontInfo info(font);
  // fontconfig's pattern syntax: a family name escapes its separators.
  std::string pattern;
  for (const QChar c : info.family()) {
    if (c == ':' || c == '-' || c == ',' || c == '\\') pattern += '\\';
    pattern += QString(c).toStdString();
  }
  style = CaptionStyleFor(font, scale, direction);
  // A weight other than the normal one is the style's; a face Qt found bold
  // of itself stays bold.
  if (info.bold() && style.weight == 0) pattern += ":bold";
  if (info.italic()) pattern += ":italic";
  choice.family = pattern;
  const int dpi = std::max(1, logicalDpi);
  choice.pointSize = info.pointSizeF() > 0 ? info.pointSizeF() : info.pixelSize() * 72.0 / dpi;
  choice.dpi = std::max(1, static_cast<int>(std::lround(dpi * scale)));
  if (auto loaded = Font::Load(choice, style); loaded.IsOk()) return std::move(loaded).TakeValue();
  FontChoice fallbackChoice;
  fallbackChoice.dpi = std::max(1, static_cast<int>(std::lround(fallbackChoice.dpi * scale)));
  if (auto fallback = Font::Load(fallbackChoice, style); fallback.IsOk()) return std::move(fallback).TakeValue();
  return nullptr;
}

}  // namespace vitrel::qt

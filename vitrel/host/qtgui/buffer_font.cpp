// The control's caption font from a Qt font.

#include <vitrel/host/qtgui/buffer_font.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QString>
#include <algorithm>
#include <cmath>
#include <string>

namespace vitrel::qt {

std::shared_ptr<Font> BufferFontFor(const QFont& font, int logicalDpi, double scale) {
  FontChoice choice;
  // On a screen of more than one device pixel to a pixel the buffer has
  // that many more pixels, and the font as many more to the point.
  choice.dpi = std::max(1, static_cast<int>(std::lround(choice.dpi * scale)));
  if (font == QFontDatabase::systemFont(QFontDatabase::GeneralFont)) {
    if (auto loaded = Font::Load(choice); loaded.IsOk()) return std::move(loaded).TakeValue();
    return nullptr;
  }
  const QFontInfo info(font);
  // fontconfig's pattern syntax: a family name escapes its separators.
  std::string pattern;
  for (const QChar c : info.family()) {
    if (c == ':' || c == '-' || c == ',' || c == '\\') pattern += '\\';
    pattern += QString(c).toStdString();
  }
  if (info.bold()) pattern += ":bold";
  if (info.italic()) pattern += ":italic";
  choice.family = pattern;
  const int dpi = std::max(1, logicalDpi);
  choice.pointSize = info.pointSizeF() > 0 ? info.pointSizeF() : info.pixelSize() * 72.0 / dpi;
  choice.dpi = std::max(1, static_cast<int>(std::lround(dpi * scale)));
  if (auto loaded = Font::Load(choice); loaded.IsOk()) return std::move(loaded).TakeValue();
  FontChoice fallbackChoice;
  fallbackChoice.dpi = std::max(1, static_cast<int>(std::lround(fallbackChoice.dpi * scale)));
  if (auto fallback = Font::Load(fallbackChoice); fallback.IsOk()) return std::move(fallback).TakeValue();
  return nullptr;
}

}  // namespace vitrel::qt

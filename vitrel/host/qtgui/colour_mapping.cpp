// The control's colours as Qt's, and the system colours from Qt's palette.

#include <vitrel/host/qtgui/colour_mapping.h>

#include <QGuiApplication>
#include <QPalette>
#include <cmath>

namespace vitrel::qt {

namespace {
constexpr int kSystemAlpha = 254;  // the alpha of system colour 0
}  // namespace

QColor ToQColor(Color color) { return QColor(color.Red(), color.Green(), color.Blue()); }

Color FromQColor(const QColor& color) {
  return Color::FromRgb(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                        static_cast<std::uint8_t>(color.blue()));
}

QColor ToPropertyColor(Color stored, const ColorTranslator& translator) {
  auto plain = TranslateColor(&translator, stored);
  QColor color = ToQColor(plain.IsOk() ? plain.Value() : Color());
  if (stored.IsSystem() && stored.SystemIndex() < SystemColorTable::kCount) {
    color.setAlpha(kSystemAlpha - stored.SystemIndex());
  }
  return color;
}

Color FromPropertyColor(const QColor& color) {
  const int index = kSystemAlpha - color.alpha();
  if (color.isValid() && index >= 0 && index < SystemColorTable::kCount) {
    return Color::System(static_cast<std::uint16_t>(index));
  }
  return FromQColor(color);
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& color) {
    const auto linear = [](double channel) {
      return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
  };
  const double la = luminance(a) + 0.05, lb = luminance(b) + 0.05;
  return la > lb ? la / lb : lb / la;
}

Color InkOver(const QColor& ground, const QColor& text) {
  const double blackContrast = ContrastRatio(QColor(Qt::black), ground);
  if (blackContrast >= kReadableContrast) return Color();
  return ContrastRatio(text, ground) > blackContrast ? FromQColor(text) : Color();
}

std::uint64_t PaletteColors::Generation() const {
  return static_cast<std::uint64_t>(QGuiApplication::palette().cacheKey());
}

Result<Color> PaletteColors::TranslateSystemColor(Color color) const {
  if (color.IsPlain()) return color;
  static const SystemColorTable kClassic;
  if (!color.IsSystem()) return kClassic.TranslateSystemColor(color);
  const QPalette palette = QGuiApplication::palette();
  const auto role = [&](QPalette::ColorRole r, QPalette::ColorGroup group = QPalette::Active) -> Result<Color> {
    return FromQColor(palette.color(group, r));
  };
  switch (color.SystemIndex()) {
    case 4: case 15: case 22: case 30: return role(QPalette::Button);
    case 5: return role(QPalette::Base);
    case 7: case 8: return role(QPalette::Text);
    case 13: case 29: return role(QPalette::Highlight);
    case 14: return role(QPalette::HighlightedText);
    case 16: return role(QPalette::Dark);
    case 17: return role(QPalette::Text, QPalette::Disabled);
    case 18: return role(QPalette::ButtonText);
    case 20: return role(QPalette::Light);
    case 21: return role(QPalette::Shadow);
    case 23: return role(QPalette::ToolTipText);
    case 24: return role(QPalette::ToolTipBase);
    case 26: return role(QPalette::Link);
    default: return kClassic.TranslateSystemColor(color);
  }
}

}  // namespace vitrel::qt

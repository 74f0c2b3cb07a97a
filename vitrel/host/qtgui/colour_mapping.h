#pragma once

// Private to the Qt hosts: not installed. Conversions between the control's
// colours and Qt's, the colour properties' QColor spelling, and the system
// colours from the application's palette.

#include <QColor>
#include <cstdint>

#include <vitrel/render/colour.h>

namespace vitrel::qt {

[[nodiscard]] QColor ToQColor(Color color);
[[nodiscard]] Color FromQColor(const QColor& color);

// A stored colour as the colour properties give it: a plain colour opaque;
// a system colour as it looks in the application's palette, with the alpha
// 254 - index (224 ... 254) naming it, so that writing the QColor back, or
// saving it in a .ui file and loading that, keeps the system colour. Other
// stored values read as what they stand for, opaque.
[[nodiscard]] QColor ToPropertyColor(Color stored, const ColorTranslator& translator);
// The stored colour of a colour property's QColor: a system colour for an
// alpha of 224 ... 254, else the plain colour (the control draws opaque).
[[nodiscard]] Color FromPropertyColor(const QColor& color);

// How far apart two colours are to the eye: the ratio of their relative
// luminances (sRGB, each plus 0.05), the lighter's over the darker's, from
// 1 (the same) to 21 (black and white). Text reads well from 4.5 on.
[[nodiscard]] double ContrastRatio(const QColor& a, const QColor& b);
inline constexpr double kReadableContrast = 4.5;
// The caption's ink over `ground`, as a push button's label takes it: the
// control's own (Color()) while black reads there, else `text` where that
// reads better.
[[nodiscard]] Color InkOver(const QColor& ground, const QColor& text);

// System colours from the application's palette, so that the control
// follows the desktop's theme.
class PaletteColors final : public ColorTranslator {
 public:
  [[nodiscard]] Result<Color> TranslateSystemColor(Color color) const override;
  // Follows the application's palette.
  [[nodiscard]] std::uint64_t Generation() const override;
};

}  // namespace vitrel::qt

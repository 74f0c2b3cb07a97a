#include <vitrel/render/colour.h>

#include <string>

#include <vitrel/base/numeric.h>

namespace vitrel {

Result<Color> TranslateColor(const ColorTranslator* translator, Color color) {
  if (color.IsPlain()) return color;
  if (translator == nullptr) return ConversionFailure("colour " + std::to_string(color.Value()) + " cannot be translated");
  return translator->TranslateSystemColor(color);
}

SystemColorTable::SystemColorTable()
    : mColors{
          Color::FromHex(0xD4D0C8),  //  0 scroll bar
          Color::FromHex(0x3A6EA5),  //  1 desktop
          Color::FromHex(0x0A246A),  //  2 active caption
          Color::FromHex(0x808080),  //  3 inactive caption
          Color::FromHex(0xD4D0C8),  //  4 menu
          Color::FromHex(0xFFFFFF),  //  5 window
          Color::FromHex(0x000000),  //  6 window frame
          Color::FromHex(0x000000),  //  7 menu text
          Color::FromHex(0x000000),  //  8 window text
          Color::FromHex(0xFFFFFF),  //  9 caption text
          Color::FromHex(0xD4D0C8),  // 10 active border
          Color::FromHex(0xD4D0C8),  // 11 inactive border
          Color::FromHex(0x808080),  // 12 application workspace
          Color::FromHex(0x0A246A),  // 13 highlight
          Color::FromHex(0xFFFFFF),  // 14 highlight text
          Color::FromHex(0xD4D0C8),  // 15 button face
          Color::FromHex(0x808080),  // 16 button shadow
          Color::FromHex(0x808080),  // 17 grey text
          Color::FromHex(0x000000),  // 18 button text
          Color::FromHex(0xD4D0C8),  // 19 inactive caption text
          Color::FromHex(0xFFFFFF),  // 20 button highlight
          Color::FromHex(0x404040),  // 21 3-D dark shadow
          Color::FromHex(0xD4D0C8),  // 22 3-D light
          Color::FromHex(0x000000),  // 23 tool tip text
          Color::FromHex(0xFFFFE1),  // 24 tool tip background
          Color::FromHex(0x000000),  // 25 unused slot, black as the platform reports it
          Color::FromHex(0x000080),  // 26 hot-tracked item
          Color::FromHex(0xA6CAF0),  // 27 active caption gradient
          Color::FromHex(0xC0C0C0),  // 28 inactive caption gradient
          Color::FromHex(0x0A246A),  // 29 menu highlight
          Color::FromHex(0xD4D0C8),  // 30 menu bar
      } {}

Result<Color> SystemColorTable::TranslateSystemColor(Color color) const {
  if (color.IsPlain()) return color;
  if (!color.IsSystem() || color.SystemIndex() >= kCount) {
    return ConversionFailure("colour &H" + std::to_string(color.Value()) + " is not a known system colour");
  }
  return mColors[color.SystemIndex()];
}

void SystemColorTable::Set(std::uint16_t index, Color plain) {
  mColors.at(index) = plain;
  ++mGeneration;
}

void GetRGB(const ColorTranslator* translator, std::int16_t& red, std::int16_t& green, std::int16_t& blue,
            std::int32_t color) {
  Color translated;  // stays black when the translation fails
  if (auto result = TranslateColor(translator, Color(static_cast<std::uint32_t>(color))); result.IsOk()) {
    translated = result.Value();
  }
  red = translated.Red();
  green = translated.Green();
  blue = translated.Blue();
}

std::int32_t BlendColors(const ColorTranslator* translator, std::int32_t color1, std::int32_t color2,
                         std::int32_t percentage) {
  const std::int32_t p = RoundToInt(Clamp(static_cast<float>(percentage), 0.0f, 100.0f));
  std::int16_t r1, g1, b1, r2, g2, b2;
  GetRGB(translator, r1, g1, b1, color1);
  GetRGB(translator, r2, g2, b2, color2);
  // C++ division truncates toward zero, as the mix requires: 255 + (-7650 / 100)
  // is 179, never 178.
  const std::int32_t r = r1 + ((r2 - r1) * p) / 100;
  const std::int32_t g = g1 + ((g2 - g1) * p) / 100;
  const std::int32_t b = b1 + ((b2 - b1) * p) / 100;
  return r + 256 * g + 65536 * b;
}

}  // namespace vitrel

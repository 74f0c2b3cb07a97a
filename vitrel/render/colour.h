#pragma once

#include <array>
#include <cstdint>

#include <vitrel/base/status.h>

namespace vitrel {

// A 32-bit OLE colour. A plain colour packs red + 256 * green + 65536 * blue
// with the top byte 0; a top byte of 0x80 names a system colour by the index
// in its low bytes.
class Color {
 public:
  constexpr Color() = default;
  constexpr explicit Color(std::uint32_t ole) : mValue(ole) {}

  [[nodiscard]] static constexpr Color FromRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return Color(static_cast<std::uint32_t>(red) | (static_cast<std::uint32_t>(green) << 8) |
                 (static_cast<std::uint32_t>(blue) << 16));
  }
  // #RRGGBB as written in colour tables and on the command line.
  [[nodiscard]] static constexpr Color FromHex(std::uint32_t rrggbb) {
    return FromRgb(static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
                   static_cast<std::uint8_t>(rrggbb));
  }
  [[nodiscard]] static constexpr Color System(std::uint16_t index) { return Color(0x80000000u | index); }

  [[nodiscard]] constexpr std::uint32_t Value() const { return mValue; }
  [[nodiscard]] constexpr std::uint8_t Red() const { return static_cast<std::uint8_t>(mValue); }
  [[nodiscard]] constexpr std::uint8_t Green() const { return static_cast<std::uint8_t>(mValue >> 8); }
  [[nodiscard]] constexpr std::uint8_t Blue() const { return static_cast<std::uint8_t>(mValue >> 16); }
  [[nodiscard]] constexpr std::uint8_t TopByte() const { return static_cast<std::uint8_t>(mValue >> 24); }
  [[nodiscard]] constexpr bool IsPlain() const { return TopByte() == 0; }
  [[nodiscard]] constexpr bool IsSystem() const { return TopByte() == 0x80; }
  [[nodiscard]] constexpr std::uint16_t SystemIndex() const { return static_cast<std::uint16_t>(mValue); }

  friend constexpr bool operator==(Color a, Color b) { return a.mValue == b.mValue; }
  friend constexpr bool operator!=(Color a, Color b) { return a.mValue != b.mValue; }

 private:
  std::uint32_t mValue = 0;
};
static_assert(sizeof(Color) == 4);

// The colour the buffer starts with and the control's mask colour: pixels of
// this colour in a published image are transparent.
inline constexpr Color kMaskColor = Color(0x00FF01);

// Turns any OLE colour into the plain colour it stands for. Hosts provide
// one; plain colours never reach it (they stand for themselves).
class ColorTranslator {
 public:
  virtual ~ColorTranslator() = default;
  [[nodiscard]] virtual Result<Color> TranslateSystemColor(Color color) const = 0;
  // A number that changes whenever any translation may have changed, so that
  // what was drawn with the old answers can be told apart. A translator whose
  // answers never change keeps the default.
  [[nodiscard]] virtual std::uint64_t Generation() const { return 0; }
};

// Translate a colour: plain colours as they are, everything else through the
// translator. A null translator fails every non-plain colour.
[[nodiscard]] Result<Color> TranslateColor(const ColorTranslator* translator, Color color);

// The system colours a desktop uses by default, indexed as the platform
// indexes them (15 is the button face). A host may replace any entry.
class SystemColorTable final : public ColorTranslator {
 public:
  static constexpr std::uint16_t kCount = 31;
  static constexpr std::uint16_t kButtonFace = 15;

  SystemColorTable();
  SystemColorTable(const SystemColorTable&) = default;
  // Takes the other table's colours as one more change of this one.
  SystemColorTable& operator=(const SystemColorTable& other) {
    mColors = other.mColors;
    ++mGeneration;
    return *this;
  }

  [[nodiscard]] Result<Color> TranslateSystemColor(Color color) const override;
  // Counts the changes made to this table.
  [[nodiscard]] std::uint64_t Generation() const override { return mGeneration; }
  void Set(std::uint16_t index, Color plain);
  [[nodiscard]] Color Get(std::uint16_t index) const { return mColors.at(index); }

 private:
  std::array<Color, kCount> mColors;
  std::uint64_t mGeneration = 0;
};

// The colour helpers of the control's interface.

// Splits `color` into its components after translation; a colour that cannot
// be translated counts as black.
void GetRGB(const ColorTranslator* translator, std::int16_t& red, std::int16_t& green, std::int16_t& blue,
            std::int32_t color);

// Mixes `color1` towards `color2` by `percentage` (limited to 0 ... 100),
// component by component, truncating toward zero. The result is plain.
[[nodiscard]] std::int32_t BlendColors(const ColorTranslator* translator, std::int32_t color1, std::int32_t color2,
                                       std::int32_t percentage);

[[nodiscard]] constexpr float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value <= max) return value;
  return max;
}

}  // namespace vitrel

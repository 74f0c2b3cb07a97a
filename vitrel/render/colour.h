#pragma once

/// @file
/// Colours: the 32-bit OLE colour, system colours and their translation,
/// and the colour helpers of the control's interface.

#include <vitrel/base/export.h>
#include <array>
#include <cstdint>

#include <vitrel/base/status.h>

namespace vitrel {

/// A 32-bit OLE colour. A plain colour packs red + 256 * green + 65536 * blue
/// with the top byte 0; a top byte of 0x80 names a system colour by the index
/// in its low bytes.
class VITREL_EXPORT Color {
 public:
  /// Black.
  constexpr Color() = default;
  /// The colour whose OLE value is `ole`, as stored in property bags.
  constexpr explicit Color(std::uint32_t ole) : mValue(ole) {}

  /// The plain colour of these components.
  [[nodiscard]] static constexpr Color FromRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return Color(static_cast<std::uint32_t>(red) | (static_cast<std::uint32_t>(green) << 8) |
                 (static_cast<std::uint32_t>(blue) << 16));
  }
  /// The plain colour written `#RRGGBB` in colour tables and on the command
  /// line.
  [[nodiscard]] static constexpr Color FromHex(std::uint32_t rrggbb) {
    return FromRgb(static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
                   static_cast<std::uint8_t>(rrggbb));
  }
  /// The system colour of that index (SystemColorTable::kButtonFace, ...).
  [[nodiscard]] static constexpr Color System(std::uint16_t index) { return Color(0x80000000u | index); }

  /// The OLE value, as stored in property bags and documents.
  [[nodiscard]] constexpr std::uint32_t Value() const { return mValue; }
  /// The red component of a plain colour.
  [[nodiscard]] constexpr std::uint8_t Red() const { return static_cast<std::uint8_t>(mValue); }
  /// The green component of a plain colour.
  [[nodiscard]] constexpr std::uint8_t Green() const { return static_cast<std::uint8_t>(mValue >> 8); }
  /// The blue component of a plain colour.
  [[nodiscard]] constexpr std::uint8_t Blue() const { return static_cast<std::uint8_t>(mValue >> 16); }
  /// 0 for a plain colour, 0x80 for a system colour; anything else does not
  /// translate.
  [[nodiscard]] constexpr std::uint8_t TopByte() const { return static_cast<std::uint8_t>(mValue >> 24); }
  /// Whether the colour stands for itself.
  [[nodiscard]] constexpr bool IsPlain() const { return TopByte() == 0; }
  /// Whether the colour names a system colour, which a ColorTranslator turns
  /// into a plain one.
  [[nodiscard]] constexpr bool IsSystem() const { return TopByte() == 0x80; }
  /// The index of a system colour.
  [[nodiscard]] constexpr std::uint16_t SystemIndex() const { return static_cast<std::uint16_t>(mValue); }

  /// Whether the OLE values are equal.
  friend constexpr bool operator==(Color a, Color b) { return a.mValue == b.mValue; }
  /// Whether the OLE values differ.
  friend constexpr bool operator!=(Color a, Color b) { return a.mValue != b.mValue; }

 private:
  std::uint32_t mValue = 0;
};
static_assert(sizeof(Color) == 4);

/// The colour the buffer starts with and the control's mask colour: pixels
/// of this colour in a published image are transparent.
inline constexpr Color kMaskColor = Color(0x00FF01);

/// Turns any OLE colour into the plain colour it stands for. Hosts provide
/// one; plain colours never reach it (they stand for themselves).
class VITREL_EXPORT ColorTranslator {
 public:
  virtual ~ColorTranslator() = default;
  /// The plain colour `color` stands for, or a failure for a colour that
  /// does not translate.
  [[nodiscard]] virtual Result<Color> TranslateSystemColor(Color color) const = 0;
  /// A number that changes whenever any translation may have changed, so
  /// that what was drawn with the old answers can be told apart. A
  /// translator whose answers never change keeps the default.
  [[nodiscard]] virtual std::uint64_t Generation() const { return 0; }
};

/// Translates a colour: plain colours as they are, everything else through
/// the translator. A null translator fails every non-plain colour.
[[nodiscard]] VITREL_EXPORT Result<Color> TranslateColor(const ColorTranslator* translator, Color color);

/// The system colours a desktop uses by default, indexed as the platform
/// indexes them (15 is the button face). A host may replace any entry.
class VITREL_EXPORT SystemColorTable final : public ColorTranslator {
 public:
  /// How many system colours there are: indices 0 to 30.
  static constexpr std::uint16_t kCount = 31;
  /// The index of the button face's colour.
  static constexpr std::uint16_t kButtonFace = 15;

  /// The desktop's default colours.
  SystemColorTable();
  /// A copy, with the same generation.
  SystemColorTable(const SystemColorTable&) = default;
  /// Takes the other table's colours as one more change of this one.
  SystemColorTable& operator=(const SystemColorTable& other) {
    mColors = other.mColors;
    ++mGeneration;
    return *this;
  }

  /// The table's colour for a system colour, a plain colour as it is; a
  /// failure for an index past the table or any other top byte.
  [[nodiscard]] Result<Color> TranslateSystemColor(Color color) const override;
  /// Counts the changes made to this table.
  [[nodiscard]] std::uint64_t Generation() const override { return mGeneration; }
  /// Replaces the colour of system colour `index` (below kCount) with
  /// `plain`, as one more change.
  void Set(std::uint16_t index, Color plain);
  /// The colour of system colour `index`, below kCount.
  [[nodiscard]] Color Get(std::uint16_t index) const { return mColors.at(index); }

 private:
  std::array<Color, kCount> mColors;
  std::uint64_t mGeneration = 0;
};

// The colour helpers of the control's interface.

/// Splits `color` into its components after translation; a colour that
/// cannot be translated counts as black.
VITREL_EXPORT void GetRGB(const ColorTranslator* translator, std::int16_t& red, std::int16_t& green, std::int16_t& blue,
            std::int32_t color);

/// Mixes `color1` towards `color2` by `percentage` (limited to 0 ... 100),
/// component by component, truncating toward zero. The result is plain.
[[nodiscard]] VITREL_EXPORT std::int32_t BlendColors(const ColorTranslator* translator, std::int32_t color1, std::int32_t color2,
                                       std::int32_t percentage);

/// `value` limited to `min` ... `max`.
[[nodiscard]] constexpr float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value <= max) return value;
  return max;
}

}  // namespace vitrel

/*
 * Answers questions about button styles from one constant table: finding a style by value or name,
 * its corner radius, its size-hint air and its disabled colour. The other functions go through
 * linear scans of kStyles, and the row pointers they hand out stay valid for the whole run. A
 * value without a row gets no radius, kFramePad and the container's colour.
 */
#include <vitrel/render/styles.h>

#include <array>
#include <cctype>

#include <vitrel/base/numeric.h>
#include <vitrel/render/colour.h>

namespace vitrel {

namespace {

// The XP faces need only their frame's air; the rounded ones more, for
// their shading needs the height.
constexpr std::int32_t kFramePad = 6;
constexpr std::int32_t kShadedPad = 8;

constexpr std::array kStyles = {
    // style, short name, painter, corner parts, reads the container, disabled toward, size-hint air
    StyleRow{eStyle::XP_Button, "xp", DrawXPButton, 0, false, DisabledFace::kContainer, kFramePad},
    StyleRow{eStyle::XP_ToolBarButton, "toolbar", DrawToolBarButton, 0, true, DisabledFace::kContainer, kFramePad},
    StyleRow{eStyle::Crystal, "crystal", DrawCrystalButton, 2, false, DisabledFace::kColorButtonUp, kShadedPad},
    StyleRow{eStyle::IceBlock, "iceblock", DrawIceBlockButton, 4, false, DisabledFace::kColorButtonUp, kShadedPad},
};

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values other than EOF, hence the casts where char is
    // signed.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

std::span<const StyleRow> AllStyles() { return kStyles; }

const StyleRow* FindStyle(eStyle style) {
  for (const StyleRow& row : kStyles) {
    if (row.style == style) return &row;
  }
  return nullptr;
}

std::optional<eStyle> StyleFromName(std::string_view name) {
  for (const StyleRow& row : kStyles) {
    // NameOf is dereferenced, so a style added to the table needs a published name as well.
    if (SameLetters(name, row.shortName) || SameLetters(name, *NameOf(row.style))) return row.style;
  }
  return std::nullopt;
}

std::optional<std::int32_t> CornerRadiusOf(const StyleRow& row, std::int32_t W, std::int32_t H) {
  if (row.cornerParts == 0) return std::nullopt;
  const std::int32_t parts = row.cornerParts;
  // Both divisions are whole-number ones. With 4 parts, a 100 x 30 face gets 30 / 4 = 7, while a
  // 20 x 30 face is held to 20 / 4 = 5.
  return RoundToInt(Clamp(static_cast<float>(H / parts), 0.0f, static_cast<float>(W / parts)));
}

std::optional<std::int32_t> HintedCornerRadius(eStyle style, std::int32_t height) {
  const StyleRow* row = FindStyle(style);
  if (row == nullptr || row->cornerParts == 0) return std::nullopt;
  return height / row->cornerParts;
}

std::int32_t HintPad(eStyle style, bool minimum) {
  // Answered before the lookup, so a value that names no style gets the same minimum.
  if (minimum) return kMinimumHintPad;
  const StyleRow* row = FindStyle(style);
  return row != nullptr ? row->hintPad : kFramePad;
}

DisabledFace DisabledFaceOf(eStyle style) {
  const StyleRow* row = FindStyle(style);
  return row != nullptr ? row->disabledFace : DisabledFace::kContainer;
}

}  // namespace vitrel

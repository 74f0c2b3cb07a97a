#include <vitrel/render/painters.h>
#include <vitrel/render/styles.h>

#include <array>
#include <cctype>
#include <iterator>

#include <vitrel/base/numeric.h>
#include <vitrel/render/colour.h>

namespace vitrel {

namespace {

// The XP faces need only their frame's air; the rounded ones more, for
// their shading needs the height.
constexpr std::int32_t kFramePad = 6;
constexpr std::int32_t kShadedPad = 8;

// The XP faces' operations start and end at the edges, the corners' pixels
// or the glow's side strips.
constexpr PlannedFace kXPPlan{{0, 1, 2, 3}, {-2, -1, 0, 1}};

using detail::RoundedLook;

constexpr std::array kStyles = {
    // style, short name, painter, face, reads the container, rests on it, disabled toward, size-hint air,
    // paint costs more than a copy from memory
    StyleRow{eStyle::XP_Button, "xp", DrawXPButton, kXPPlan, false, false, DisabledFace::kContainer, kFramePad,
             false},
    StyleRow{eStyle::XP_ToolBarButton, "toolbar", DrawToolBarButton, kXPPlan, true, true, DisabledFace::kContainer,
             kFramePad, false},
    StyleRow{eStyle::Crystal, "crystal", DrawCrystalButton, RoundedFace{RoundedLook::kSideShading, 2}, false, false,
             DisabledFace::kColorButtonUp, kShadedPad, false},
    // The radial glow works out a blend per pixel: half again the time of a
    // copy that streams from memory.
    StyleRow{eStyle::IceBlock, "iceblock", DrawIceBlockButton, RoundedFace{RoundedLook::kRadialGlow, 4}, false, false,
             DisabledFace::kColorButtonUp, kShadedPad, true},
};

// A row for every published name, in the order of the values.
constexpr bool RowsFollowTheValues() {
  if (kStyles.size() != std::size(kStyleNames)) return false;
  for (std::size_t i = 0; i < kStyles.size(); ++i) {
    if (static_cast<std::size_t>(kStyles[i].style) != i) return false;
  }
  return true;
}
static_assert(RowsFollowTheValues());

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
    if (SameLetters(name, row.shortName) || SameLetters(name, DisplayName(row))) return row.style;
  }
  return std::nullopt;
}

std::string_view DisplayName(const StyleRow& row) { return kStyleNames[static_cast<std::size_t>(row.style)]; }

const PlannedFace* PlannedFaceOf(eStyle style) {
  const StyleRow* row = FindStyle(style);
  return row != nullptr ? std::get_if<PlannedFace>(&row->face) : nullptr;
}

const RoundedFace* RoundedFaceOf(eStyle style) {
  const StyleRow* row = FindStyle(style);
  return row != nullptr ? std::get_if<RoundedFace>(&row->face) : nullptr;
}

std::int32_t CornerRadiusOf(const RoundedFace& face, std::int32_t W, std::int32_t H) {
  const std::int32_t parts = face.cornerParts;
  return RoundToInt(Clamp(static_cast<float>(H / parts), 0.0f, static_cast<float>(W / parts)));
}

std::optional<std::int32_t> CornerRadiusOf(const StyleRow& row, std::int32_t W, std::int32_t H) {
  const auto* rounded = std::get_if<RoundedFace>(&row.face);
  if (rounded == nullptr) return std::nullopt;
  return CornerRadiusOf(*rounded, W, H);
}

std::optional<std::int32_t> HintedCornerRadius(eStyle style, std::int32_t height) {
  const RoundedFace* rounded = RoundedFaceOf(style);
  if (rounded == nullptr) return std::nullopt;
  return height / rounded->cornerParts;
}

std::int32_t HintPad(eStyle style, bool minimum) {
  // Answered before the lookup, so a value that names no style gets the same minimum.
  if (minimum) return kMinimumHintPad;
  const StyleRow* row = FindStyle(style);
  return row != nullptr ? row->hintPad : kFramePad;
}

bool CaptionOverContainer(eStyle style, eState state) {
  const StyleRow* row = FindStyle(style);
  if (row == nullptr || !row->restsOnContainer) return false;
  switch (state) {
    case eState::eNormal:
    case eState::eFocus:
      return true;
    case eState::eHover:
    case eState::ePressed:
    case eState::eChecked:
      return false;
  }
  return false;
}

DisabledFace DisabledFaceOf(eStyle style) {
  const StyleRow* row = FindStyle(style);
  return row != nullptr ? row->disabledFace : DisabledFace::kContainer;
}

}  // namespace vitrel

#pragma once

// Private to the library and its hosts: one row per style, read by every
// layer that needs a fact about a style. A new style is its painter and a
// row here (and its value and name in eStyle, and its value in the Qt
// widget's Style).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include <vitrel/base/host_export.h>
#include <vitrel/base/enums.h>
#include <vitrel/base/status.h>
#include <vitrel/render/face.h>
#include <vitrel/render/rounded_rows.h>

namespace vitrel {

// The colour a host fades a style's frame toward to show it disabled.
enum class DisabledFace : std::uint8_t {
  kColorButtonUp = 0,  // the face's own colour, for faces painted in ColorButtonUp
  kContainer = 1,      // the container's colour, for faces of fixed colours over it
};

using StylePainter = Status (*)(Surface& surface, const FaceView& view, eState state, PaintOutcome& outcome);

// A face the style's painter describes to a plan (planned_paint.h): the
// columns its operations start and end at, counted from the face's first
// column (0) and from its last (W).
struct PlannedFace {
  std::array<std::int32_t, 4> fromFirst;
  std::array<std::int32_t, 4> fromLast;
};

// A face whose rows the rounded paint writes (rounded_face.h): its shading,
// and its corner radius, which a face of W x H takes as H / cornerParts, at
// most W / cornerParts, rounded.
struct RoundedFace {
  detail::RoundedLook look;
  std::int32_t cornerParts;
};

struct StyleRow {
  eStyle style;
  std::string_view shortName;  // as the command line spells it; the published name is NameOf(style)
  StylePainter paint;
  // How the painter paints. A planned face has no rounded corners and
  // leaves the radius the last rounded paint set.
  std::variant<PlannedFace, RoundedFace> face;
  // Whether the painter reads the container's BackColor (FaceView::
  // containerBackColor); the control asks the host for it only then.
  bool readsContainerColor;
  // Whether its rest looks (normal and focus) are the container's colour
  // and nothing else, so that the caption is printed straight over it.
  bool restsOnContainer;
  DisabledFace disabledFace;
  // Size hints: the air above and below the caption and picture; the
  // minimum hint takes kMinimumHintPad for every style.
  std::int32_t hintPad;
  // Whether its face paints slower than a copy of it from memory, so that a
  // face too large for the copy's cache is still worth keeping.
  bool paintsSlowerThanACopy;
};

// Paints `state` through `style`'s painter or, with `keepFaces`, copies the
// face any control kept from an equal paint before (one operation,
// kPasteFace), where a face of the buffer's size pays for its copy.
Status PaintStyleFace(const StyleRow& style, Surface& surface, const FaceView& view, eState state,
                      PaintOutcome& outcome, bool keepFaces);

inline constexpr std::int32_t kMinimumHintPad = 3;

// Every style, in the order of their values.
[[nodiscard]] VITREL_HOST_EXPORT std::span<const StyleRow> AllStyles();
// The row of a style; null for a value that names none (which paints
// nothing).
[[nodiscard]] const StyleRow* FindStyle(eStyle style);
// A style by its short name ("crystal") or published name ("Crystal"),
// either case.
[[nodiscard]] std::optional<eStyle> StyleFromName(std::string_view name);

// The published name, NameOf(row.style).
[[nodiscard]] VITREL_HOST_EXPORT std::string_view DisplayName(const StyleRow& row);

// The plan of a style whose face is planned; null for any other.
[[nodiscard]] const PlannedFace* PlannedFaceOf(eStyle style);
// The rounded face of a style whose face is rounded; null for any other.
[[nodiscard]] const RoundedFace* RoundedFaceOf(eStyle style);

// The corner radius a rounded face of W x H takes.
[[nodiscard]] std::int32_t CornerRadiusOf(const RoundedFace& face, std::int32_t W, std::int32_t H);
// The same for a style's row; nullopt for a style without rounded corners.
[[nodiscard]] std::optional<std::int32_t> CornerRadiusOf(const StyleRow& row, std::int32_t W, std::int32_t H);

// For size hints, which know the height before the width: the radius a
// face of that height takes, at any width that leaves room for it; nullopt
// without rounded corners.
[[nodiscard]] VITREL_HOST_EXPORT std::optional<std::int32_t> HintedCornerRadius(eStyle style, std::int32_t height);
// The vertical air of a size hint (minimum: of the minimum size hint).
[[nodiscard]] VITREL_HOST_EXPORT std::int32_t HintPad(eStyle style, bool minimum);
// Whether the caption of `state` is printed over the container's colour
// alone (FaceView::containerBackColor): a host that chooses the caption's
// ink weighs it against that colour.
[[nodiscard]] VITREL_HOST_EXPORT bool CaptionOverContainer(eStyle style, eState state);
// What a host fades a disabled frame toward; the container's colour for a
// value that names no style.
[[nodiscard]] VITREL_HOST_EXPORT DisabledFace DisabledFaceOf(eStyle style);

}  // namespace vitrel

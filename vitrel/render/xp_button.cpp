// The default style: a light face, an inner glow for focus and hover, and a
// dark outline with softened corners. Fixed colours only.

#include <vitrel/base/numeric.h>
#include <vitrel/render/painters.h>
#include <vitrel/render/face_cache.h>
#include <vitrel/render/outline.h>

namespace vitrel {

namespace {

constexpr OutlineColors kOutline = {
    Color::FromRgb(122, 149, 168),  // corner dot
    Color::FromRgb(37, 87, 131),    // corner diagonal
    Color::FromRgb(0, 60, 116),     // outline
};

struct Glow {
  Color g1, g2, g3, g4;
};
constexpr Glow kFocusGlow = {Color::FromRgb(206, 231, 255), Color::FromRgb(188, 212, 246),
                             Color::FromRgb(137, 173, 228), Color::FromRgb(105, 130, 238)};
constexpr Glow kHoverGlow = {Color::FromRgb(255, 240, 202), Color::FromRgb(253, 216, 137),
                             Color::FromRgb(248, 178, 48), Color::FromRgb(229, 151, 0)};

Status DrawPlainFace(detail::PlannedPaint& paint, std::int32_t W, std::int32_t H) {
  // F1 starts at column 1; F2 repaints its rows H - 4 and H - 3.
  VITREL_TRY(FillBand(paint, 0, H - 3, 0, 1, W, H - 3, Color::FromRgb(255, 255, 255), Color::FromRgb(236, 235, 230)));
  return FillBand(paint, 0, 3, H - 4, 0, W, 3, Color::FromRgb(236, 235, 230), Color::FromRgb(214, 208, 197));
}

Status DrawPressedFace(detail::PlannedPaint& paint, std::int32_t W, std::int32_t H) {
  // P2's first row repaints P1's row 4 and P3's first row repaints P2's last;
  // P3's fifth line paints row H.
  VITREL_TRY(FillBand(paint, 0, 3, 1, 0, W, 3, Color::FromRgb(209, 204, 193), Color::FromRgb(229, 228, 221)));
  VITREL_TRY(FillBand(paint, 4, H - 4, 0, 0, W, H - 6, Color::FromRgb(229, 228, 221), Color::FromRgb(226, 226, 218)));
  return FillBand(paint, 0, 4, H - 4, 0, W, 3, Color::FromRgb(226, 226, 218), Color::FromRgb(242, 241, 238));
}

Status DrawGlow(detail::PlannedPaint& paint, std::int32_t W, std::int32_t H, const Glow& glow) {
  // top rows
  VITREL_TRY(paint.Line(0, 1, W, 1, glow.g1));
  VITREL_TRY(paint.Line(0, 2, W, 2, glow.g2));
  // side strips: the divisor is H, not the strips' length, so they never
  // quite reach G2 or G3
  if (H - 3 >= 3) VITREL_TRY(paint.LinePairs(3, H - 3, 0, 3, W - 2, W, paint.Gradient(3, H - 3, H, glow.g2, glow.g3)));
  // bottom rows
  VITREL_TRY(paint.Line(0, H - 2, W, H - 2, glow.g3));
  return paint.Line(0, H - 1, W, H - 1, glow.g4);
}

// The paint in the order of its operations; each overwrites what is under it.
Status PaintXPButton(detail::PlannedPaint& paint, std::int32_t W, std::int32_t H, eState state) {
  VITREL_TRY(paint.Clear());
  // face
  if (state == eState::ePressed) {
    VITREL_TRY(DrawPressedFace(paint, W, H));
  } else {
    VITREL_TRY(DrawPlainFace(paint, W, H));
  }
  // inner glow
  if (state == eState::eFocus) VITREL_TRY(DrawGlow(paint, W, H, kFocusGlow));
  if (state == eState::eHover) VITREL_TRY(DrawGlow(paint, W, H, kHoverGlow));
  // outline, over face and glow
  return DrawOutline(paint, W, H, kOutline, FirstDot::kLeftEdge);
}

}  // namespace

Status DrawXPButton(Surface& surface, const FaceView& view, eState state, PaintOutcome& outcome) {
  return detail::PaintPlannedFace(eStyle::XP_Button, surface, view, outcome, [&](detail::PlannedPaint& paint, std::int32_t W, std::int32_t H) {
    return PaintXPButton(paint, W, H, state);
  });
}

}  // namespace vitrel

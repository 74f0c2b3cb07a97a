// The flat toolbar style: the container's own background, with a face and
// an outline only while hovered, pressed or checked.

#include <vitrel/base/numeric.h>
#include <vitrel/render/painters.h>
#include <vitrel/render/face_cache.h>
#include <vitrel/render/outline.h>

namespace vitrel {

namespace {

struct Bands {
  Color topStart, middleStart, bottomStart, bottomEnd;  // each band ends where the next starts
};
constexpr Bands kPressedBands = {Color::FromRgb(220, 218, 209), Color::FromRgb(231, 230, 224),
                                 Color::FromRgb(225, 224, 216), Color::FromRgb(235, 234, 229)};
constexpr Bands kHoverBands = {Color::FromRgb(254, 254, 253), Color::FromRgb(252, 252, 249),
                               Color::FromRgb(238, 237, 229), Color::FromRgb(215, 210, 198)};

constexpr OutlineColors kPressedOutline = {Color::FromRgb(215, 215, 204), Color::FromRgb(179, 179, 168),
                                           Color::FromRgb(157, 157, 146)};
constexpr OutlineColors kHoverOutline = {Color::FromRgb(232, 232, 221), Color::FromRgb(216, 216, 205),
                                         Color::FromRgb(206, 206, 195)};
constexpr OutlineColors kCheckedOutline = {Color::FromRgb(203, 213, 214), Color::FromRgb(152, 175, 190),
                                           Color::FromRgb(122, 152, 175)};

constexpr Color kCheckedFace = Color::FromRgb(255, 255, 255);

Status DrawBands(detail::PlannedPaint& paint, std::int32_t W, std::int32_t H, const Bands& bands) {
  // Later bands win where they overlap: the middle band's first line
  // repaints row 4, the bottom band's first line row H - 4.
  VITREL_TRY(FillBand(paint, 0, 3, 1, 0, W, 3, bands.topStart, bands.middleStart));
  VITREL_TRY(FillBand(paint, 4, H - 4, 0, 0, W, H - 6, bands.middleStart, bands.bottomStart));
  return FillBand(paint, 0, 3, H - 4, 0, W, 3, bands.bottomStart, bands.bottomEnd);
}

// The paint in the order of its operations; each overwrites what is under it.
Status PaintToolBarButton(detail::PlannedPaint& paint, const FaceView& view, std::int32_t W, std::int32_t H,
                          eState state, PaintOutcome& outcome) {
  VITREL_TRY(paint.Clear());

  // container background; a colour that cannot be read or drawn leaves the
  // cleared (transparent) buffer, by design
  if (view.containerBackColor.has_value()) {
    if (!paint.FilledBox(0, 0, W, H, *view.containerBackColor).IsOk()) outcome.failureIgnored = true;
  }

  switch (state) {
    case eState::ePressed:
      VITREL_TRY(DrawBands(paint, W, H, kPressedBands));
      return DrawOutline(paint, W, H, kPressedOutline, FirstDot::kTopEdge);
    case eState::eHover:
      VITREL_TRY(DrawBands(paint, W, H, kHoverBands));
      return DrawOutline(paint, W, H, kHoverOutline, FirstDot::kTopEdge);
    case eState::eChecked:
      VITREL_TRY(paint.FilledBox(1, 1, W - 1, H - 1, kCheckedFace));
      return DrawOutline(paint, W, H, kCheckedOutline, FirstDot::kTopEdge);
    case eState::eNormal:
    case eState::eFocus:
      break;
  }
  // Any other state value paints the background only, like eNormal.
  return Status::Ok();
}

}  // namespace

Status DrawToolBarButton(Surface& surface, const FaceView& view, eState state, PaintOutcome& outcome) {
  return detail::PaintPlannedFace(eStyle::XP_ToolBarButton, surface, view, outcome, [&](detail::PlannedPaint& paint, std::int32_t W, std::int32_t H) {
    return PaintToolBarButton(paint, view, W, H, state, outcome);
  });
}

}  // namespace vitrel

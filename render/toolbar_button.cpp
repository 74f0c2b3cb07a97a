// The flat toolbar style: the container's own background, with a face and
// an outline only while hovered, pressed or checked.

#include <vitrel/base/numeric.h>
#include <vitrel/render/face.h>
#include <vitrel/render/gradient.h>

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

Status DrawBands(Surface& surface, std::int32_t W, std::int32_t H, const Bands& bands) {
  // Later bands win where they overlap: the middle band's first line
  // repaints row 4, the bottom band's first line row H - 4.
  VITREL_TRY(FillBand(surface, 0, 3, 1, 0, W, 3, bands.topStart, bands.middleStart));
  VITREL_TRY(FillBand(surface, 4, H - 4, 0, 0, W, H - 6, bands.middleStart, bands.bottomStart));
  return FillBand(surface, 0, 3, H - 4, 0, W, 3, bands.bottomStart, bands.bottomEnd);
}

}  // namespace

Status DrawToolBarButton(Surface& surface, const FaceView& view, eState state, PaintOutcome& outcome) {
  const std::int32_t H = RoundToInt(view.scaleHeight - 1.0f);
  const std::int32_t W = RoundToInt(view.scaleWidth - 1.0f);
  VITREL_TRY(surface.Clear());

  // container background; a colour that cannot be read or drawn leaves the
  // cleared (transparent) buffer, by design
  if (view.containerBackColor.has_value()) {
    if (!surface.FilledBox(0, 0, static_cast<float>(W), static_cast<float>(H), *view.containerBackColor).IsOk()) {
      outcome.failureIgnored = true;
    }
  }

  switch (state) {
    case eState::ePressed:
      VITREL_TRY(DrawBands(surface, W, H, kPressedBands));
      VITREL_TRY(DrawOutline(surface, W, H, kPressedOutline, FirstDot::kTopEdge));
      break;
    case eState::eHover:
      VITREL_TRY(DrawBands(surface, W, H, kHoverBands));
      VITREL_TRY(DrawOutline(surface, W, H, kHoverOutline, FirstDot::kTopEdge));
      break;
    case eState::eChecked:
      VITREL_TRY(surface.FilledBox(1, 1, static_cast<float>(W - 1), static_cast<float>(H - 1), kCheckedFace));
      VITREL_TRY(DrawOutline(surface, W, H, kCheckedOutline, FirstDot::kTopEdge));
      break;
    case eState::eNormal:
    case eState::eFocus:
      break;
  }
  // Any other state value paints the background only, like eNormal.

  outcome.painted = true;
  return Status::Ok();
}

}  // namespace vitrel

// The flat rounded style: smaller corners than Crystal, no side shading, and
// a radial glow in ColorBright that fades out towards the edges.

#include "base/numeric.h"
#include "render/face.h"
#include "render/rounded_face.h"

namespace vitrel {

Status DrawIceBlockButton(Surface& surface, const FaceView& view, eState state, PaintOutcome& outcome) {
  // eChecked paints like ePressed, as in Crystal, so that a checked button
  // keeps following its caption, picture, colours and size.
  const auto face = detail::PickRoundedFace(surface, view, state);
  if (!face) return Status::Ok();
  const auto [W, H, base] = *face;

  const std::int32_t R = RoundToInt(Clamp(static_cast<float>(H / 4), 0.0f, static_cast<float>(W / 4)));
  outcome.cornerRadius = R;
  VITREL_TRY(detail::PaintRoundedFace(surface, view, W, H, base, R, detail::RoundedLook::kIceBlock));
  outcome.painted = true;
  return Status::Ok();
}

}  // namespace vitrel

// The glassy style: a rounded face with a white highlight above, darker
// shading along the sides and a gradient towards ColorBright below.

#include "base/numeric.h"
#include "render/face.h"
#include "render/rounded_face.h"

namespace vitrel {

Status DrawCrystalButton(Surface& surface, const FaceView& view, eState state, PaintOutcome& outcome) {
  const auto face = detail::PickRoundedFace(surface, view, state);
  if (!face) return Status::Ok();  // a state without a look paints and publishes nothing
  const auto [W, H, base] = *face;

  const std::int32_t R = RoundToInt(Clamp(static_cast<float>(H / 2), 0.0f, static_cast<float>(W / 2)));
  outcome.cornerRadius = R;
  VITREL_TRY(detail::PaintRoundedFace(surface, view, W, H, base, R, detail::RoundedLook::kCrystal));
  outcome.painted = true;
  return Status::Ok();
}

}  // namespace vitrel

// The flat rounded style: smaller corners than Crystal, no side shading, and
// a radial glow in ColorBright that fades out towards the edges.

#include <cmath>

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
  const ColorTranslator* translator = view.translator;
  const double centreX = W / 2.0, centreY = H / 2.0, unitX = W / 50.0, unitY = H / 50.0;
  VITREL_TRY(detail::PaintRoundedFace(surface, view, W, H, base, R, [&](std::int32_t i, std::int32_t j, Color fc, bool) {
    // radial glow: distance from the centre in fiftieths of width and
    // height, rounded three times (A, then the sum, then the root)
    const double ay = (j - centreY) / unitY;
    const std::int32_t A = RoundToInt(ay * ay);
    const double ax = (i - centreX) / unitX;
    const std::int32_t B = RoundToInt(A + ax * ax);
    const std::int32_t d = RoundToInt(std::sqrt(static_cast<double>(B)));
    return Color(static_cast<std::uint32_t>(
        BlendColors(translator, static_cast<std::int32_t>(view.colorBright.Value()), static_cast<std::int32_t>(fc.Value()), 4 * d)));
  }));
  outcome.painted = true;
  return Status::Ok();
}

}  // namespace vitrel

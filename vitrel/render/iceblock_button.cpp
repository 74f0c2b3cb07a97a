// The flat rounded style: smaller corners than Crystal, no side shading, and
// a radial glow in ColorBright that fades out towards the edges.

#include <vitrel/render/painters.h>
#include <vitrel/render/rounded_face.h>

namespace vitrel {

// eChecked paints like ePressed, as in Crystal, so that a checked button
// keeps following its caption, picture, colours and size.
Status DrawIceBlockButton(Surface& surface, const FaceView& view, eState state, PaintOutcome& outcome) {
  return detail::DrawRoundedButton(surface, view, state, outcome, eStyle::IceBlock);
}

}  // namespace vitrel

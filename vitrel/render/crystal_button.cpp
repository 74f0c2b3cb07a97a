// The glassy style: a rounded face with a white highlight above, darker
// shading along the sides and a gradient towards ColorBright below.

#include <vitrel/render/painters.h>
#include <vitrel/render/rounded_face.h>

namespace vitrel {

Status DrawCrystalButton(Surface& surface, const FaceView& view, eState state, PaintOutcome& outcome) {
  return detail::DrawRoundedButton(surface, view, state, outcome, eStyle::Crystal);
}

}  // namespace vitrel

#include "render/rounded_face.h"

#include "base/numeric.h"

namespace vitrel::detail {

std::optional<RoundedFaceSize> PickRoundedFace(const Surface& surface, const FaceView& view, eState state) {
  const std::int32_t controlWidth = RoundToInt(view.scaleWidth);
  const std::int32_t H = RoundToInt(view.scaleHeight);
  switch (state) {
    case eState::eNormal:
    case eState::eFocus:
      return RoundedFaceSize{controlWidth, H, view.colorButtonUp};
    case eState::ePressed:
    case eState::eChecked:
      return RoundedFaceSize{controlWidth, H, view.colorButtonDown};
    case eState::eHover:
      // The hover face takes the buffer's width; the buffer always has the
      // control's size, so this differs only for a fractional width.
      return RoundedFaceSize{RoundToInt(surface.ScaleWidth()), H, view.colorButtonHover};
  }
  return std::nullopt;
}

Color PlainColor(const ColorTranslator* translator, Color color) {
  auto translated = TranslateColor(translator, color);
  return translated.IsOk() ? translated.Value() : Color();
}

}  // namespace vitrel::detail

#pragma once

// Private to the rounded styles: what Crystal and IceBlock share.

#include <cstdint>
#include <optional>

#include "base/enums.h"
#include "render/colour.h"
#include "render/face.h"
#include "render/round_shape.h"

namespace vitrel::detail {

// Width, height and base colour of a rounded face for a state; nullopt for a
// state the style does not paint.
struct RoundedFaceSize {
  std::int32_t W;
  std::int32_t H;
  Color base;
};

// Both rounded styles paint eChecked like ePressed.
[[nodiscard]] std::optional<RoundedFaceSize> PickRoundedFace(const Surface& surface, const FaceView& view,
                                                             eState state);

// The plain colour a colour stands for; black when it cannot be translated,
// as the colour helpers treat it. Pixels are set in plain colours only.
[[nodiscard]] Color PlainColor(const ColorTranslator* translator, Color color);

// The loop both rounded painters share: rows 0 ... H, columns 0 ... W / 2,
// each result also set at its mirror (W - i, j). Inside the inner shape the
// face colour starts from the base, takes the white highlight, then
// `shade(i, j, fc, inHighlight)`, then the lower half's gradient towards
// ColorBright; the outer shape's remaining ring is dark.
template <typename Shade>
Status PaintRoundedFace(Surface& surface, const FaceView& view, std::int32_t W, std::int32_t H, Color base,
                        std::int32_t R, Shade&& shade) {
  const ColorTranslator* translator = view.translator;
  const auto blend = [translator](Color a, Color b, std::int32_t percentage) {
    return Color(static_cast<std::uint32_t>(BlendColors(translator, static_cast<std::int32_t>(a.Value()),
                                                        static_cast<std::int32_t>(b.Value()), percentage)));
  };
  const Color dark = blend(Color(), base, 50);
  const Color plainBase = PlainColor(translator, base);
  const std::int32_t halfH = H / 2;
  for (std::int32_t j = 0; j <= H; ++j) {
    for (std::int32_t i = 0; i <= W / 2; ++i) {
      Color fc;
      if (PointInRoundRect(i, j, 1, 1, W - 2, H - 2, R)) {
        // inner shape: highlight, shading, lower-half gradient
        fc = plainBase;
        const bool inHighlight = PointInRoundRect(i, j, R / 2, 1, W - R, R, R / 2);
        if (inHighlight) fc = blend(Color(0xFFFFFF), fc, (j * 60) / R);
        fc = shade(i, j, fc, inHighlight);
        const std::int32_t p = ((j - halfH) * 100) / halfH;
        if (p != 0) fc = blend(fc, view.colorBright, p);
      } else if (PointInRoundRect(i, j, 0, 0, W, H, R)) {
        // outline ring
        fc = dark;
      } else {
        continue;
      }
      VITREL_TRY(surface.SetPixelV(i, j, fc));
      VITREL_TRY(surface.SetPixelV(W - i, j, fc));
    }
  }
  return Status::Ok();
}

}  // namespace vitrel::detail

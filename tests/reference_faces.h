#pragma once

// The rounded faces written the straightforward way, pixel by pixel, every
// shape test and blend as the rule reads. The renderers hoist work out of
// their loops; they must paint exactly what these paint.

#include <cmath>

#include <vitrel/base/numeric.h>
#include <vitrel/render/colour.h>
#include <vitrel/render/round_shape.h>
#include <vitrel/render/surface.h>

namespace vitrel::reference {

inline Color Blend(const ColorTranslator* t, Color a, Color b, std::int32_t p) {
  return Color(static_cast<std::uint32_t>(
      BlendColors(t, static_cast<std::int32_t>(a.Value()), static_cast<std::int32_t>(b.Value()), p)));
}

// Paints like DrawCrystalFace (iceBlock false) or DrawIceBlockFace, straight
// into the surface; returns the radius.
inline std::int32_t PaintFace(Surface& surface, const ColorTranslator* t, std::int32_t W, std::int32_t H, Color base,
                              Color bright, bool iceBlock) {
  const std::int32_t R = iceBlock ? RoundToInt(Clamp(static_cast<float>(H / 4), 0, static_cast<float>(W / 4)))
                                  : RoundToInt(Clamp(static_cast<float>(H / 2), 0, static_cast<float>(W / 2)));
  const Color dark = Blend(t, Color(), base, 50);
  for (std::int32_t j = 0; j <= H; ++j) {
    for (std::int32_t i = 0; i <= W / 2; ++i) {
      Color fc;
      if (PointInRoundRect(i, j, 1, 1, W - 2, H - 2, R)) {
        auto translated = TranslateColor(t, base);
        fc = translated.IsOk() ? translated.Value() : Color();
        const bool highlight = PointInRoundRect(i, j, R / 2, 1, W - R, R, R / 2);
        if (highlight) {
          fc = Blend(t, Color(0xFFFFFF), fc, (j * 60) / R);
        } else if (!iceBlock && i < R) {
          fc = Blend(t, Color(), fc, (((j * 3) / 2 + i) * 50) / R);
        }
        if (iceBlock) {
          const double ay = (j - H / 2.0) / (H / 50.0);
          const std::int32_t A = RoundToInt(std::pow(ay, 2));
          const double ax = (i - W / 2.0) / (W / 50.0);
          const std::int32_t B = RoundToInt(A + std::pow(ax, 2));
          const std::int32_t d = RoundToInt(std::sqrt(B));
          fc = Blend(t, bright, fc, 4 * d);
        }
        const std::int32_t p = ((j - H / 2) * 100) / (H / 2);
        if (p != 0) fc = Blend(t, fc, bright, p);
      } else if (PointInRoundRect(i, j, 0, 0, W, H, R)) {
        fc = dark;
      } else {
        continue;
      }
      (void)surface.SetPixelV(i, j, fc);
      (void)surface.SetPixelV(W - i, j, fc);
    }
  }
  return R;
}

}  // namespace vitrel::reference

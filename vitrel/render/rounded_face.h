#pragma once

// Private to the rounded styles: what Crystal and IceBlock share.

#include <cstdint>
#include <optional>

#include <vitrel/base/enums.h>
#include <vitrel/render/colour.h>
#include <vitrel/render/face.h>
#include <vitrel/render/rounded_rows.h>

namespace vitrel::detail {

// Width, height and base colour of a rounded face for a state; nullopt for a
// state the style does not paint. Both rounded styles paint eChecked like
// ePressed.
struct RoundedFaceSize {
  std::int32_t W;
  std::int32_t H;
  Color base;
};
[[nodiscard]] std::optional<RoundedFaceSize> PickRoundedFace(const Surface& surface, const FaceView& view,
                                                             eState state);

// The plain colour a colour stands for; black when it cannot be translated,
// as the colour helpers treat it. Pixels are set in plain colours only.
[[nodiscard]] Color PlainColor(const ColorTranslator* translator, Color color);

// The loop both rounded painters share: rows 0 ... H, columns 0 ... W / 2,
// each result also set at its mirror (W - i, j). Inside the inner shape the
// face colour starts from the base, takes the white highlight, then the
// look's own step, then the lower half's gradient towards ColorBright; the
// rest of the outer shape is the dark ring.
//
// Written for speed: each row's runs are written as soon as they are
// worked out (WorkOutRows), with only the faces too small for runs in
// closed form keeping every row's runs per size in `rows`; a paint works
// out a colour per run, and per pixel only along Crystal's shaded sides,
// and writes each pixel once. What lies outside the
// shape, and any part of the buffer beyond the face, is set to the
// background. It paints exactly what the rule-by-rule form paints, pixel
// for pixel.
Status PaintRoundedFace(Surface& surface, const FaceView& view, std::int32_t W, std::int32_t H, Color base,
                        std::int32_t R, RoundedLook look, RoundedRows& rows);

// A rounded style's whole paint: width, height and base for the state, the
// look and corner radius by the style's row (RoundedFace), then the face. A
// state without a look paints and publishes nothing.
Status DrawRoundedButton(Surface& surface, const FaceView& view, eState state, PaintOutcome& outcome, eStyle style);

}  // namespace vitrel::detail

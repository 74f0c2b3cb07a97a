#pragma once

// Private to the library: one painter per style, each named by its row in
// styles.cpp. Each paints `state` into the surface and reports in
// `outcome`; a failing surface operation ends the paint and is returned.

#include <vitrel/base/enums.h>
#include <vitrel/base/status.h>
#include <vitrel/render/face.h>

namespace vitrel {

Status DrawXPButton(Surface& surface, const FaceView& view, eState state, PaintOutcome& outcome);
Status DrawToolBarButton(Surface& surface, const FaceView& view, eState state, PaintOutcome& outcome);
Status DrawCrystalButton(Surface& surface, const FaceView& view, eState state, PaintOutcome& outcome);
Status DrawIceBlockButton(Surface& surface, const FaceView& view, eState state, PaintOutcome& outcome);

}  // namespace vitrel

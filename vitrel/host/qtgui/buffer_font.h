#pragma once

// Private to the Qt hosts: not installed. The font the control's buffer
// prints its caption with, made from a Qt font, for any Qt host.

#include <QFont>
#include <memory>

#include <vitrel/render/font.h>

namespace vitrel::qt {

// `font` at `scale` device pixels to a pixel, in points at `logicalDpi` (the
// host's logical resolution, the size Qt's own text has). Until a font is
// chosen for the host (it is the platform's general font), the caption
// keeps the control's own font, whatever the platform's default. Null if
// no font loads.
[[nodiscard]] std::shared_ptr<Font> BufferFontFor(const QFont& font, int logicalDpi, double scale = 1.0);

}  // namespace vitrel::qt

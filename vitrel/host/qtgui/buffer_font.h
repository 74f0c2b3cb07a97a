#pragma once

// Private to the Qt hosts: not installed. The font the control's buffer
// prints its caption with, made from a Qt font, for any Qt host.

#include <QFont>
#include <memory>

#include <vitrel/render/font.h>

namespace vitrel::qt {

// Which way a caption's lines run. By default a line takes its direction
// from its own first strong character and `layout` only where it has none;
// with `always` (a host following a push button's rules, where the layout
// decides) every line takes `layout`.
struct CaptionDirection {
  Qt::LayoutDirection layout = Qt::LeftToRight;
  bool always = false;
};

// How `font` sets its text, at `scale` device pixels to a pixel: spacing,
// weight, stretch, lines, kerning and hinting as Qt gives them, and the
// paragraph direction.
[[nodiscard]] TextStyle CaptionStyleFor(const QFont& font, double scale, CaptionDirection direction = {});

// `font` at `scale` device pixels to a pixel, in points at `logicalDpi` (the
// host's logical resolution, the size Qt's own text has). Until a font is
// chosen for the host (it is the platform's general font), the caption
// keeps the control's own font, whatever the platform's default. Null if
// no font loads.
[[nodiscard]] std::shared_ptr<Font> BufferFontFor(const QFont& font, int logicalDpi, double scale = 1.0,
                                                  CaptionDirection direction = {});

}  // namespace vitrel::qt

#pragma once

// Private to the Qt hosts: not installed. The looks a Qt host draws over
// the control's frame under a push button's rules, where the style's own
// frame would show the focus or the check no differently from rest
// (interaction/push_button_rules.h decides when).

#include <QColor>
#include <QRect>

#include <vitrel/base/enums.h>
#include <vitrel/interaction/push_button_rules.h>

class QPainter;

namespace vitrel {
class VitrelButton;
}  // namespace vitrel

namespace vitrel::qt {

// The looks of the button's style that show plainly, as its colours are set.
[[nodiscard]] interaction::StyleLooks LooksOf(const VitrelButton& button);

// The caption's ink, enabled or not, as the mnemonic's underline takes it.
[[nodiscard]] QColor LooksInk(bool enabled);

// A dotted rectangle in `ink`, 3 pixels inside `face` (inside the rounded
// styles' ends, half the height from the sides), as a push button's focus.
void DrawFocusRing(QPainter& painter, const QRect& face, eStyle style, const QColor& ink);

// The face sunk under a fifth of `ink`. The painter's clip (or its
// composition mode) keeps it to the frame's opaque pixels.
void DrawCheckedShade(QPainter& painter, const QRect& face, const QColor& ink);

}  // namespace vitrel::qt

#pragma once

// Private to the library: the second rule set a host may give the button,
// a desktop push button's. Under it the host's toolkit decides presses,
// releases and clicks, as it does for its own push buttons, and the
// button's look follows the toolkit's state of the button alone.

#include <vitrel/base/enums.h>
#include <vitrel/base/host_export.h>

namespace vitrel::interaction {

// Which rules decide what input does: the control's own (the handlers of
// handlers.h) or a desktop push button's.
enum class Rules : int { Control = 0, PushButton = 1 };

// The toolkit's state of a push button, as its own push buttons are drawn
// from it.
struct PushButtonState {
  bool down = false;     // held by the pointer or a key, or set down by the program
  bool hover = false;    // the pointer is over it
  bool focus = false;    // it has the keyboard focus
  bool checked = false;  // a checkable button that is checked
};

// What each look of a style shows plainly, for the looks a style draws
// exactly as its normal one.
struct StyleLooks {
  bool focusShows = true;    // eFocus differs from eNormal
  bool checkedShows = true;  // eChecked differs from eNormal
};

// The look to draw, by the first row that holds:
//
//   state                        draws
//   down                         ePressed
//   checked, checked shows       eChecked
//   checked, it does not         ePressed (the style's pressed look stands for it)
//   hover                        eHover
//   focus                        eFocus
//   otherwise                    eNormal
//
// A checked button is drawn checked whatever else holds, as the control
// draws it; the pressed look stands in where the style's checked look is
// its normal one, so that a toggle always shows its state.
[[nodiscard]] VITREL_HOST_EXPORT eState PushButtonLook(const PushButtonState& state, const StyleLooks& looks);

// The looks of a style that show plainly (the painters' own groupings);
// the rounded styles' checked face is their pressed one, in ColorButtonDown,
// which shows only while it differs from ColorButtonUp.
[[nodiscard]] VITREL_HOST_EXPORT StyleLooks LooksOf(eStyle style, bool downIsUp = false);

// What a host draws over the frame under a push button's rules, for the
// looks the frame cannot show.
struct PushButtonOverlay {
  // A focused button whose frame does not show the focus (the style draws
  // it as rest, or a hover or press is drawn instead): a focus rectangle.
  bool focusRing = false;
  // A checked toggle whose style draws neither checked nor pressed apart
  // from rest (a rounded style with ColorButtonDown the same as
  // ColorButtonUp): the face sunk under a shade of the caption's ink.
  bool checkedShade = false;
};
[[nodiscard]] VITREL_HOST_EXPORT PushButtonOverlay OverlayOf(eStyle style, const StyleLooks& looks,
                                                             const PushButtonState& state, eState painted);

}  // namespace vitrel::interaction

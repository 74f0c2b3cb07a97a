#include <vitrel/interaction/push_button_rules.h>

namespace vitrel::interaction {

eState PushButtonLook(const PushButtonState& state, const StyleLooks& looks) {
  if (state.down) return eState::ePressed;
  if (state.checked) return looks.checkedShows ? eState::eChecked : eState::ePressed;
  if (state.hover) return eState::eHover;
  if (state.focus) return eState::eFocus;
  return eState::eNormal;
}

StyleLooks LooksOf(eStyle style, bool downIsUp) {
  // As the painters group the states: XP_Button draws only its pressed
  // face differently, with a glow for focus and hover; the toolbar draws
  // focus as it draws rest; the rounded styles draw focus as rest and
  // checked as pressed.
  switch (style) {
    case eStyle::XP_Button: return {.focusShows = true, .checkedShows = false};
    case eStyle::XP_ToolBarButton: return {.focusShows = false, .checkedShows = true};
    case eStyle::Crystal:
    case eStyle::IceBlock: return {.focusShows = false, .checkedShows = !downIsUp};
  }
  return {};
}

PushButtonOverlay OverlayOf(eStyle style, const StyleLooks& looks, const PushButtonState& state, eState painted) {
  const bool rounded = style == eStyle::Crystal || style == eStyle::IceBlock;
  return {.focusRing = state.focus && (!looks.focusShows || painted != eState::eFocus),
          .checkedShade = state.checked && rounded && !looks.checkedShows};
}

}  // namespace vitrel::interaction

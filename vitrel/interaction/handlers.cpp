#include <vitrel/interaction/handlers.h>

namespace vitrel::interaction {

// The button's behaviour as a table. The visual state is never stored: each
// row names the state it asks to be drawn, and a checked button draws every
// one of them as eChecked. "Poll" is the timer that looks for the pointer
// leaving, since the container reports moves over the control but never the
// pointer going away.
//
//   input                    condition                      focus flag  draws     raises      poll
//   Enter down, any press    -                              set         ePressed  -           -
//   Enter up, any release    (anywhere, any button)         -           eHover    Click       -
//   other keys               -                              -           -         -           -
//   second press of a        -                              -           ePressed  -           -
//     double click
//   move                     running, poll off, unchecked   -           eHover    MouseEnter  on
//   move                     running, poll off, checked     -           -         MouseEnter  on
//   move                     poll on, or being designed     -           -         -           -
//   focus in                 -                              set         -         -           on
//   focus out                -                              cleared     eNormal   -           -
//   tick                     pointer over our own window    -           -         -           stays on
//   tick                     elsewhere, focus, unchecked    -           eFocus    MouseLeave  off
//   tick                     elsewhere, otherwise           -           eNormal   MouseLeave  off
//
// So a press followed by a release outside still clicks, a double click
// clicks twice, MouseEnter comes once per hover, and the first tick after
// creation (the timer runs from then) or after a keyboard focus raises
// MouseLeave although the pointer never entered. Handlers act in the order
// the table reads (flags, redraw, event), with the poll last where a row
// turns it off or on, except on a move: that starts the poll before its
// redraw, so that a failing redraw still leaves the leave to be found.

Status KeyDown(Target& button, std::int16_t keyCode, std::int16_t /*shift*/) {
  if (keyCode != kKeyEnter) return Status::Ok();
  return MouseDown(button, 1, 0, 0.0f, 0.0f);
}

Status KeyUp(Target& button, std::int16_t keyCode, std::int16_t /*shift*/) {
  if (keyCode != kKeyEnter) return Status::Ok();
  return MouseUp(button, 1, 0, 0.0f, 0.0f);
}

Status MouseDown(Target& button, std::int16_t, std::int16_t, float, float) {
  button.SetFocusFlag(true);
  return button.Redraw(eState::ePressed);
}

Status MouseUp(Target& button, std::int16_t, std::int16_t, float, float) {
  VITREL_TRY(button.Redraw(eState::eHover));
  return button.Raise(ButtonEvent::Click);
}

Status DblClick(Target& button) { return button.Redraw(eState::ePressed); }

Status MouseMove(Target& button, std::int16_t, std::int16_t, float, float) {
  // A move means the pointer is over the control; only the poll checks.
  VITREL_TRY_ASSIGN(const bool running, button.UserMode());
  VITREL_TRY_ASSIGN(const bool polling, button.TimerEnabled());
  if (!running || polling) return Status::Ok();
  // The poll starts before the redraw, so a failing redraw still leaves the
  // leave to be found.
  VITREL_TRY(button.SetTimerEnabled(true));
  if (!button.IsChecked()) VITREL_TRY(button.Redraw(eState::eHover));
  return button.Raise(ButtonEvent::MouseEnter);
}

Status EnterFocus(Target& button) {
  button.SetFocusFlag(true);
  // No redraw: the focus look comes with the next tick that finds the
  // pointer elsewhere.
  VITREL_TRY_ASSIGN(const bool polling, button.TimerEnabled());
  if (polling) return Status::Ok();
  return button.SetTimerEnabled(true);
}

Status ExitFocus(Target& button) {
  button.SetFocusFlag(false);
  return button.Redraw(eState::eNormal);
}

Status TimerTick(Target& button) {
  VITREL_TRY_ASSIGN(const bool over, button.IsPointerOver());
  if (over) return Status::Ok();
  const bool focusLook = button.FocusFlag() && !button.IsChecked();
  VITREL_TRY(button.Redraw(focusLook ? eState::eFocus : eState::eNormal));
  VITREL_TRY(button.Raise(ButtonEvent::MouseLeave));
  return button.SetTimerEnabled(false);
}

}  // namespace vitrel::interaction

#pragma once

// Private to the control: the behaviour of its pointer, keyboard, focus
// and timer notifications.

#include <cstdint>

#include <vitrel/base/enums.h>
#include <vitrel/base/status.h>

namespace vitrel::interaction {

// What the pointer, keyboard, focus and timer handlers need of a button.
// The button implements it; the handlers hold no state of their own.
class Target {
 public:
  virtual ~Target() = default;
  [[nodiscard]] virtual Result<bool> UserMode() = 0;
  [[nodiscard]] virtual Result<bool> TimerEnabled() = 0;
  [[nodiscard]] virtual Status SetTimerEnabled(bool enabled) = 0;
  [[nodiscard]] virtual Result<bool> IsPointerOver() = 0;
  [[nodiscard]] virtual Status Redraw(eState state) = 0;
  [[nodiscard]] virtual Status Raise(ButtonEvent event) = 0;
  [[nodiscard]] virtual bool FocusFlag() const = 0;
  virtual void SetFocusFlag(bool hasFocus) = 0;
  [[nodiscard]] virtual bool IsChecked() const = 0;
};

inline constexpr std::int16_t kKeyEnter = 13;

// One handler per notification. Button, Shift, X and Y play no part; only
// the Enter key presses the button.
Status KeyDown(Target& button, std::int16_t keyCode, std::int16_t shift);
Status KeyUp(Target& button, std::int16_t keyCode, std::int16_t shift);
Status MouseDown(Target& button, std::int16_t buttons, std::int16_t shift, float x, float y);
Status MouseMove(Target& button, std::int16_t buttons, std::int16_t shift, float x, float y);
Status MouseUp(Target& button, std::int16_t buttons, std::int16_t shift, float x, float y);
Status DblClick(Target& button);
Status EnterFocus(Target& button);
Status ExitFocus(Target& button);
Status TimerTick(Target& button);

}  // namespace vitrel::interaction

#pragma once

// Private to the Qt hosts: not installed. Qt's keys, pointer buttons and
// modifiers as the control's notifications take them, for any Qt host (a
// widget, a Qt Quick item).

#include <Qt>
#include <cstdint>

namespace vitrel::qt {

// Qt's key to the control's key code: Return and Enter are 13; 0 for a key
// the control has no code for.
[[nodiscard]] std::int16_t KeyCode(int qtKey);
// Whether the control acts on the key; a host passes the others on to its
// parent (Escape to the dialog, the window's shortcuts).
[[nodiscard]] bool UsesKey(int qtKey);
// One pointer button as the control's Button argument: 1 left, 2 right,
// 4 middle, 0 any other.
[[nodiscard]] std::int16_t PointerButton(Qt::MouseButton button);
// The buttons held, as the control's Button argument of a move.
[[nodiscard]] std::int16_t HeldButtons(Qt::MouseButtons buttons);
// Shift, Control and Alt as the control's Shift argument: 1, 2 and 4.
[[nodiscard]] std::int16_t ShiftState(Qt::KeyboardModifiers modifiers);

}  // namespace vitrel::qt

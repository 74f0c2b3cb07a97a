#pragma once

// Private to the Qt Quick host: not installed. The rules a VitrelQuickButton
// follows, as a table beside the control's: one row of input handlers per
// VitrelQuickButton::Rules. The control's row is empty, each event going to
// the item's own handlers (vitrel_quick_button.cpp), which hand it to the
// control; the push button's row (quick_rules.cpp) decides presses,
// releases, clicks and repeats as a Qt Quick Controls Button does, and has
// the control paint the look of that state.

#include <QBasicTimer>
#include <QImage>
#include <Qt>
#include <vector>

#include <vitrel/host/quick/vitrel_quick_button.h>

class QFocusEvent;
class QHoverEvent;
class QKeyEvent;
class QMouseEvent;
class QTimerEvent;

namespace vitrel::quick {

class VitrelQuickButtonPrivate;

// One row of the table; a null entry leaves the event to the item's own
// handler.
struct QuickInputRules {
  using Item = VitrelQuickButtonPrivate;
  void (*mousePress)(Item&, QMouseEvent&);
  void (*mouseRelease)(Item&, QMouseEvent&);
  void (*mouseDoubleClick)(Item&, QMouseEvent&);
  void (*mouseMove)(Item&, QMouseEvent&);
  void (*mouseUngrab)(Item&);
  void (*hoverMove)(Item&, QHoverEvent&);
  void (*hoverLeave)(Item&, QHoverEvent&);
  void (*keyPress)(Item&, QKeyEvent&);
  void (*keyRelease)(Item&, QKeyEvent&);
  void (*focusIn)(Item&, QFocusEvent&);
  void (*focusOut)(Item&, QFocusEvent&);
  void (*timer)(Item&, QTimerEvent&);
  // click() and assistive technology's Press.
  void (*click)(Item&);
  // After a call into the control: the item's signals for what the control
  // did; false once the item is gone.
  bool (*finish)(Item&);
  // The buttons a program that never set acceptedButtons gets.
  Qt::MouseButtons buttons;
  // Whether the resting poll watches for the pointer going away.
  bool polls;
};

// The item's rules and what a push button's rules keep between events.
struct QuickRules {
  VitrelQuickButton::Rules rules = VitrelQuickButton::ControlRules;
  const QuickInputRules* input = &For(VitrelQuickButton::ControlRules);
  bool buttonsSet = false;  // the program set acceptedButtons

  bool autoRepeat = false;
  int repeatDelay = 300;     // as a Controls button's defaults
  int repeatInterval = 100;
  QBasicTimer delay;   // the first repeat
  QBasicTimer repeat;  // the ones after it
  bool held = false;           // pressAndHold came during this press
  bool doubleClicked = false;  // this press is a double click's second
  bool visualFocus = false;    // the focus came from the keyboard
  bool following = false;      // the look is being brought to the state

  // Looks drawn over frames, kept so that a frame shown again with the
  // same looks is the same image (and texture).
  struct Overlaid {
    qint64 frame;
    int looks;
    QImage image;
  };
  std::vector<Overlaid> overlaid;

  // The row for `rules`.
  [[nodiscard]] static const QuickInputRules& For(VitrelQuickButton::Rules rules);

  // Hands `event` to the row's entry, if it has one: true if it did.
  template <typename Event>
  bool Take(void (*QuickInputRules::*entry)(VitrelQuickButtonPrivate&, Event&), VitrelQuickButtonPrivate& item,
            Event& event) const {
    const auto handler = input->*entry;
    if (handler == nullptr) return false;
    handler(item, event);
    return true;
  }
  bool Take(void (*QuickInputRules::*entry)(VitrelQuickButtonPrivate&), VitrelQuickButtonPrivate& item) const {
    const auto handler = input->*entry;
    if (handler == nullptr) return false;
    handler(item);
    return true;
  }
};

}  // namespace vitrel::quick

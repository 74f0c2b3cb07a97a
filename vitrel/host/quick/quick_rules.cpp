// The rules a VitrelQuickButton follows (quick_rules.h). Under a push
// button's, the item decides each press, release, click and repeat as a
// Qt Quick Controls Button does, with the signals in the order it gives
// them, and the control only paints: the look of that state
// (interaction/push_button_rules.h), with the focus and check drawn over
// the frame where the style's own looks would not show them.

#include <vitrel/host/quick/quick_rules.h>

#include <QGuiApplication>
#include <QMetaMethod>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

#include <vitrel/host/quick/vitrel_quick_button_p.h>
#include <vitrel/host/qtgui/colour_mapping.h>
#include <vitrel/host/qtgui/default_rules.h>
#include <vitrel/host/qtgui/push_button_looks.h>
#include <vitrel/interaction/push_button_rules.h>
#include <vitrel/render/styles.h>

namespace vitrel::quick {

namespace {

using Item = VitrelQuickButtonPrivate;

// The look of the button's state, drawn by the control; false once the
// item is gone.
bool Follow(Item& d) {
  if (d.mButton == nullptr || d.mCalls > 0) return true;
  const VitrelQuickButton& q = d.q;
  const interaction::PushButtonState state{.down = d.mDown,
                                           .hover = d.mHovered && q.isEnabled(),
                                           .focus = d.mRules.visualFocus && q.hasActiveFocus(),
                                           .checked = IsTrue(d.mButton->Checked())};
  const eState look = interaction::PushButtonLook(state, qt::LooksOf(*d.mButton));
  if (look == d.mLastAsked) {
    d.PrepareShown();  // the looks drawn over the frame may have changed
    return true;
  }
  return d.Deliver(&VitrelButton::RefreshButton, look);
}

void StopTimers(Item& d) {
  d.mRules.delay.stop();
  d.mRules.repeat.stop();
  d.mHoldTimer.stop();
}

// pressed and down together, each with its change signal, then the look.
bool SetPressed(Item& d, bool value) {
  if (d.mDown == value) return true;
  const QPointer<VitrelQuickButton> alive(&d.q);
  d.mDown = value;
  emit d.q.pressedChanged();
  if (alive.isNull()) return false;
  emit d.q.downChanged();
  return !alive.isNull() && Follow(d);
}

// A press begins: pressed, then the repeat or the hold starts counting.
void Press(Item& d, bool leftButton) {
  const QPointer<VitrelQuickButton> alive(&d.q);
  d.mRules.held = false;
  if (!SetPressed(d, true)) return;
  emit d.q.pressed();
  if (alive.isNull() || !d.mDown) return;
  if (d.mRules.autoRepeat) {
    d.mRules.delay.start(d.mRules.repeatDelay, &d.q);
  } else if (leftButton && d.SignalConnected(QMetaMethod::fromSignal(&VitrelQuickButton::pressAndHold))) {
    d.mHoldTimer.start(qGuiApp->styleHints()->mousePressAndHoldInterval(), &d.q);
  }
}

// The press ends with the pointer or the key released; `inside`: where it
// counts as the button's. A press the pointer was dragged off of ends in
// canceled.
void Release(Item& d, bool inside) {
  const QPointer<VitrelQuickButton> alive(&d.q);
  const bool wasPressed = d.mDown;
  StopTimers(d);
  if (!SetPressed(d, false)) return;
  if (inside && d.mCheckable) {
    d.q.setChecked(!IsTrue(d.mButton->Checked()));
    if (alive.isNull() || !Follow(d)) return;
  }
  const bool counts = !d.mRules.held && !d.mRules.doubleClicked;
  d.mRules.held = d.mRules.doubleClicked = false;
  if (!wasPressed) {
    emit d.q.canceled();
    return;
  }
  emit d.q.released();
  if (!alive.isNull() && counts && d.q.isEnabled()) emit d.q.clicked();
}

// The press ends without a release: another item took the pointer, or the
// focus went.
void Ungrab(Item& d) {
  if (!d.mDown) return;
  StopTimers(d);
  const QPointer<VitrelQuickButton> alive(&d.q);
  if (!SetPressed(d, false)) return;
  d.mRules.held = d.mRules.doubleClicked = false;
  emit d.q.canceled();
}

bool IsPressKey(const QKeyEvent& event) { return event.key() == Qt::Key_Space; }

struct PushButton {
  static void MousePress(Item& d, QMouseEvent& event) {
    if (!(d.mAcceptedButtons & event.button())) {
      event.ignore();
      return;
    }
    event.accept();
    if (d.mDown) return;  // another button of a press under way
    // A click gives the focus, not the keyboard's focus look.
    if (d.q.activeFocusOnTab() && !d.q.hasActiveFocus()) {
      const QPointer<VitrelQuickButton> alive(&d.q);
      d.q.forceActiveFocus(Qt::MouseFocusReason);
      if (alive.isNull()) return;
    }
    Press(d, event.button() == Qt::LeftButton);
  }

  static void MouseRelease(Item& d, QMouseEvent& event) {
    if (!(d.mAcceptedButtons & event.button())) {
      event.ignore();
      return;
    }
    event.accept();
    if (event.buttons() & d.mAcceptedButtons) return;  // another button still holds the press
    Release(d, d.q.contains(event.position()));
  }

  static void MouseDoubleClick(Item& d, QMouseEvent& event) {
    if (!(d.mAcceptedButtons & event.button())) {
      event.ignore();
      return;
    }
    event.accept();
    // A program that listens for double clicks gets one in place of the
    // second click.
    if (!d.SignalConnected(QMetaMethod::fromSignal(&VitrelQuickButton::doubleClicked))) return;
    d.mRules.doubleClicked = true;
    emit d.q.doubleClicked();
  }

  static void MouseMove(Item& d, QMouseEvent& event) {
    // Dragged off, the press lets go; dragged back, it holds again.
    const bool inside = d.q.contains(event.position());
    if (!SetPressed(d, inside)) return;
    if (!inside) StopTimers(d);
  }

  static void MouseUngrab(Item& d) { Ungrab(d); }

  static void HoverMove(Item& d, QHoverEvent&) {
    if (d.mHovered || !d.mHoverEnabled) return;
    const QPointer<VitrelQuickButton> alive(&d.q);
    d.mHovered = true;
    emit d.q.hoveredChanged();
    if (alive.isNull()) return;
    emit d.q.mouseEntered();
    if (!alive.isNull()) Follow(d);
  }

  static void HoverLeave(Item& d, QHoverEvent&) {
    if (!d.mHovered) return;
    const QPointer<VitrelQuickButton> alive(&d.q);
    d.mHovered = false;
    emit d.q.hoveredChanged();
    if (alive.isNull()) return;
    emit d.q.mouseLeft();
    if (!alive.isNull()) Follow(d);
  }

  static void KeyPress(Item& d, QKeyEvent& event) {
    if (!IsPressKey(event)) {
      event.ignore();
      return;
    }
    event.accept();
    if (event.isAutoRepeat() || d.mDown) return;
    Press(d, false);
  }

  static void KeyRelease(Item& d, QKeyEvent& event) {
    if (!IsPressKey(event)) {
      event.ignore();
      return;
    }
    event.accept();
    if (event.isAutoRepeat() || !d.mDown) return;
    Release(d, true);
  }

  static void FocusIn(Item& d, QFocusEvent& event) {
    // The focus look shows where the keyboard took the focus.
    const Qt::FocusReason reason = event.reason();
    d.mRules.visualFocus =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    Follow(d);
  }

  static void FocusOut(Item& d, QFocusEvent&) {
    d.mRules.visualFocus = false;
    const QPointer<VitrelQuickButton> alive(&d.q);
    Ungrab(d);
    if (!alive.isNull()) Follow(d);
  }

  static void Timer(Item& d, QTimerEvent& event) {
    QuickRules& rules = d.mRules;
    const QPointer<VitrelQuickButton> alive(&d.q);
    if (event.timerId() == d.mHoldTimer.timerId()) {
      d.mHoldTimer.stop();
      rules.held = true;
      emit d.q.pressAndHold();
    } else if (event.timerId() == rules.delay.timerId()) {
      rules.delay.stop();
      rules.repeat.start(rules.repeatInterval, &d.q);
    } else if (event.timerId() == rules.repeat.timerId()) {
      // Each repeat is a click within the press.
      emit d.q.released();
      if (alive.isNull()) return;
      emit d.q.clicked();
      if (alive.isNull()) return;
      emit d.q.pressed();
    } else {
      d.BaseTimerEvent(event);
    }
  }

  static void Click(Item& d) {
    Press(d, false);
    if (d.mDown) Release(d, true);
  }

  static bool Finish(Item& d) {
    // The control paints; its presses and clicks are not the button's.
    // What it drew on its own (a property's change) gives way to the
    // button's look.
    d.mPressDrawn = d.mClickRaised = false;
    if (d.mRules.following) return true;
    d.mRules.following = true;
    const QPointer<VitrelQuickButton> alive(&d.q);
    const bool ok = Follow(d);
    if (!alive.isNull()) d.mRules.following = false;
    return ok;
  }
};

// By VitrelQuickButton::Rules.
const QuickInputRules kRules[] = {
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, Qt::AllButtons, /*polls=*/true},
    {PushButton::MousePress, PushButton::MouseRelease, PushButton::MouseDoubleClick, PushButton::MouseMove,
     PushButton::MouseUngrab, PushButton::HoverMove, PushButton::HoverLeave, PushButton::KeyPress,
     PushButton::KeyRelease, PushButton::FocusIn, PushButton::FocusOut, PushButton::Timer, PushButton::Click,
     PushButton::Finish, Qt::LeftButton, /*polls=*/false},
};

}  // namespace

const QuickInputRules& QuickRules::For(VitrelQuickButton::Rules rules) {
  return kRules[rules == VitrelQuickButton::PushButtonRules ? 1 : 0];
}

bool VitrelQuickButtonPrivate::SignalConnected(const QMetaMethod& signal) const { return q.isSignalConnected(signal); }
void VitrelQuickButtonPrivate::BaseTimerEvent(QTimerEvent& event) { q.QQuickItem::timerEvent(&event); }

eState VitrelQuickButtonPrivate::CheckedLook(eState asked) {
  // Under a push button's rules a toggle always shows its state: in the
  // style's pressed look where its checked one is its rest.
  if (mRules.rules == VitrelQuickButton::ControlRules || mButton == nullptr) return ControlHost::CheckedLook(asked);
  return qt::LooksOf(*mButton).checkedShows ? eState::eChecked : eState::ePressed;
}

Color VitrelQuickButtonPrivate::CaptionInk(eState painted) {
  // Under a push button's rules, where the caption is printed straight
  // over a container too dark for the control's black, the palette's
  // ButtonText, as a Controls Button's label takes it, when that reads
  // better.
  Color ink;
  if (mRules.rules == VitrelQuickButton::PushButtonRules && mButton != nullptr &&
      CaptionOverContainer(mButton->Style(), painted)) {
    if (const Result<Color> container = ParentBackColor(); container.IsOk()) {
      ink = qt::InkOver(qt::ToQColor(container.Value()), QGuiApplication::palette().color(QPalette::ButtonText));
    }
  }
  mInk = qt::ToQColor(ink);  // the focus ring and the checked shade take it too
  return ink;
}

void VitrelQuickButtonPrivate::BeginRules() {
  const auto rules = static_cast<VitrelQuickButton::Rules>(qt::DefaultRules());
  if (rules != mRules.rules) ApplyRules(rules);
}

void VitrelQuickButtonPrivate::ApplyRules(VitrelQuickButton::Rules rules) {
  mRules.rules = rules;
  mRules.input = &QuickRules::For(rules);
  mPressDrawn = mClickRaised = false;
  mRules.held = mRules.doubleClicked = false;
  StopTimers(*this);
  EndCapture();
  const QPointer<VitrelQuickButton> alive(&q);
  if (!mRules.buttonsSet && mAcceptedButtons != mRules.input->buttons) {
    mAcceptedButtons = mRules.input->buttons;
    q.setAcceptedMouseButtons(mAcceptedButtons);
    emit q.acceptedButtonsChanged();
    if (alive.isNull()) return;
  }
  if (!mRules.input->polls) {
    mPoll.Stop();
    Follow(*this);
    return;
  }
  // The control's rules start as the control does: at rest, the poll on.
  if (!mPoll.IsRunning()) mPoll.Start();
  if (Deliver(&VitrelButton::RefreshButton, IsTrue(mButton->Checked()) ? eState::eChecked : eState::eNormal)) {
    PrepareShown();
  }
}

QImage VitrelQuickButtonPrivate::Overlaid(const QImage& image) {
  if (mRules.rules == VitrelQuickButton::ControlRules || image.isNull()) return image;
  const interaction::PushButtonState state{.focus = mRules.visualFocus && q.hasActiveFocus(),
                                           .checked = IsTrue(mButton->Checked())};
  const eStyle style = mButton->Style();
  const interaction::PushButtonOverlay overlay = interaction::OverlayOf(style, qt::LooksOf(*mButton), state, mLastPainted);
  if (!overlay.focusRing && !overlay.checkedShade) return image;
  const int looks = (overlay.focusRing ? 1 : 0) | (overlay.checkedShade ? 2 : 0) | (q.isEnabled() ? 4 : 0);
  auto& kept = mRules.overlaid;
  const auto found = std::find_if(kept.begin(), kept.end(), [&](const QuickRules::Overlaid& made) {
    return made.frame == image.cacheKey() && made.looks == looks;
  });
  if (found != kept.end()) return found->image;
  // Drawn in the item's pixels, as the widget draws them, over a copy of
  // the frame: the frame itself stays the control's.
  QImage drawn = image.copy();
  {
    const double ratio = PixelRatio();
    QPainter painter(&drawn);
    painter.scale(ratio, ratio);
    const QRect face(0, 0, static_cast<int>(std::lround(image.width() / ratio)),
                     static_cast<int>(std::lround(image.height() / ratio)));
    const QColor ink = q.isEnabled() ? mInk : qt::LooksInk(false);
    if (overlay.checkedShade) {
      // Only where the frame is opaque, as the widget's mask clips it.
      painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
      qt::DrawCheckedShade(painter, face, ink);
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (overlay.focusRing) qt::DrawFocusRing(painter, face, style, ink);
  }
  kept.push_back({image.cacheKey(), looks, drawn});
  if (kept.size() > kKeptTextures) kept.erase(kept.begin());
  return drawn;
}

// The item's properties for its rules.

void VitrelQuickButton::setDefaultRules(Rules rules) { qt::DefaultRules() = static_cast<interaction::Rules>(rules); }
VitrelQuickButton::Rules VitrelQuickButton::defaultRules() { return static_cast<Rules>(qt::DefaultRules()); }
VitrelQuickButton::Rules VitrelQuickButton::rules() const { return mPrivate->mRules.rules; }

void VitrelQuickButton::setRules(Rules rules) {
  VitrelQuickButtonPrivate& d = *mPrivate;
  if (rules == d.mRules.rules) return;
  const QPointer<VitrelQuickButton> alive(this);
  // A press under way ends, without a click, under the rules it began in.
  if (d.mDown) d.Cancel();
  if (alive.isNull()) return;
  d.ApplyRules(rules);
  if (!alive.isNull()) emit rulesChanged();
}

bool VitrelQuickButton::autoRepeat() const { return mPrivate->mRules.autoRepeat; }
void VitrelQuickButton::setAutoRepeat(bool repeat) {
  QuickRules& rules = mPrivate->mRules;
  if (repeat == rules.autoRepeat) return;
  rules.autoRepeat = repeat;
  if (!repeat) {
    rules.delay.stop();
    rules.repeat.stop();
  }
  emit autoRepeatChanged();
}
int VitrelQuickButton::autoRepeatDelay() const { return mPrivate->mRules.repeatDelay; }
void VitrelQuickButton::setAutoRepeatDelay(int milliseconds) {
  if (milliseconds == mPrivate->mRules.repeatDelay) return;
  mPrivate->mRules.repeatDelay = milliseconds;
  emit autoRepeatDelayChanged();
}
int VitrelQuickButton::autoRepeatInterval() const { return mPrivate->mRules.repeatInterval; }
void VitrelQuickButton::setAutoRepeatInterval(int milliseconds) {
  if (milliseconds == mPrivate->mRules.repeatInterval) return;
  mPrivate->mRules.repeatInterval = milliseconds;
  emit autoRepeatIntervalChanged();
}

}  // namespace vitrel::quick

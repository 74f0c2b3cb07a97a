// The rules a VitrelWidget follows, as a table: one row of input handlers
// for the control's rules (widget_events.cpp) and one for QPushButton's
// (here). Under QPushButton's, QAbstractButton's own handlers decide every
// press, release, click, repeat and move of the focus, so that each key and
// event does what it does on a QPushButton, signals in the same order; the
// control only paints, the look of QAbstractButton's state
// (interaction/push_button_rules.h).

#include <QImage>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>

#include <vitrel/host/qt/vitrel_widget_p.h>
#include <vitrel/host/qtgui/default_rules.h>
#include <vitrel/host/qtgui/push_button_looks.h>
#include <vitrel/interaction/push_button_rules.h>
#include <vitrel/render/styles.h>

namespace vitrel::qt {

namespace {

bool NothingToFollow(VitrelWidgetPrivate&) { return true; }
eState CheckedAlways(const VitrelWidgetPrivate&, eState) { return eState::eChecked; }

bool PushButtonFinish(VitrelWidgetPrivate& d) {
  // The control draws; its presses are not QAbstractButton's.
  d.mPressDrawn = d.mClickRaised = false;
  return true;
}

bool PushButtonFollow(VitrelWidgetPrivate& d) {
  // Before the control is made, and while a call into it is under way, the
  // control draws as it goes.
  if (d.mButton == nullptr || d.mCalls > 0) return true;
  const VitrelWidget& q = d.q;
  const interaction::PushButtonState state{.down = q.isDown(),
                                           .hover = d.mHovered && q.isEnabled(),
                                           .focus = q.hasFocus(),
                                           .checked = IsTrue(d.mButton->Checked())};
  const eState look = interaction::PushButtonLook(state, d.Looks());
  if (look == d.mLastAsked) return true;
  return d.Deliver(&VitrelButton::RefreshButton, look);
}

eState PushButtonCheckedLook(const VitrelWidgetPrivate& d, eState) {
  return d.Looks().checkedShows ? eState::eChecked : eState::ePressed;
}

Color ControlInk(const VitrelWidgetPrivate&, eState) { return Color(); }

Color PushButtonInk(const VitrelWidgetPrivate& d, eState painted) {
  // Where the caption is printed straight over a container too dark for
  // the control's black, the palette's ButtonText, as a QPushButton's
  // label takes it, when that reads better.
  if (!CaptionOverContainer(d.mButton->Style(), painted)) return Color();
  const QWidget* parent = d.q.parentWidget();
  if (parent == nullptr) return Color();
  return InkOver(parent->palette().color(parent->backgroundRole()), d.q.palette().color(QPalette::ButtonText));
}

PicturePlacement ControlPlacement(const VitrelWidgetPrivate&) { return PicturePlacement::kByAlignment; }

PicturePlacement PushButtonPlacement(const VitrelWidgetPrivate& d) {
  // A QPushButton's icon stands before its text, on the right in a
  // right-to-left layout; PIC_RIGHT puts it after.
  const bool after = d.mButton->PictureAlignment() == eAlignment::PIC_RIGHT;
  const bool mirrored = d.q.layoutDirection() == Qt::RightToLeft;
  return after != mirrored ? PicturePlacement::kAfterCaption : PicturePlacement::kBeforeCaption;
}

QSize ControlSizeHint(const VitrelWidgetPrivate& d, bool minimum) { return d.ControlHintFor(minimum); }

QSize PushButtonSizeHint(const VitrelWidgetPrivate& d, bool) { return d.PushButtonHint(); }

using Control = VitrelWidgetPrivate::ControlInput;
using PushButton = VitrelWidgetPrivate::PushButtonInput;

// By VitrelWidget::Rules.
const InputRules kRules[] = {
    {Control::MousePress, Control::MouseRelease, Control::MouseDoubleClick, Control::MouseMove, Control::KeyPress,
     Control::KeyRelease, Control::Enter, Control::Leave, Control::FocusIn, Control::FocusOut, Control::Timer,
     Control::Hit, [](VitrelWidgetPrivate& d) { d.OnQtPressed(); }, [](VitrelWidgetPrivate& d) { d.OnQtReleased(); },
     [](VitrelWidgetPrivate& d) { d.PressAsEnter(); }, [](VitrelWidgetPrivate& d) { return d.FinishControlInput(); },
     NothingToFollow, CheckedAlways, ControlInk, ControlPlacement, ControlSizeHint, /*polls=*/true},
    {PushButton::MousePress, PushButton::MouseRelease, PushButton::MouseDoubleClick, PushButton::MouseMove,
     PushButton::KeyPress, PushButton::KeyRelease, PushButton::Enter, PushButton::Leave, PushButton::FocusIn,
     PushButton::FocusOut, PushButton::Timer, PushButton::Hit, [](VitrelWidgetPrivate&) {},
     [](VitrelWidgetPrivate&) {},
     // As a QPushButton's Press for assistive technology.
     [](VitrelWidgetPrivate& d) { d.q.animateClick(); }, PushButtonFinish, PushButtonFollow, PushButtonCheckedLook,
     PushButtonInk, PushButtonPlacement, PushButtonSizeHint, /*polls=*/false},
};

}  // namespace

interaction::StyleLooks VitrelWidgetPrivate::Looks() const { return LooksOf(*mButton); }

QSize VitrelWidgetPrivate::PushButtonHint() const {
  // As QPushButton measures itself, both hints alike: the label with the
  // picture beside it, room for a menu's indicator, and the application's
  // style around them.
  q.ensurePolished();
  QStyleOptionButton option;
  q.initStyleOption(&option);
  const QSize picture = PictureSizeOf(*mButton, OwnRatioOf(mButton->Picture()));
  QSize label = PushButtonLabelSize(q.fontMetrics(), q.text(), picture);
  option.rect.setSize(label);  // the indicator's size depends on the height
  if (q.menu() != nullptr) label.rwidth() += q.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &q);
  return q.style()->sizeFromContents(QStyle::CT_PushButton, &option, label, &q);
}

const InputRules& VitrelWidgetPrivate::RulesFor(VitrelWidget::Rules rules) {
  return kRules[rules == VitrelWidget::PushButtonRules ? 1 : 0];
}

// One default with the Qt Quick item's (qtgui/default_rules.h).
void VitrelWidget::setDefaultRules(Rules rules) { DefaultRules() = static_cast<interaction::Rules>(rules); }
VitrelWidget::Rules VitrelWidget::defaultRules() { return static_cast<Rules>(DefaultRules()); }
VitrelWidget::Rules VitrelWidget::rules() const { return mPrivate->mRules; }

void VitrelWidget::setRules(Rules rules) {
  VitrelWidgetPrivate& d = *mPrivate;
  if (rules == d.mRules) return;
  const QPointer<VitrelWidget> alive(this);
  // A press under way ends, without a click, under the rules it began in.
  if (d.mDown || isDown()) endQtPress(false);
  if (alive.isNull()) return;
  d.SetRules(rules);
  if (alive.isNull()) return;
  // The caption's paragraph direction follows the rules, and so do the
  // hints and the picture's place, which this redraws.
  QEvent directionChange(QEvent::LayoutDirectionChange);
  changeEvent(&directionChange);
  if (alive.isNull()) return;
  emit rulesChanged();
}

void VitrelWidgetPrivate::SetRules(VitrelWidget::Rules rules) {
  mRules = rules;
  mInput = &RulesFor(rules);
  mPressDrawn = mClickRaised = mQtClick = false;
  if (!mInput->polls) {
    mPoll.Stop();
    FollowLook();
    return;
  }
  // The control's rules start as the control does: at rest, the poll on.
  if (!mPoll.IsRunning()) mPoll.Start();
  Deliver(&VitrelButton::RefreshButton, IsTrue(mButton->Checked()) ? eState::eChecked : eState::eNormal);
}

// QPushButton's rules: QAbstractButton's handlers, the look after each.

void PushButton::MousePress(VitrelWidgetPrivate& d, QMouseEvent& event) { d.q.QPushButton::mousePressEvent(&event); }
void PushButton::MouseRelease(VitrelWidgetPrivate& d, QMouseEvent& event) {
  d.q.QPushButton::mouseReleaseEvent(&event);
}
void PushButton::MouseDoubleClick(VitrelWidgetPrivate& d, QMouseEvent& event) {
  d.q.QPushButton::mouseDoubleClickEvent(&event);
}
void PushButton::MouseMove(VitrelWidgetPrivate& d, QMouseEvent& event) { d.q.QPushButton::mouseMoveEvent(&event); }
void PushButton::KeyPress(VitrelWidgetPrivate& d, QKeyEvent& event) { d.q.QPushButton::keyPressEvent(&event); }
void PushButton::KeyRelease(VitrelWidgetPrivate& d, QKeyEvent& event) { d.q.QPushButton::keyReleaseEvent(&event); }
void PushButton::FocusIn(VitrelWidgetPrivate& d, QFocusEvent& event) { d.q.QPushButton::focusInEvent(&event); }
void PushButton::FocusOut(VitrelWidgetPrivate& d, QFocusEvent& event) { d.q.QPushButton::focusOutEvent(&event); }
void PushButton::Timer(VitrelWidgetPrivate& d, QTimerEvent& event) { d.q.QPushButton::timerEvent(&event); }

void PushButton::Enter(VitrelWidgetPrivate& d, QEnterEvent& event) {
  // Qt's Enter is the hover, with or without a move.
  d.mHovered = true;
  d.q.QPushButton::enterEvent(&event);
  emit d.q.mouseEntered();
}

void PushButton::Leave(VitrelWidgetPrivate& d, QEvent& event) {
  d.mHovered = false;
  d.q.QPushButton::leaveEvent(&event);
  emit d.q.mouseLeft();
}

bool PushButton::Hit(const VitrelWidgetPrivate& d, const QPoint& at) {
  // The button is where its frame is opaque, as the widget's shape is.
  const VitrelWidget& q = d.q;
  if (!q.rect().contains(at)) return false;
  const QImage& frame = d.mFrames.Current();
  if (frame.isNull()) return true;
  const QPointF device = (QPointF(at) + QPointF(0.5, 0.5)) * d.PixelRatio() + d.FrameShift();
  const QPoint pixel(static_cast<int>(device.x()), static_cast<int>(device.y()));
  if (!frame.rect().contains(pixel)) return true;
  return qAlpha(frame.pixel(pixel)) != 0;
}

}  // namespace vitrel::qt

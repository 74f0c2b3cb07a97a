// VitrelWidget where a QPushButton was: each row runs on a QPushButton and
// on a VitrelWidget under each of its rules in the same dialog. Under
// PushButtonRules the widget must show what the QPushButton shows; under
// ControlRules the same, or what docs/qt.md's "Coming from QPushButton"
// table says.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPointingDevice>
#include <QTimer>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <vitrel/host/qt/vitrel_widget.h>
#include "tests/qt/qt_support.h"

namespace vitrel::qt {
namespace {

// QAbstractButton's signals as one button raised them.
struct Signals {
  int pressed = 0;
  int released = 0;
  std::vector<bool> clicked;  // each one's checked argument
  std::vector<bool> toggled;
};

// A dialog with a line edit, the QPushButton and the VitrelWidget.
class Bench {
 public:
  Bench() {
    dialog.resize(400, 200);
    edit = new QLineEdit(&dialog);
    edit->setGeometry(10, 10, 120, 24);
    push = new QPushButton("Push", &dialog);
    push->setGeometry(10, 60, 120, 40);
    vitrel = new VitrelWidget(&dialog);
    vitrel->setCaption("Vitrel");
    vitrel->setGeometry(200, 60, 120, 40);
    qtRules = new VitrelWidget(&dialog);
    qtRules->setRules(VitrelWidget::PushButtonRules);
    qtRules->setCaption("Qt rules");
    qtRules->setGeometry(200, 60, 120, 40);
    QObject::connect(&dialog, &QDialog::finished, [this](int result) { finished.push_back(result); });
  }

  // Shows the dialog, active, with the focus in the line edit.
  ::testing::AssertionResult Show() { return test::ShowActive(dialog, *edit); }

  // A second button of the same kind, for groups.
  QAbstractButton* PartnerOf(QAbstractButton& button) {
    QAbstractButton* partner = nullptr;
    if (auto* widget = qobject_cast<VitrelWidget*>(&button)) {
      auto* made = new VitrelWidget(&dialog);
      made->setRules(widget->rules());
      partner = made;
    } else {
      partner = new QPushButton("Partner", &dialog);
    }
    partner->setGeometry(button.x(), button.y() + 60, 120, 40);
    partner->show();
    return partner;
  }

  QDialog dialog;
  QLineEdit* edit = nullptr;
  QPushButton* push = nullptr;
  VitrelWidget* vitrel = nullptr;   // under ControlRules
  VitrelWidget* qtRules = nullptr;  // under PushButtonRules
  std::vector<int> finished;
};

QPoint Centre(const QWidget& widget) { return widget.rect().center(); }

// Waits for the clicks of animateClick(), then a little longer, so that a
// second click would be seen too.
void WaitForClicks(const Signals& seen, std::size_t count = 1) {
  for (int i = 0; i < 100 && seen.clicked.size() < count; ++i) QTest::qWait(10);
  QTest::qWait(50);
}

QAccessibleActionInterface* ActionsOf(QAbstractButton& button) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
  return accessible != nullptr ? accessible->actionInterface() : nullptr;
}

// The button as it paints itself now, through its paint event.
QImage Look(QAbstractButton& button) { return button.grab().toImage(); }

// A held button dragged by the pointer from `from` to `to` (in its own
// pixels), as Qt delivers the move while the left button is held.
void DragTo(QAbstractButton& button, QPoint to) {
  QMouseEvent move(QEvent::MouseMove, to, button.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&button, &move);
}

struct Row {
  const char* name;
  // Acts on `button` and says what it saw beyond the signals.
  std::function<void(Bench&, QAbstractButton& button, Signals& seen, std::ostringstream& outcome)> run;
  // What the VitrelWidget shows where the README says it differs; null
  // where it shows what the QPushButton shows.
  const char* differs = nullptr;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

std::string Describe(const Signals& seen, const std::string& outcome) {
  std::ostringstream out;
  out << "pressed " << seen.pressed << ", released " << seen.released << ", clicked";
  for (const bool checked : seen.clicked) out << (checked ? " (checked)" : " (unchecked)");
  out << ", toggled";
  for (const bool on : seen.toggled) out << (on ? " on" : " off");
  out << "; " << outcome;
  return out.str();
}

const Row kRows[] = {
    {"is_a_qpushbutton",
     [](Bench&, QAbstractButton& button, Signals&, std::ostringstream& out) {
       out << (qobject_cast<QPushButton*>(&button) != nullptr) << " " << button.inherits("QAbstractButton");
     }},
    {"mouse_click",
     [](Bench&, QAbstractButton& button, Signals&, std::ostringstream&) {
       QTest::mouseClick(&button, Qt::LeftButton, {}, Centre(button));
     }},
    {"held_is_down_then_released",
     [](Bench&, QAbstractButton& button, Signals& seen, std::ostringstream& out) {
       QTest::mousePress(&button, Qt::LeftButton, {}, Centre(button));
       out << "held: down " << button.isDown() << " pressed " << seen.pressed << " clicked " << seen.clicked.size();
       QTest::mouseRelease(&button, Qt::LeftButton, {}, Centre(button));
       out << "; after: down " << button.isDown();
     }},
    {"right_click_with_the_left_button_accepted",
     [](Bench&, QAbstractButton& button, Signals&, std::ostringstream&) {
       if (auto* widget = qobject_cast<VitrelWidget*>(&button)) widget->setAcceptedButtons(Qt::LeftButton);
       QTest::mouseClick(&button, Qt::RightButton, {}, Centre(button));
       QTest::mouseClick(&button, Qt::MiddleButton, {}, Centre(button));
     }},
    {"right_click_with_every_button_accepted",
     [](Bench&, QAbstractButton& button, Signals&, std::ostringstream&) {
       QTest::mouseClick(&button, Qt::RightButton, {}, Centre(button));
     },
     "pressed 1, released 1, clicked (unchecked), toggled; "},
    {"release_after_dragging_off",
     [](Bench& bench, QAbstractButton& button, Signals&, std::ostringstream&) {
       QTest::mousePress(&button, Qt::LeftButton, {}, Centre(button));
       const QPoint away = button.mapTo(&bench.dialog, Centre(button)) + QPoint(0, 70);
       QMouseEvent move(QEvent::MouseMove, button.mapFrom(&bench.dialog, away), button.mapToGlobal(button.mapFrom(&bench.dialog, away)),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
       QApplication::sendEvent(&button, &move);
       QTest::mouseRelease(&button, Qt::LeftButton, {}, button.mapFrom(&bench.dialog, away));
     },
     "pressed 1, released 1, clicked (unchecked), toggled; "},
    {"return_with_the_focus",
     [](Bench&, QAbstractButton& button, Signals&, std::ostringstream&) {
       button.setFocus();
       QTest::keyClick(&button, Qt::Key_Return);
     }},
    {"space_with_the_focus",
     [](Bench&, QAbstractButton& button, Signals&, std::ostringstream&) {
       button.setFocus();
       QTest::keyClick(&button, Qt::Key_Space);
     },
     "pressed 0, released 0, clicked, toggled; "},
    {"space_held_is_down_and_clicks_on_release",
     [](Bench&, QAbstractButton& button, Signals& seen, std::ostringstream& out) {
       button.setFocus();
       QTest::keyPress(&button, Qt::Key_Space);
       out << "held: down " << button.isDown() << " pressed " << seen.pressed << " clicked " << seen.clicked.size();
       QTest::keyRelease(&button, Qt::Key_Space);
       out << "; after: down " << button.isDown();
     },
     "pressed 0, released 0, clicked, toggled; held: down 0 pressed 0 clicked 0; after: down 0"},
    {"escape_ends_a_space_press_without_a_click",
     [](Bench& bench, QAbstractButton& button, Signals&, std::ostringstream& out) {
       button.setFocus();
       QTest::keyPress(&button, Qt::Key_Space);
       QTest::keyClick(&button, Qt::Key_Escape);
       out << "down " << button.isDown();
       QTest::keyRelease(&button, Qt::Key_Space);
       out << " finished";
       for (const int result : bench.finished) out << " " << result;
     },
     "pressed 0, released 0, clicked, toggled; down 0 finished 0"},
    {"return_without_auto_default",
     [](Bench& bench, QAbstractButton& button, Signals&, std::ostringstream& out) {
       static_cast<QPushButton&>(button).setAutoDefault(false);
       button.setFocus();
       QTest::keyClick(&button, Qt::Key_Return);
       out << "finished";
       for (const int result : bench.finished) out << " " << result;
     },
     "pressed 1, released 1, clicked (unchecked), toggled; finished"},
    {"dragged_off_and_back_presses_again",
     [](Bench&, QAbstractButton& button, Signals& seen, std::ostringstream& out) {
       QTest::mousePress(&button, Qt::LeftButton, {}, Centre(button));
       DragTo(button, Centre(button) + QPoint(0, 100));
       // Under the control's rules the poll finds the pointer gone.
       for (int i = 0; i < 50 && button.isDown(); ++i) QTest::qWait(10);
       out << "off: down " << button.isDown() << " released " << seen.released;
       DragTo(button, Centre(button));
       out << "; back: down " << button.isDown() << " pressed " << seen.pressed;
       QTest::mouseRelease(&button, Qt::LeftButton, {}, Centre(button));
     }},
    {"auto_repeat_while_held",
     [](Bench&, QAbstractButton& button, Signals& seen, std::ostringstream& out) {
       button.setAutoRepeat(true);
       button.setAutoRepeatDelay(30);
       button.setAutoRepeatInterval(10);
       QTest::mousePress(&button, Qt::LeftButton, {}, Centre(button));
       for (int i = 0; i < 200 && seen.clicked.size() < 3; ++i) QTest::qWait(10);
       QTest::mouseRelease(&button, Qt::LeftButton, {}, Centre(button));
       // How many repeats came depends on the machine's pace; that they
       // came, each a release, a click and a press, does not.
       out << "repeated " << (seen.clicked.size() >= 3) << " balanced " << (seen.pressed == seen.released);
       seen = {};
     },
     "pressed 0, released 0, clicked, toggled; repeated 0 balanced 1"},
    {"set_down_looks_pressed",
     [](Bench&, QAbstractButton& button, Signals&, std::ostringstream& out) {
       const QImage rest = Look(button);
       button.setDown(true);
       out << "down " << button.isDown() << " looks pressed " << (Look(button) != rest);
       button.setDown(false);
       out << " back " << (Look(button) == rest);
     },
     "pressed 0, released 0, clicked, toggled; down 1 looks pressed 0 back 1"},
    {"checked_toggle_looks_checked",
     [](Bench&, QAbstractButton& button, Signals&, std::ostringstream& out) {
       const QImage rest = Look(button);
       button.setCheckable(true);
       button.setChecked(true);
       out << "looks checked " << (Look(button) != rest);
       button.setChecked(false);
       out << " back " << (Look(button) == rest);
     },
     // The default style, XP_Button, draws checked as it draws rest.
     "pressed 0, released 0, clicked, toggled on off; looks checked 0 back 1"},
    {"keyboard_focus_moves_by_tab",
     [](Bench& bench, QAbstractButton& button, Signals&, std::ostringstream& out) {
       QTest::keyClick(bench.edit, Qt::Key_Tab);
       out << "focus " << button.hasFocus();
     }},
    {"arrows_move_along_an_auto_exclusive_group",
     [](Bench& bench, QAbstractButton& button, Signals&, std::ostringstream& out) {
       QAbstractButton* partner = bench.PartnerOf(button);
       auto* group = new QButtonGroup(&bench.dialog);
       for (QAbstractButton* member : {&button, partner}) {
         member->setCheckable(true);
         member->setAutoExclusive(true);
         group->addButton(member);
       }
       button.setChecked(true);
       button.setFocus();
       QTest::keyClick(&button, Qt::Key_Down);
       out << "focus on the partner " << partner->hasFocus() << " partner checked " << partner->isChecked()
           << " button checked " << button.isChecked();
     },
     "pressed 0, released 0, clicked, toggled on; focus on the partner 0 partner checked 0 button checked 1"},
    {"held_past_the_polls_ticks",
     [](Bench&, QAbstractButton& button, Signals&, std::ostringstream&) {
       // The system's pointer rests elsewhere: the press is the pointer.
       QTest::mousePress(&button, Qt::LeftButton, {}, Centre(button));
       QTest::qWait(300);
       QTest::mouseRelease(&button, Qt::LeftButton, {}, Centre(button));
     }},
    {"menu_pops_on_press_and_never_clicks",
     [](Bench& bench, QAbstractButton& button, Signals&, std::ostringstream& out) {
       auto& push = static_cast<QPushButton&>(button);
       const QImage plain = Look(button);
       auto* menu = new QMenu(&bench.dialog);
       menu->addAction("One");
       int shown = 0;
       QObject::connect(menu, &QMenu::aboutToShow, [&shown] { ++shown; });
       push.setMenu(menu);
       const QImage withMenu = Look(button);
       out << "indicator " << (withMenu != plain);
       // Escape closes the menu once it shows; the press returns then.
       QTimer closer;
       QObject::connect(&closer, &QTimer::timeout, [menu] {
         if (menu->isVisible()) QTest::keyClick(menu, Qt::Key_Escape);
       });
       closer.start(20);
       QTest::mousePress(&button, Qt::LeftButton, {}, Centre(button));
       out << "; closed: shown " << shown << " down " << button.isDown();
       QTest::mouseRelease(&button, Qt::LeftButton, {}, Centre(button));
       QTest::qWait(50);
       out << "; released: shown " << shown;
       push.setMenu(nullptr);
     }},
    {"touch_while_the_pointer_rests_elsewhere",
     [](Bench& bench, QAbstractButton& button, Signals& seen, std::ostringstream& out) {
       static QPointingDevice* const screen = QTest::createTouchDevice();
       const QPoint at = button.mapTo(&bench.dialog, Centre(button));
       QTest::touchEvent(&bench.dialog, screen).press(0, at);
       QTest::qWait(300);
       out << "held: down " << button.isDown() << " released " << seen.released;
       QTest::touchEvent(&bench.dialog, screen).release(0, at);
       QTest::qWait(50);
     }},
    {"click_slot",
     [](Bench&, QAbstractButton& button, Signals&, std::ostringstream& out) {
       button.click();
       out << "down " << button.isDown();
     }},
    {"animate_click",
     [](Bench&, QAbstractButton& button, Signals& seen, std::ostringstream& out) {
       button.animateClick();
       out << "down at once " << button.isDown() << " pressed " << seen.pressed;
       WaitForClicks(seen);
     }},
    {"click_while_disabled",
     [](Bench&, QAbstractButton& button, Signals&, std::ostringstream&) {
       button.setEnabled(false);
       button.click();
       button.animateClick();
       QTest::mouseClick(&button, Qt::LeftButton, {}, Centre(button));
       QTest::qWait(150);
     }},
    {"shortcut",
     [](Bench& bench, QAbstractButton& button, Signals& seen, std::ostringstream&) {
       button.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
       QTest::keyClick(&bench.dialog, Qt::Key_K, Qt::ControlModifier);
       WaitForClicks(seen);
     }},
    {"qshortcut_connected_to_click",
     [](Bench& bench, QAbstractButton& button, Signals& seen, std::ostringstream& out) {
       const auto shortcut = std::make_unique<QShortcut>(QKeySequence(Qt::CTRL | Qt::Key_J), &bench.dialog);
       out << "connected "
           << static_cast<bool>(QObject::connect(shortcut.get(), SIGNAL(activated()), &button, SLOT(click())));
       QTest::keyClick(&bench.dialog, Qt::Key_J, Qt::ControlModifier);
       WaitForClicks(seen);
     }},
    {"mnemonic",
     [](Bench& bench, QAbstractButton& button, Signals& seen, std::ostringstream& out) {
       button.setText("&Save");
       QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
       out << "name '" << accessible->text(QAccessible::Name).toStdString() << "' key '"
           << accessible->text(QAccessible::Accelerator).toStdString() << "' shortcut '"
           << button.shortcut().toString().toStdString() << "'";
       QTest::keyClick(&bench.dialog, Qt::Key_S, Qt::AltModifier);
       WaitForClicks(seen);
     }},
    {"mnemonic_set_through_qabstractbutton",
     [](Bench& bench, QAbstractButton& button, Signals& seen, std::ostringstream& out) {
       static_cast<QAbstractButton&>(button).setText("Sa&ve && close");
       QTest::keyClick(&bench.dialog, Qt::Key_V, Qt::AltModifier);
       WaitForClicks(seen);
       out << "name '" << QAccessible::queryAccessibleInterface(&button)->text(QAccessible::Name).toStdString() << "'";
     }},
    {"checkable_clicks_toggle",
     [](Bench&, QAbstractButton& button, Signals&, std::ostringstream& out) {
       button.setCheckable(true);
       QTest::mouseClick(&button, Qt::LeftButton, {}, Centre(button));
       out << "checked " << button.isChecked();
       button.click();
       out << " then " << button.isChecked();
     }},
    {"checkable_through_the_property_system",
     [](Bench&, QAbstractButton& button, Signals&, std::ostringstream& out) {
       out << button.setProperty("checkable", true) << button.setProperty("checked", true);
       out << " checked " << button.isChecked() << " " << button.property("checked").toBool();
     }},
    {"toggle_slot",
     [](Bench&, QAbstractButton& button, Signals&, std::ostringstream& out) {
       button.setCheckable(true);
       button.toggle();
       out << "checked " << button.isChecked();
     }},
    {"exclusive_group",
     [](Bench& bench, QAbstractButton& button, Signals&, std::ostringstream& out) {
       QAbstractButton* partner = bench.PartnerOf(button);
       auto* group = new QButtonGroup(&bench.dialog);
       int groupClicks = 0;
       QObject::connect(group, &QButtonGroup::buttonClicked, [&groupClicks] { ++groupClicks; });
       button.setCheckable(true);
       partner->setCheckable(true);
       group->addButton(&button);
       group->addButton(partner);
       button.click();
       partner->click();
       partner->click();  // the checked button of an exclusive group stays checked
       out << "button " << button.isChecked() << " partner " << partner->isChecked() << " group clicks " << groupClicks
           << " checked one " << (group->checkedButton() == partner);
     }},
    {"non_exclusive_group",
     [](Bench& bench, QAbstractButton& button, Signals&, std::ostringstream& out) {
       auto* group = new QButtonGroup(&bench.dialog);
       group->setExclusive(false);
       int pressedInGroup = 0, clickedInGroup = 0;
       QObject::connect(group, &QButtonGroup::buttonPressed, [&] { ++pressedInGroup; });
       QObject::connect(group, &QButtonGroup::buttonClicked, [&] { ++clickedInGroup; });
       button.setCheckable(true);
       group->addButton(&button, 7);
       QTest::mouseClick(&button, Qt::LeftButton, {}, Centre(button));
       QTest::mouseClick(&button, Qt::LeftButton, {}, Centre(button));
       out << "checked " << button.isChecked() << " group pressed " << pressedInGroup << " clicked " << clickedInGroup;
     }},
    {"dialog_button_box",
     [](Bench& bench, QAbstractButton& button, Signals&, std::ostringstream& out) {
       auto* box = new QDialogButtonBox(&bench.dialog);
       QObject::connect(box, &QDialogButtonBox::accepted, &bench.dialog, &QDialog::accept);
       box->addButton(&button, QDialogButtonBox::AcceptRole);
       button.click();
       out << "role " << box->buttonRole(&button) << " finished";
       for (const int result : bench.finished) out << " " << result;
     }},
    {"default_button_takes_return_in_a_line_edit",
     [](Bench& bench, QAbstractButton& button, Signals&, std::ostringstream& out) {
       static_cast<QPushButton&>(button).setDefault(true);
       bench.edit->setFocus();
       QTest::keyClick(bench.edit, Qt::Key_Return);
       out << "default " << static_cast<QPushButton&>(button).isDefault();
     }},
    {"auto_default_with_the_focus",
     [](Bench& bench, QAbstractButton& button, Signals&, std::ostringstream& out) {
       auto& push = static_cast<QPushButton&>(button);
       out << "auto default " << push.autoDefault();
       push.setFocus();
       out << ", default with the focus " << push.isDefault();
       bench.edit->setFocus();
       out << ", after " << push.isDefault();
     }},
    {"escape_rejects_the_dialog",
     [](Bench& bench, QAbstractButton& button, Signals&, std::ostringstream& out) {
       button.setFocus();
       QTest::keyClick(&button, Qt::Key_Escape);
       out << "finished";
       for (const int result : bench.finished) out << " " << result;
     }},
    {"unused_keys_reach_the_parent",
     [](Bench& bench, QAbstractButton& button, Signals&, std::ostringstream& out) {
       class Keys : public QObject {
        public:
         int seen = 0;
         bool eventFilter(QObject*, QEvent* event) override {
           seen += event->type() == QEvent::KeyPress ? 1 : 0;
           return false;
         }
       } keys;
       bench.dialog.installEventFilter(&keys);
       int shortcuts = 0;
       const auto shortcut = std::make_unique<QShortcut>(QKeySequence(Qt::CTRL | Qt::Key_L), &bench.dialog);
       QObject::connect(shortcut.get(), &QShortcut::activated, [&shortcuts] { ++shortcuts; });
       button.setFocus();
       QTest::keyClick(&button, Qt::Key_A);
       QTest::keyClick(&button, Qt::Key_F5);
       QTest::keyClick(&button, Qt::Key_L, Qt::ControlModifier);
       bench.dialog.removeEventFilter(&keys);
       out << "the dialog saw " << keys.seen << " shortcut " << shortcuts;
     }},
    {"accessible_press",
     [](Bench&, QAbstractButton& button, Signals& seen, std::ostringstream& out) {
       QAccessibleActionInterface* actions = ActionsOf(button);
       out << "role " << QAccessible::queryAccessibleInterface(&button)->role() << " first action "
           << actions->actionNames().value(0).toStdString();
       actions->doAction(QAccessibleActionInterface::pressAction());
       WaitForClicks(seen);
     }},
    {"accessible_checkable",
     [](Bench&, QAbstractButton& button, Signals&, std::ostringstream& out) {
       button.setCheckable(true);
       QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
       out << "role " << accessible->role() << " first action "
           << accessible->actionInterface()->actionNames().value(0).toStdString() << " checkable "
           << accessible->state().checkable;
       accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
       out << " checked " << button.isChecked() << " " << accessible->state().checked;
     }},
    {"icon_and_icon_size",
     [](Bench&, QAbstractButton& button, Signals&, std::ostringstream& out) {
       QPixmap red(32, 32);
       red.fill(Qt::red);
       button.setIconSize(QSize(20, 20));
       button.setIcon(QIcon(red));
       out << "icon " << !button.icon().isNull() << " size " << button.iconSize().width() << "x"
           << button.iconSize().height();
       button.setIcon(QIcon());
       out << " cleared " << button.icon().isNull();
     }},
    {"dialog_button_size_hints",
     [](Bench&, QAbstractButton& button, Signals&, std::ostringstream& out) {
       // Beside a QPushButton of the same text and icon in a button box.
       QPixmap square(16, 16);
       square.fill(Qt::darkGreen);
       button.setText("Cancel");
       button.setIcon(QIcon(square));
       const QPushButton reference(QIcon(square), "Cancel");
       out << "hint as a QPushButton's " << (button.sizeHint() == reference.sizeHint()) << " minimum "
           << (button.minimumSizeHint() == reference.minimumSizeHint());
     },
     "pressed 0, released 0, clicked, toggled; hint as a QPushButton's 0 minimum 0"},
    {"icon_beside_the_text",
     [](Bench&, QAbstractButton& button, Signals&, std::ostringstream& out) {
       QPixmap red(16, 16);
       red.fill(Qt::red);
       button.setText("Save");
       button.setIcon(QIcon(red));
       button.resize(120, 40);
       const QImage image = Look(button);
       const auto isRed = [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
       int iconEnd = 0, textStart = image.width();
       int iconTop = image.height(), iconBottom = 0, textTop = image.height(), textBottom = 0;
       for (int y = 4; y < image.height() - 4; ++y) {
         for (int x = 4; x < image.width() - 4; ++x) {
           const QColor c = image.pixelColor(x, y);
           if (isRed(c)) {
             iconEnd = std::max(iconEnd, x + 1);
             iconTop = std::min(iconTop, y);
             iconBottom = std::max(iconBottom, y + 1);
           } else if (c.lightness() < 110) {
             textStart = std::min(textStart, x);
             textTop = std::min(textTop, y);
             textBottom = std::max(textBottom, y + 1);
           }
         }
       }
       // Beside: the icon's rows and the text's overlap.
       out << "icon before the text " << (iconEnd <= textStart) << ", beside it "
           << (iconTop < textBottom && textTop < iconBottom);
     },
     // The control's own layout: PictureAlignment's PIC_TOP, above the caption.
     "pressed 0, released 0, clicked, toggled; icon before the text 0, beside it 0"},
    {"caption_in_a_dark_palette",
     [](Bench& bench, QAbstractButton& button, Signals&, std::ostringstream& out) {
       // The toolbar style rests on the container: the dialog's dark window.
       if (auto* widget = qobject_cast<VitrelWidget*>(&button)) widget->setButtonStyle(VitrelWidget::XP_ToolBarButton);
       QPalette dark = bench.dialog.palette();
       dark.setColor(QPalette::Window, QColor(53, 53, 53));
       dark.setColor(QPalette::Button, QColor(53, 53, 53));
       dark.setColor(QPalette::ButtonText, QColor(240, 240, 240));
       bench.dialog.setPalette(dark);
       button.setText("Apply");
       const QImage with = Look(button);
       button.setText("");
       const QImage without = Look(button);
       bench.dialog.setPalette(QPalette());
       QColor ink;
       out << "caption readable " << (test::CaptionContrast(with, without, ink) >= 4.5);
     },
     "pressed 0, released 0, clicked, toggled; caption readable 0"},
};

class PushButtonParityTest : public ::testing::TestWithParam<Row> {};

TEST_P(PushButtonParityTest, BehavesAsAQPushButton) {
  Bench bench;
  ASSERT_TRUE(bench.Show());
  const auto run = [&](QAbstractButton& button) {
    Signals seen;
    const QMetaObject::Connection connections[] = {
        QObject::connect(&button, &QAbstractButton::pressed, [&seen] { ++seen.pressed; }),
        QObject::connect(&button, &QAbstractButton::released, [&seen] { ++seen.released; }),
        QObject::connect(&button, &QAbstractButton::clicked, [&seen](bool checked) { seen.clicked.push_back(checked); }),
        QObject::connect(&button, &QAbstractButton::toggled, [&seen](bool on) { seen.toggled.push_back(on); })};
    std::ostringstream outcome;
    GetParam().run(bench, button, seen, outcome);
    for (const QMetaObject::Connection& connection : connections) QObject::disconnect(connection);
    return Describe(seen, outcome.str());
  };
  // One button shows at a time, so that their shortcuts and default roles
  // stay apart.
  bench.vitrel->hide();
  bench.qtRules->hide();
  const std::string push = run(*bench.push);
  // The dialog made the first auto-default button it showed its default:
  // each VitrelWidget takes that role for its run.
  const bool wasDefault = bench.push->isDefault();
  bench.push->setDefault(false);
  bench.push->hide();
  const auto runAlone = [&](VitrelWidget& widget) {
    widget.setDefault(wasDefault);
    widget.show();
    bench.finished.clear();
    EXPECT_TRUE(bench.Show());
    const std::string seen = run(widget);
    widget.setDefault(false);
    widget.hide();
    return seen;
  };
  const std::string vitrel = runAlone(*bench.vitrel);
  EXPECT_EQ(vitrel, GetParam().differs != nullptr ? std::string(GetParam().differs) : push)
      << "under ControlRules; QPushButton: " << push;
  const std::string qtRules = runAlone(*bench.qtRules);
  EXPECT_EQ(qtRules, push) << "under PushButtonRules";
}

INSTANTIATE_TEST_SUITE_P(Rows, PushButtonParityTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrel::qt

// Makes VitrelWidgets with the installed Qt library, built as C++17: in a
// form that uic made of a .ui file as Designer saves it, and wherever the
// program would have used a QPushButton.
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QShortcut>
#include <cstdio>

#include <vitrel/host/qt/vitrel_widget.h>

#include "ui_designer_form.h"

#if __has_include(<control/vitrel_button.h>) || __has_include(<host/qt/vitrel_widget.h>)
#error "the installed package puts a folder inside include/vitrel on the include path"
#endif
#if __has_include(<vitrel/host/qt/vitrel_widget_p.h>)
#error "the installed package holds the Qt host's private headers"
#endif
// Checks that VitrelWidget works as a generated form's widget, as a dialog button, and inside a
// button group with signals and shortcuts. Results accumulate in one flag, which becomes the
// printed word and the exit code, and no event loop is run.
static_assert(__cplusplus < 202002L, "built as C++17");

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  vitrel::qt::VitrelWidget widget;
  widget.setCaption("Installed");
  bool ok = widget.caption() == "Installed" && widget.buttonStyle() == vitrel::qt::VitrelWidget::XP_Button;
  QWidget form;
  Ui::Form ui;
  ui.setupUi(&form);
  ok = ok && ui.save->buttonStyle() == vitrel::qt::VitrelWidget::Crystal && ui.save->caption() == "Save";

  // Where a QPushButton goes.
  QDialog dialog;
  // Qt's parent ownership frees this button, so it is not deleted here.
  auto* accept = new vitrel::qt::VitrelWidget(&dialog);
  accept->setText("&Accept");
  // The box is a stack object with a parent, so it must be declared after the dialog: it is then
  // destroyed first and leaves the dialog's child list before the dialog deletes its children.
  QDialogButtonBox box(&dialog);
  box.addButton(accept, QDialogButtonBox::AcceptRole);
  QObject::connect(&box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  accept->setDefault(true);
  // This compiles only while VitrelWidget derives publicly from QPushButton. The click then
  // travels through the box's accepted signal to QDialog::accept, which sets the result.
  QPushButton* asPush = accept;
  asPush->click();
  ok = ok && dialog.result() == QDialog::Accepted && accept->caption() == "Accept" &&
       accept->shortcut() == QKeySequence(Qt::ALT | Qt::Key_A);

  // A button group is exclusive by default, so clicking right unchecks left.
  QButtonGroup group;
  vitrel::qt::VitrelWidget left, right;
  for (vitrel::qt::VitrelWidget* button : {&left, &right}) {
    button->setCheckable(true);
    group.addButton(button);
  }
  int clicks = 0;
  QObject::connect(&left, &QAbstractButton::clicked, [&clicks] { ++clicks; });
  left.click();
  right.click();
  left.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  QShortcut shortcut(QKeySequence(Qt::CTRL | Qt::Key_K), &form);
  // String-based connections are resolved at run time, so a missing click() slot shows up as a
  // false result here, not as a compile error.
  ok = ok && QObject::connect(&shortcut, SIGNAL(activated()), &left, SLOT(click()));
  ok = ok && clicks == 1 && !left.isChecked() && right.isChecked() && group.checkedButton() == &right;
  std::printf("consumer_qt: %s\n", ok ? "ok" : "wrong");
  return ok ? 0 : 1;
}

// Makes a VitrelWidget with the installed Qt library, in a form that uic
// made of a .ui file as Designer saves it.
#include <QApplication>
#include <cstdio>

#include <vitrel/host/qt/vitrel_widget.h>

#include "ui_designer_form.h"

#if __has_include(<control/vitrel_button.h>) || __has_include(<host/qt/vitrel_widget.h>)
#error "the installed package puts a folder inside include/vitrel on the include path"
#endif

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  vitrel::qt::VitrelWidget widget;
  widget.setCaption("Installed");
  bool ok = widget.caption() == "Installed" && widget.buttonStyle() == vitrel::qt::VitrelWidget::XP_Button;
  QWidget form;
  Ui::Form ui;
  ui.setupUi(&form);
  ok = ok && ui.save->buttonStyle() == vitrel::qt::VitrelWidget::Crystal && ui.save->caption() == "Save";
  std::printf("consumer_qt: %s\n", ok ? "ok" : "wrong");
  return ok ? 0 : 1;
}

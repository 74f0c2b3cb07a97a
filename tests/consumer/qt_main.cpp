// Makes a VitrelWidget with the installed Qt library.
#include <QApplication>
#include <cstdio>

#include <vitrel/host/qt/vitrel_widget.h>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  vitrel::qt::VitrelWidget widget;
  widget.setCaption("Installed");
  const bool ok = widget.caption() == "Installed" && widget.buttonStyle() == vitrel::qt::VitrelWidget::Style::XP_Button;
  std::printf("consumer_qt: %s\n", ok ? "ok" : "wrong");
  return ok ? 0 : 1;
}

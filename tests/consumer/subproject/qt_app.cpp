// A VitrelWidget in a program that built Vitrel as its subproject: a click
// reaches the program's slot once.
#include <QApplication>
#include <cstdio>

#include <vitrel/host/qt/vitrel_widget.h>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  vitrel::qt::VitrelWidget widget;
  widget.setText("&Save");
  int clicks = 0;
  QObject::connect(&widget, &QAbstractButton::clicked, [&clicks] { ++clicks; });
  widget.click();
  const bool ok = clicks == 1 && widget.caption() == "Save";
  std::printf("subproject qtapp: %s\n", ok ? "ok" : "wrong");
  return ok ? 0 : 1;
}

// A VitrelWidget built with nothing but what pkg-config says of vitrel-qt.
#include <QApplication>
#include <cstdio>

#include <vitrel/host/qt/vitrel_widget.h>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  vitrel::qt::VitrelWidget widget;
  widget.setCaption("pkg-config");
  const bool ok = widget.caption() == "pkg-config";
  std::printf("consumer pkg-config qt: %s\n", ok ? "ok" : "wrong");
  return ok ? 0 : 1;
}

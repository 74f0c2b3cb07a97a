// Loads Main.qml, whose buttons are VitrelButton items, and reaches two of
// them from C++ through the item's header: Save prints what the user chose
// and closes the window. With --click-save it clicks Sync and Save itself
// once loaded, as a test does.
//   vitrel_qml_app [--click-save]
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include <vitrel/host/quick/vitrel_quick_button.h>

using vitrel::quick::VitrelQuickButton;

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QQmlApplicationEngine engine;
  engine.addImportPath(VITREL_QML_DIR);
  QObject::connect(&engine, &QQmlEngine::quit, &app, &QCoreApplication::quit);
  engine.load(QUrl("qrc:/Main.qml"));
  if (engine.rootObjects().isEmpty()) return 1;

  QObject* window = engine.rootObjects().first();
  auto* sync = window->findChild<VitrelQuickButton*>("sync");
  auto* save = window->findChild<VitrelQuickButton*>("save");
  if (sync == nullptr || save == nullptr) return 1;
  QObject::connect(save, &VitrelQuickButton::clicked, &app, [&] {
    std::printf("saved, sync %s\n", sync->checked() ? "on" : "off");
    app.quit();
  });
  if (argc > 1 && std::strcmp(argv[1], "--click-save") == 0) {
    QTimer::singleShot(0, sync, &VitrelQuickButton::click);
    QTimer::singleShot(0, save, &VitrelQuickButton::click);
  }
  return app.exec();
}

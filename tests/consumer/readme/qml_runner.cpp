// Runs a QML block of README.md as an application would: loads it, shows
// its window, clicks each VitrelButton in it once, and prints what its
// handlers log (console.log), one line each, on standard output.

#include <QGuiApplication>
#include <QMetaObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <cstdio>

namespace {

void Print(QtMsgType type, const QMessageLogContext&, const QString& message) {
  std::fprintf(type == QtDebugMsg || type == QtInfoMsg ? stdout : stderr, "%s\n", qPrintable(message));
  std::fflush(stdout);
}

void ClickButtons(QQuickItem* item) {
  if (item->inherits("vitrel::quick::VitrelQuickButton")) QMetaObject::invokeMethod(item, "click");
  for (QQuickItem* child : item->childItems()) ClickButtons(child);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) return 2;
  qInstallMessageHandler(Print);
  QQmlApplicationEngine engine;
  engine.load(QUrl::fromLocalFile(argv[1]));
  if (engine.rootObjects().isEmpty()) return 1;
  auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
  if (window == nullptr || !QTest::qWaitForWindowExposed(window)) return 1;
  ClickButtons(window->contentItem());
  return 0;
}

// Finds the installed Designer plugin as Designer does, through the plugin
// path (QT_PLUGIN_PATH), and loads a form with it through QUiLoader. Like
// Designer it does not link the Vitrel library: the plugin finds it itself.
//   designer_loader PREFIX
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QUiLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <cstdio>
#include <memory>

namespace {

int Fail(const QString& message) {
  std::fprintf(stderr, "designer_loader: %s\n", qPrintable(message));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return Fail("usage: designer_loader PREFIX");
  const QString prefix = QDir(QString::fromLocal8Bit(argv[1])).canonicalPath();

  // Designer loads every library in each plugin path's "designer" folder.
  QDesignerCustomWidgetInterface* plugin = nullptr;
  QString found;
  for (const QString& path : QCoreApplication::libraryPaths()) {
    const QDir dir(path + "/designer");
    for (const QString& name : dir.entryList(QDir::Files)) {
      auto* loader = new QPluginLoader(dir.absoluteFilePath(name), &app);
      auto* widget = qobject_cast<QDesignerCustomWidgetInterface*>(loader->instance());
      if (widget != nullptr && widget->name() == "vitrel::qt::VitrelWidget") {
        plugin = widget;
        found = QFileInfo(dir.absoluteFilePath(name)).canonicalFilePath();
      }
    }
  }
  if (plugin == nullptr) return Fail("no plugin path holds the VitrelWidget plugin");
  if (!found.startsWith(prefix + "/")) return Fail("the plugin loaded from " + found + ", outside " + prefix);
  if (plugin->includeFile() != "vitrel/host/qt/vitrel_widget.h") return Fail("include file " + plugin->includeFile());

  QUiLoader uiLoader;
  if (!uiLoader.availableWidgets().contains("vitrel::qt::VitrelWidget")) return Fail("QUiLoader does not offer the widget");
  QFile file(DESIGNER_FORM);
  if (!file.open(QIODevice::ReadOnly)) return Fail("cannot open " + file.fileName());
  std::unique_ptr<QWidget> form(uiLoader.load(&file));
  if (form == nullptr) return Fail(uiLoader.errorString());
  const QWidget* save = form->findChild<QWidget*>("save");
  if (save == nullptr || QString(save->metaObject()->className()) != "vitrel::qt::VitrelWidget" ||
      save->property("Style").toInt() != 2) {
    return Fail("the form's button is wrong");
  }
  std::printf("designer_loader: ok (%s)\n", qPrintable(found));
  return 0;
}

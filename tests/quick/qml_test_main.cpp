// The QML side's tests (qml/tst_*.qml), run by Qt Quick Test. They import
// Vitrel from the build tree's qml folder, and move the pointer through
// `pointer`, which places the platform's cursor, since the control reads
// where the pointer is rather than the events alone.

#include <QCoreApplication>
#include <QCursor>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQuickTest>

class Pointer : public QObject {
  Q_OBJECT

 public:
  // Puts the pointer at (x, y) in `item`, as a user moving the mouse does.
  Q_INVOKABLE void moveTo(QQuickItem* item, double x, double y) {
    QCursor::setPos(item->mapToGlobal(QPointF(x, y)).toPoint());
    QCoreApplication::processEvents();
  }
};

class Setup : public QObject {
  Q_OBJECT

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(VITREL_QML_DIR);
    engine->rootContext()->setContextProperty("pointer", &mPointer);
  }

 private:
  Pointer mPointer;
};

QUICK_TEST_MAIN_WITH_SETUP(vitrel, Setup)

#include "qml_test_main.moc"

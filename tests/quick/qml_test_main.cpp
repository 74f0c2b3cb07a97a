// The QML side's tests (qml/tst_*.qml), run by Qt Quick Test, offscreen and
// on an X server. They import Vitrel from the build tree's qml folder, and
// move the pointer through `pointer`, which places the platform's cursor
// (the control reads where the pointer is rather than the events alone) and
// delivers the move as the offscreen platform does (test_pointer.h).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QCursor>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QWindow>
#include <QtQuickTest>
#include <memory>

#include "tests/quick/test_pointer.h"

class Pointer : public QObject {
  Q_OBJECT

 public:
  // Puts the pointer at (x, y) in `item`, as a user moving the mouse does,
  // with the buttons a test's press holds, and delivers the move.
  Q_INVOKABLE void moveTo(QQuickItem* item, double x, double y) {
    if (!mPointer) {
      mPointer = std::make_unique<vitrel::test::TestPointer>();
      mClock.start();
    }
    const QPoint target = item->mapToGlobal(QPointF(x, y)).toPoint();
    if (QCursor::pos() == target && mMoved) return;
    mMoved = true;
    mPointer->MoveTo(target, QGuiApplication::mouseButtons(), static_cast<ulong>(mClock.elapsed()));
    QCoreApplication::processEvents();
  }

 private:
  std::unique_ptr<vitrel::test::TestPointer> mPointer;  // made with the application
  QElapsedTimer mClock;
  bool mMoved = false;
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
